#pragma once

#include <QString>
#include <QWidget>

class QLabel;

/// One message of a conversation in the chat panel: a rounded bubble, set in from the right for
/// the user's own messages and from the left for received ones. An own message that did not go
/// out says so under its text.
class ChatBubble : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChatBubble)
    Q_PROPERTY(QString text READ Text CONSTANT)
    Q_PROPERTY(bool own READ IsOwn CONSTANT)
    Q_PROPERTY(bool delivered READ IsDelivered WRITE SetDelivered)

public:
    ChatBubble(const QString &text, bool own, QWidget *parent = nullptr);

    /// The message text, shown as plain text.
    QString Text() const { return text; }
    /// Whether the signed-in user wrote it.
    bool IsOwn() const { return own; }
    /// Whether it went out (received messages always count as delivered).
    bool IsDelivered() const { return delivered; }
    /// Shows or hides the "not delivered" note.
    void SetDelivered(bool value);

private:
    QString text;
    bool own = false;
    bool delivered = true;
    QLabel *notDeliveredLabel = nullptr;
};
