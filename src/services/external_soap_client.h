#pragma once

#include "brenlow/decimal.h"
#include "brenlow/result_table.h"
#include "platform/clock.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {
class Deployment;
struct DeploymentKey;
} // namespace platform

/// A copy of one of the record form's catalogue items: the text it shows and its code.
struct RankedCatalogItem
{
    QString Text;
    QString Code;
    bool operator==(const RankedCatalogItem &) const = default;
};

/// What the SOAP client reads of the record form, which it cannot include.
struct SoapClientForm
{
    /// The form; its entry ServicesTexts::PositionEntryName (the entered position) is found by
    /// object name.
    QPointer<QWidget> Page;
    /// The form's catalogue items (those of its dropdown 4), in their order.
    std::function<QList<RankedCatalogItem>()> CatalogItems;
};

/// Ranks the user's catalogue items by their distance from the position entered in the record
/// form, through a SOAP position service that it calls without generated proxies: two
/// hand-written envelopes posted to the deployment's Soap/Address with a SOAPAction header, the
/// replies read with pugixml. Created per use; Form is set before LoadItemsAsync.
///
/// A status outside 2xx, a SOAP Fault or a timeout (Soap/TimeoutMs) fails with ServiceError
/// naming the status and the fault's text, never as data; so do replies without the expected
/// elements or with values that are not numbers. Numbers are read and written with `.` as the
/// decimal mark in every locale.
class ExternalSoapClient
{
public:
    /// One item of the position list: its two values (as sent and as numbers) and its label.
    struct Position
    {
        QString FirstText;
        QString SecondText;
        double First = 0;
        double Second = 0;
        int Places = 0;
        QString Identifier;
    };

    /// The record form, set by it before LoadItemsAsync.
    std::optional<SoapClientForm> Form;
    /// The first reply's value; empty until the first request has run.
    QString FirstReplyText;
    /// UTC hour × UTC day of the month + Soap/RequestAddend, from one reading of UtcClock.
    int TimeValue = 0;
    /// Set to zero by the first request; sent in the second.
    int Counter = 0;
    /// The clock of TimeValue; tests set their own.
    std::function<QDateTime()> UtcClock = [] {
        return platform::Clock::NowUtc();
    };

    /// Reads the position from the form's entry, asks the service for its position list and the
    /// back office for the user's rows, ranks the rows (RankRows) and returns, in that order, a
    /// copy of the form's first catalogue item named by each row. Empty, without any request,
    /// when Form is not set or the entry is empty. Throws ServiceError when the entry does not
    /// hold a position (before any request), Soap/Address is not set, or the service fails;
    /// brenlow::BackOfficeError when the back office does.
    QCoro::Task<QList<RankedCatalogItem>> LoadItemsAsync();
    /// Posts the first envelope and returns the reply's value.
    QCoro::Task<QString> SendRequestAAsync();
    /// Posts the second envelope (after the first, while FirstReplyText is empty) and returns
    /// the reply's body.
    QCoro::Task<QByteArray> SendRequestBAsync();
    /// The texts of the match of ServicesTexts::PairPattern in `text` without its blanks: the
    /// whole match and the two numbers; empty when it does not match.
    QCoro::Task<QStringList> MatchAsync(QString text);
    /// Whether `item` is the one the row `row` of `rows` names (its text equals the row's item
    /// name).
    static bool IsMatchingItem(const RankedCatalogItem &item, const brenlow::ResultTable &rows,
                               int row);

    /// hour × day + `addend`, both of `utc`.
    static int ComputeTimeValue(const QDateTime &utc, int addend);
    /// The value of the first reply: the inner text of the document element's first child's
    /// first child's first child. Throws ServiceError when there is none or the reply is a fault.
    static QString ReadFirstReply(const QByteArray &body);
    /// The items of the second reply: the children of the element at index 1 of the document
    /// element's third descendant along first children, each read from its children 3, 4 and 5.
    /// Throws ServiceError naming what is missing or not a number, or the fault.
    static QList<Position> ReadPositions(const QByteArray &body);
    /// `rows` (the back office's) with ServicesTexts::PositionColumn and DistanceColumn added,
    /// sorted by distance, nearest first (stable; rows without a distance last). A row takes
    /// part when its flag is SessionTexts::FlagYes; it is measured against the first position
    /// whose identifier, up to its first blank, is the row's variant name.
    static brenlow::ResultTable RankRows(const brenlow::ResultTable &rows,
                                         const QList<Position> &positions,
                                         const brenlow::Decimal &first,
                                         const brenlow::Decimal &second, int places);
    /// For each row of `ranked` in order, a copy of the first of `items` that matches it; rows
    /// that match none are left out.
    static QList<RankedCatalogItem> ItemsInOrder(const brenlow::ResultTable &ranked,
                                                 const QList<RankedCatalogItem> &items);

    /// The deployment keys the client reads (ServicesTexts::Soap...Setting).
    static QList<platform::DeploymentKey> DeploymentKeys();
    /// Reads the client's settings as a request does, so that a malformed one stops the start.
    /// Throws platform::DeploymentError naming the file and the key.
    static void CheckDeployment(const platform::Deployment &deployment);

private:
    QCoro::Task<QByteArray> PostAsync(QByteArray action, QString envelope);

    int addend = 0;
};
