/*
 * Holds the rows behind two list views: the entries of a conversation and the users with their
 * unread marks. A conversation drops its oldest entry when full and numbers entries by sequence,
 * so that a delivery result can still find its entry after rows have moved. In the user list,
 * marking a name unread starts one shared coroutine that counts down the blinks of all rows and
 * ends when none is left. Each change is announced through the model signals, which views rely on
 * to stay in step.
 */
#include "realtime_models.h"

#include "realtime_attention.h"
#include "services_texts.h"

#include "platform/delay.h"
#include "platform/handler.h"

#include <QColor>
#include <QPointer>

#include <algorithm>

namespace realtime {

// At least 1, because Append removes the first entry when the limit is reached, and with a limit
// of 0 that would happen on an empty list.
ConversationModel::ConversationModel(int limit, QObject *parent)
    : QAbstractListModel(parent)
    , limit(std::max(1, limit))
{
}

int ConversationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(entries.size());
}

QVariant ConversationModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ChatEntry &entry = entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.Text;
    case OwnRole:
        return entry.Own;
    case DeliveredRole:
        return entry.Delivered;
    case SequenceRole:
        // Row numbers shift when the oldest entry goes, but this sum does not: an entry at row 2
        // with 1 dropped has sequence 3, and after another drop it is row 1 with 2 dropped.
        return dropped + index.row();
    default:
        return {};
    }
}

QHash<int, QByteArray> ConversationModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(OwnRole, "own");
    names.insert(DeliveredRole, "delivered");
    names.insert(SequenceRole, "sequence");
    return names;
}

qint64 ConversationModel::Append(const ChatEntry &entry)
{
    // Removal and insertion are announced separately, each between its begin and end call. With a
    // limit of 3, the first three calls return 0, 1 and 2; the fourth drops one, inserts at row 2
    // and returns 3.
    if (entries.size() >= limit) {
        beginRemoveRows({}, 0, 0);
        entries.removeFirst();
        ++dropped;
        endRemoveRows();
    }
    const int row = static_cast<int>(entries.size());
    beginInsertRows({}, row, row);
    entries.append(entry);
    endInsertRows();
    return dropped + row;
}

void ConversationModel::SetDelivered(qint64 sequence, bool delivered)
{
    const qint64 row = sequence - dropped;
    // A negative row means the entry has already been dropped: sequence 3 with 5 dropped gives -2.
    // An unchanged flag sends no signal.
    if (row < 0 || row >= entries.size() || entries[row].Delivered == delivered) {
        return;
    }
    entries[row].Delivered = delivered;
    const QModelIndex changed = index(static_cast<int>(row));
    Q_EMIT dataChanged(changed, changed, { DeliveredRole });
}

UserListModel::UserListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int UserListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant UserListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row &row = rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The marker is added only for showing; NameRole gives the bare name for lookups.
        return row.Unread ? row.Name + ServicesTexts::UnreadMarker : row.Name;
    case NameRole:
        return row.Name;
    case UnreadRole:
        return row.Unread;
    case Qt::ForegroundRole:
        // Unset outside a blink, so the view's own text colour is drawn.
        return row.BlinkSteps > 0 && row.BlinkRed ? QVariant(QColor(Qt::red)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags UserListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

void UserListModel::SetUsers(const QStringList &users)
{
    // A reset makes views discard their indexes and selection. The old rows go with their unread
    // marks and blinks.
    beginResetModel();
    rows.clear();
    rows.reserve(users.size());
    for (const QString &user : users) {
        rows.append({ user });
    }
    endResetModel();
}

QString UserListModel::Name(int row) const
{
    return row >= 0 && row < rows.size() ? rows.at(row).Name : QString();
}

QStringList UserListModel::Rows() const
{
    QStringList shown;
    shown.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        // Read through data, so the texts include the unread marker.
        shown.append(data(index(row)).toString());
    }
    return shown;
}

void UserListModel::MarkUnread(const QString &name, int steps)
{
    for (int row = 0; row < rows.size(); ++row) {
        Row &user = rows[row];
        if (user.Name != name) {
            continue;
        }
        user.Unread = true;
        // Only a row at rest starts red; one already blinking keeps its current phase.
        if (user.BlinkSteps <= 0) {
            user.BlinkRed = true;
        }
        // A new message can lengthen a blink but not shorten it: 2 steps left and 6 asked gives 6,
        // and so does the reverse.
        user.BlinkSteps = std::max(user.BlinkSteps, steps);
        EmitRowChanged(row);
    }
    const auto blinks = [](const Row &user) {
        return user.BlinkSteps > 0;
    };
    if (!blinking && std::any_of(rows.cbegin(), rows.cend(), blinks)) {
        platform::Fire(this, &UserListModel::RunBlinks);
    }
}

void UserListModel::MarkRead(const QString &name)
{
    for (int row = 0; row < rows.size(); ++row) {
        Row &user = rows[row];
        if (user.Name == name && (user.Unread || user.BlinkSteps > 0)) {
            user.Unread = false;
            // The running loop skips rows without steps, so it needs no other signal to stop.
            user.BlinkSteps = 0;
            user.BlinkRed = false;
            EmitRowChanged(row);
        }
    }
}

bool UserListModel::IsBlinking(int row) const
{
    return row >= 0 && row < rows.size() && rows.at(row).BlinkSteps > 0;
}

QCoro::Task<> UserListModel::RunBlinks()
{
    // One loop paces every blinking row, however many messages start blinks.
    QPointer self(this);
    // Set before the first wait, so that marks made during the delay join this loop instead of
    // starting another.
    blinking = true;
    bool any = true;
    while (any) {
        co_await platform::Delay(AttentionStepMs);
        // The model may be destroyed during the delay; no member may be touched then.
        if (!self) {
            co_return;
        }
        any = false;
        int first = -1;
        int last = -1;
        for (int row = 0; row < rows.size(); ++row) {
            Row &user = rows[row];
            if (user.BlinkSteps <= 0) {
                continue;
            }
            // With 3 steps the row starts red, then turns plain at 2, red at 1 and plain at 0.
            // Requiring steps left makes the last one plain for even counts too.
            --user.BlinkSteps;
            user.BlinkRed = user.BlinkSteps > 0 && !user.BlinkRed;
            any = any || user.BlinkSteps > 0;
            first = first < 0 ? row : first;
            last = row;
        }
        // One signal covers the span, so changes in rows 2 and 7 announce 2 to 7. If the marks
        // were cleared meanwhile, first stays -1 and the loop ends silently.
        if (first >= 0) {
            Q_EMIT dataChanged(index(first), index(last), { Qt::ForegroundRole });
        }
    }
    blinking = false;
}

void UserListModel::EmitRowChanged(int row)
{
    const QModelIndex changed = index(row);
    // No roles are named, which means all may have changed: the mark affects both text and colour.
    Q_EMIT dataChanged(changed, changed);
}

} // namespace realtime
