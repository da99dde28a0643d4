#pragma once

#include "page.h"

#include <QPointer>
#include <QString>

namespace platform {

class PopupHostPage;
class RoundedBorder;

/// The object names by which builders find the parts of a popup.
inline const QString CardRootName = QStringLiteral("CardRoot");
inline const QString CardBorderName = QStringLiteral("CardBorder");

/// The card of a popup: a fixed-size rounded border (500 by 300, corner radius 10) with no
/// content. A builder finds the border by CardBorderName, gives it its content and colours, and
/// shows the card in a PopupHostPage. The border's stroke follows the theme's border colour;
/// its rounded shape is its own, whatever the theme's border style says.
class PopupCardView : public ContentView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupCardView)

public:
    explicit PopupCardView(QWidget *parent = nullptr);

    /// The card itself, named CardRootName.
    PopupCardView *CardRoot = nullptr;
    /// The card's border, named CardBorderName.
    RoundedBorder *CardBorder = nullptr;

    /// The screen that shows the popup, when a builder sets it; nothing reads it.
    QPointer<QWidget> OwnerView;
    /// The host page that carries the card, when a builder sets it; nothing reads it.
    QPointer<PopupHostPage> HostPage;

    /// The border's size.
    static constexpr int WidthRequest = 500;
    static constexpr int HeightRequest = 300;
    static constexpr int CornerRadius = 10;
};

} // namespace platform
