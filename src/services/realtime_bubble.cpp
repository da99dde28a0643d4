#include "realtime_bubble.h"

#include "services_texts.h"

#include "platform/rounded_border.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The set-in side tells own and received messages apart at a glance, as the colours do.
constexpr QMargins OwnMargins { 0, 2, 40, 2 };
constexpr QMargins ReceivedMargins { 40, 2, 0, 2 };
constexpr qreal CornerRadius = 10;
constexpr QMargins TextPadding { 10, 3, 10, 3 };

} // namespace

ChatBubble::ChatBubble(const QString &text, bool own, QWidget *parent)
    : QWidget(parent)
    , text(text)
    , own(own)
{
    setObjectName(QStringLiteral("ChatBubble"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(own ? OwnMargins : ReceivedMargins);

    auto *border = new platform::RoundedBorder(this);
    border->setObjectName(QStringLiteral("ChatBubbleBorder"));
    border->SetCornerRadius(CornerRadius);
    border->SetBackgroundColor(
        QColor(own ? QStringLiteral("lightgreen") : QStringLiteral("lightyellow")));
    outer->addWidget(border);

    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    // Room on the right and above and below as well as on the left: a wrapped line would
    // otherwise run up to the stroke, and a short one into the rounded corners.
    stack->setContentsMargins(TextPadding);
    stack->setSpacing(0);
    auto *textLabel = new QLabel(text);
    textLabel->setObjectName(QStringLiteral("ChatBubbleText"));
    // Messages come from other people: never let one be read as rich text or a link.
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textLabel->setStyleSheet(QStringLiteral("color: black;"));
    stack->addWidget(textLabel);

    notDeliveredLabel = new QLabel(ServicesTexts::NotDeliveredText);
    notDeliveredLabel->setObjectName(ServicesTexts::NotDeliveredLabelName);
    notDeliveredLabel->setStyleSheet(QStringLiteral("color: red; font-style: italic;"));
    notDeliveredLabel->hide();
    stack->addWidget(notDeliveredLabel);
    border->SetContent(content);
}

void ChatBubble::SetDelivered(bool value)
{
    delivered = value;
    notDeliveredLabel->setVisible(!value);
}
