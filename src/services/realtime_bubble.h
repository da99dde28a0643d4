#pragma once

#include "realtime_models.h"

#include <QCache>
#include <QFont>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <memory>

namespace realtime {

/// The most characters of one message a bubble lays out; a longer text is shown up to there and
/// ends in an ellipsis (the model, and a copy, keep it whole). A text of a megabyte would
/// otherwise be wrapped again at every repaint.
inline constexpr int BubbleTextLimit = 2000;

/// Paints one entry of a ConversationModel as a rounded bubble: set in from the right for the
/// user's own messages (light green) and from the left for received ones (light yellow), the
/// text as plain text in black, wrapped at word boundaries (and anywhere inside a word too long
/// for a line), and for an own message that did not go out a "not delivered" note under it.
/// The colours are the same in the light and the dark theme, as the chat panel's are.
class ChatBubbleDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatBubbleDelegate)

public:
    explicit ChatBubbleDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    /// The row's height for the view's width. The heights of a ConversationModel's entries are
    /// kept (by sequence number), and the wrapped texts of the last few, so that laying the view
    /// out again or painting it does not wrap every text again.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The entry's text wrapped for a row of `rowWidth`, and its height.
    const QTextLayout &LaidOut(const QStyleOptionViewItem &option, const QModelIndex &index,
                               int rowWidth, qreal *textHeight) const;

    // For one model, at one width, in one font.
    mutable QCache<qint64, qreal> textHeights { 4 * ConversationHistoryLimit };
    mutable QCache<qint64, QTextLayout> layouts { 64 };
    mutable std::unique_ptr<QTextLayout> scratch;
    mutable const QAbstractItemModel *cachedModel = nullptr;
    mutable int cachedWidth = -1;
    mutable QFont cachedFont;
};

/// The open conversation: a list view over a ConversationModel that draws only the bubbles in
/// sight. While it shows its end it keeps showing it as entries are added; once the user has
/// scrolled up it stays where it is. Copy (Ctrl+C) puts the current message's whole text on the
/// clipboard.
class ConversationView : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConversationView)

public:
    explicit ConversationView(QWidget *parent = nullptr);

    /// Shows `model` from its end.
    void setModel(QAbstractItemModel *model) override;
    /// Whether the view follows new entries (it showed its end when it last scrolled).
    bool FollowsEnd() const { return followsEnd; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool followsEnd = true;
};

} // namespace realtime
