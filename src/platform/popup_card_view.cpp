/*
 * Builds an empty popup card around one border of fixed size, reachable by member or by object
 * name.
 */
#include "popup_card_view.h"

#include "rounded_border.h"

#include <QVBoxLayout>

namespace platform {

PopupCardView::PopupCardView(QWidget *parent)
    : ContentView(parent)
{
    CardRoot = this;
    setObjectName(CardRootName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CardBorder = new RoundedBorder(this);
    CardBorder->setObjectName(CardBorderName);
    CardBorder->setFixedSize(WidthRequest, HeightRequest);
    CardBorder->SetCornerRadius(CornerRadius);
    layout->addWidget(CardBorder);
    // Zero margins give the card the border's 500 by 300, and Fixed stops layouts from stretching
    // it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace platform
