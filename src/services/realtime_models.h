#pragma once

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

/// One message of a conversation as the client keeps it in memory.
struct ChatEntry
{
    QString Text;
    /// Written by the signed-in user (else received from the partner).
    bool Own = false;
    /// False for an own message that did not go out.
    bool Delivered = true;
};

namespace realtime {

/// The most entries one conversation keeps; an entry beyond it drops the oldest.
inline constexpr int ConversationHistoryLimit = 500;

/// One conversation's entries in the order they happened, as a list model: the text as
/// Qt::DisplayRole, OwnRole and DeliveredRole for the bubble, and SequenceRole, the entry's
/// sequence number, which stays with it when older entries are dropped. It keeps at most `limit`
/// entries and drops the oldest first, so a server that sends without end costs a bounded amount.
class ConversationModel : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConversationModel)

public:
    enum Role { OwnRole = Qt::UserRole + 1, DeliveredRole, SequenceRole };

    explicit ConversationModel(int limit = ConversationHistoryLimit, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Adds `entry` at the end (dropping the oldest entry when the model is full) and returns its
    /// sequence number: 0 for the first entry the model ever held, counting up.
    qint64 Append(const ChatEntry &entry);
    /// Sets whether the entry with `sequence` went out; nothing when it has been dropped.
    void SetDelivered(qint64 sequence, bool delivered);
    /// The entries kept, oldest first.
    const QList<ChatEntry> &Entries() const { return entries; }

private:
    QList<ChatEntry> entries;
    int limit = ConversationHistoryLimit;
    // How many entries were dropped from the front: the sequence number of row 0.
    qint64 dropped = 0;
};

/// The users of the last user list as a list model: the name, with the unread marker while a
/// message from that user waits (Qt::DisplayRole), NameRole for the bare name, and a text colour
/// (Qt::ForegroundRole) that blinks red for a while when a message arrives.
class UserListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserListModel)

public:
    enum Role { NameRole = Qt::UserRole + 1, UnreadRole };

    explicit UserListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    /// Replaces the list; no user is unread or blinks afterwards.
    void SetUsers(const QStringList &users);
    /// Empties the list.
    void Clear() { SetUsers({}); }
    /// The bare name of `row`; empty when there is no such row.
    QString Name(int row) const;
    /// The rows as shown (the name with the unread marker where one is set).
    QStringList Rows() const;

    /// Marks every row named `name` unread and blinks it for `steps` steps of AttentionStepMs
    /// (a blink already running starts its count again).
    void MarkUnread(const QString &name, int steps);
    /// Clears the unread marker of every row named `name` and ends its blink.
    void MarkRead(const QString &name);
    /// Whether `row` blinks.
    bool IsBlinking(int row) const;

private:
    struct Row
    {
        QString Name;
        bool Unread = false;
        int BlinkSteps = 0;
        bool BlinkRed = false;
    };

    QCoro::Task<> RunBlinks();
    void EmitRowChanged(int row);

    QList<Row> rows;
    bool blinking = false;
};

} // namespace realtime
