#include "realtime_bubble.h"

#include "services_texts.h"

#include "platform/clipboard.h"
#include "platform/handler.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace realtime {

namespace {

// The set-in side tells own and received messages apart at a glance, as the colours do.
constexpr QMargins OwnMargins { 0, 2, 40, 2 };
constexpr QMargins ReceivedMargins { 40, 2, 0, 2 };
constexpr qreal CornerRadius = 10;
// Room on the right and above and below as well as on the left: a wrapped line would otherwise
// run up to the stroke, and a short one into the rounded corners.
constexpr QMargins TextPadding { 10, 3, 10, 3 };
constexpr int Stroke = 1;
// The narrowest text column a bubble gets, however narrow the view.
constexpr int MinimumTextWidth = 40;

// The platform's LightGreen and LightYellow.
const QColor OwnBackground(144, 238, 144);
const QColor ReceivedBackground(255, 255, 224);
const QColor StrokeColour(200, 200, 200);
const QColor CurrentStrokeColour(26, 79, 180);
const QColor TextColour(Qt::black);
const QColor NotDeliveredColour(Qt::red);

// The text as it is laid out: cut at BubbleTextLimit, line breaks as line separators (a text
// layout draws a bare line feed as a glyph).
QString ShownText(const QString &text)
{
    QString shown =
        text.size() > BubbleTextLimit ? text.left(BubbleTextLimit) + QChar(0x2026) : text;
    shown.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    shown.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return shown;
}

// Lays `layout` out in lines of `width`; returns the height of the text.
qreal LayOut(QTextLayout &layout, qreal width)
{
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.setCacheEnabled(true);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// What a row leaves free around its bubble.
QMargins OuterMargins(bool own)
{
    return own ? OwnMargins : ReceivedMargins;
}

int TextWidth(bool own, int rowWidth)
{
    const QMargins outer = OuterMargins(own);
    return std::max(MinimumTextWidth,
                    rowWidth - outer.left() - outer.right() - TextPadding.left()
                        - TextPadding.right() - 2 * Stroke);
}

QFont NoteFont(const QFont &font)
{
    QFont note = font;
    note.setItalic(true);
    return note;
}

// The width of the rows: the view's viewport, whatever the option says.
int RowWidth(const QStyleOptionViewItem &option)
{
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget)) {
        return view->viewport()->width();
    }
    return option.rect.width();
}

} // namespace

ChatBubbleDelegate::ChatBubbleDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

const QTextLayout &ChatBubbleDelegate::LaidOut(const QStyleOptionViewItem &option,
                                               const QModelIndex &index, int rowWidth,
                                               qreal *textHeight) const
{
    // Everything kept is for one model, one width and one font; a change starts afresh.
    if (index.model() != cachedModel || rowWidth != cachedWidth || option.font != cachedFont) {
        textHeights.clear();
        layouts.clear();
        cachedModel = index.model();
        cachedWidth = rowWidth;
        cachedFont = option.font;
    }
    const QVariant sequence = index.data(ConversationModel::SequenceRole);
    const qint64 key = sequence.isValid() ? sequence.toLongLong() : -1;
    QTextLayout *known = key >= 0 ? layouts.object(key) : nullptr;
    const qreal *knownHeight = known ? textHeights.object(key) : nullptr;
    if (known && knownHeight) {
        *textHeight = *knownHeight;
        return *known;
    }
    auto *layout = new QTextLayout(ShownText(index.data(Qt::DisplayRole).toString()), option.font);
    const bool own = index.data(ConversationModel::OwnRole).toBool();
    *textHeight = LayOut(*layout, TextWidth(own, rowWidth));
    if (key < 0) {
        scratch.reset(layout);
        return *scratch;
    }
    textHeights.insert(key, new qreal(*textHeight));
    layouts.insert(key, layout);
    return *layout;
}

QSize ChatBubbleDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const bool own = index.data(ConversationModel::OwnRole).toBool();
    const bool delivered = index.data(ConversationModel::DeliveredRole).toBool();
    const int rowWidth = RowWidth(option);
    qreal height = 0;
    const QVariant sequence = index.data(ConversationModel::SequenceRole);
    const qreal *known = sequence.isValid() && index.model() == cachedModel
            && rowWidth == cachedWidth && option.font == cachedFont
        ? textHeights.object(sequence.toLongLong())
        : nullptr;
    if (known) {
        height = *known;
    } else {
        LaidOut(option, index, rowWidth, &height);
    }
    if (!delivered) {
        height += QFontMetricsF(NoteFont(option.font)).height();
    }
    const QMargins outer = OuterMargins(own);
    const int rowHeight = static_cast<int>(std::ceil(height)) + TextPadding.top()
        + TextPadding.bottom() + 2 * Stroke + outer.top() + outer.bottom();
    return { rowWidth, rowHeight };
}

void ChatBubbleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const bool own = index.data(ConversationModel::OwnRole).toBool();
    const bool delivered = index.data(ConversationModel::DeliveredRole).toBool();
    const QRect bubble = option.rect.marginsRemoved(OuterMargins(own));
    if (bubble.width() <= 0 || bubble.height() <= 0) {
        return;
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The stroke is centred on the path, so inset by half of it to keep it inside the row.
    path.addRoundedRect(QRectF(bubble).adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius, CornerRadius);
    painter->fillPath(path, own ? OwnBackground : ReceivedBackground);
    const bool current = option.state.testFlag(QStyle::State_HasFocus);
    painter->strokePath(path, QPen(current ? CurrentStrokeColour : StrokeColour, Stroke));

    const QPointF origin(bubble.left() + Stroke + TextPadding.left(),
                         bubble.top() + Stroke + TextPadding.top());
    qreal textHeight = 0;
    // Wrapped as sizeHint wrapped it, so the text fills the row that was made for it.
    const QTextLayout &layout = LaidOut(option, index, RowWidth(option), &textHeight);
    painter->setPen(TextColour);
    layout.draw(painter, origin);

    if (!delivered) {
        const QFont note = NoteFont(option.font);
        painter->setFont(note);
        painter->setPen(NotDeliveredColour);
        const QFontMetricsF metrics(note);
        painter->drawText(QPointF(origin.x(), origin.y() + textHeight + metrics.ascent()),
                          ServicesTexts::NotDeliveredText);
    }
    painter->restore();
}

ConversationView::ConversationView(QWidget *parent)
    : QListView(parent)
{
    setObjectName(ServicesTexts::ConversationViewName);
    setItemDelegate(new ChatBubbleDelegate(this));
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    // Light in both themes, as the bubbles are.
    setStyleSheet(QStringLiteral("QListView { background-color: #f0f8ff; border: none; }"));
    verticalScrollBar()->setSingleStep(20);

    // New entries come at the end: the view follows them while it shows its end, and stays where
    // it is while the user reads further up. The range changes once the view has laid the new
    // rows out, so following costs no extra layout.
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { followsEnd = value >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (followsEnd) {
            bar->setValue(maximum);
        }
    });
}

void ConversationView::setModel(QAbstractItemModel *model)
{
    QListView::setModel(model);
    followsEnd = true;
    scrollToBottom();
}

void ConversationView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && currentIndex().isValid()) {
        const QString text = currentIndex().data(Qt::DisplayRole).toString();
        platform::Fire(this, [text] { return platform::Clipboard::SetTextAsync(text); });
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace realtime
