#pragma once

#include "platform/window.h"

#include <QString>
#include <QVariant>

namespace platform {

/// Texts of the placeholder window.
inline const QString PlaceholderWindowTitle = QStringLiteral("Backdesk");
inline const QString PlaceholderMessage = QStringLiteral("Nothing to show here yet.");

/// Something that carries a status code of its own, for StatusPredicates::MatchesWithHolder.
struct StatusHolder
{
    qint32 StatusCode = 0;
};

/// Two tests of a status code.
class StatusPredicates
{
public:
    /// True for the codes 0, 1 and 3.
    static bool MatchesCode(qint32 code);
    /// True for the codes 1 and 3; for code 0, whether the holder's own status code is 1 or 3
    /// (the holder is read only then); false for every other code.
    static bool MatchesWithHolder(qint32 code, const StatusHolder &holder);
};

/// Two numbers and twelve values of a detail record, with no behaviour.
struct DetailRecordModel
{
    qint32 Number1 = 0;
    qint32 Number2 = 0;
    QVariant Value1;
    QVariant Value2;
    QVariant Value3;
    QVariant Value4;
    QVariant Value5;
    QVariant Value6;
    QVariant Value7;
    QVariant Value8;
    QVariant Value9;
    QVariant Value10;
    QVariant Value11;
    QVariant Value12;
};

/// A marker with no members.
class EmptyMarker
{
public:
    EmptyMarker() = default;
};

/// A window titled PlaceholderWindowTitle whose page shows PlaceholderMessage in its middle.
class PlaceholderWindow : public Window
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceholderWindow)

public:
    explicit PlaceholderWindow(QWidget *parent = nullptr);
};

} // namespace platform
