#include "editor.h"

#include <QFocusEvent>
#include <QResizeEvent>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace platform {

Editor::Editor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // The editor grows instead of scrolling, so a vertical bar would only ever flash up while
    // the new height is on its way.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &Editor::FollowContent);
    FollowContent();
}

void Editor::SetHeightRequest(int height)
{
    heightRequest = std::max(0, height);
    updateGeometry();
}

QSize Editor::sizeHint() const
{
    const QSize base = QPlainTextEdit::sizeHint();
    return { base.width(), std::max(heightRequest, contentHeight) };
}

QSize Editor::minimumSizeHint() const
{
    const QSize base = QPlainTextEdit::minimumSizeHint();
    return { base.width(), std::max(heightRequest, contentHeight) };
}

void Editor::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT Focused();
}

void Editor::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT Unfocused();
}

void Editor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width wraps the lines anew.
    if (event->size().width() != event->oldSize().width()) {
        FollowContent();
    }
}

int Editor::ContentHeight() const
{
    // blockBoundingRect lays out a block that has not been laid out yet, so blocks out of
    // sight count with their wrapped lines too.
    qreal lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        lines += blockBoundingRect(block).height();
    }
    // QFrame keeps its frame in the contents margins.
    const QMargins frame = contentsMargins();
    const QMargins viewport = viewportMargins();
    return static_cast<int>(std::ceil(lines + 2 * document()->documentMargin())) + frame.top()
        + frame.bottom() + viewport.top() + viewport.bottom();
}

void Editor::FollowContent()
{
    const int height = ContentHeight();
    if (height != contentHeight) {
        contentHeight = height;
        updateGeometry();
    }
}

} // namespace platform
