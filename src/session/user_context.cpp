/*
 * Keeps the signed-in user's tables in one process-wide object and finds this machine's IPv4
 * address. The address lookup goes through a replaceable resolver, and the system's host lookup is
 * used when none is set.
 */
#include "user_context.h"

#include <QHostInfo>

#include <stdexcept>

namespace {

QList<QHostAddress> ResolveOwnAddresses()
{
    // This lookup blocks the calling thread; if it fails the list is empty, and so is the address
    // text.
    return QHostInfo::fromName(QHostInfo::localHostName()).addresses();
}

} // namespace

UserContext &UserContext::Instance()
{
    static UserContext instance;
    return instance;
}

QString UserContext::GetLocalIpAddress() const
{
    const QList<QHostAddress> addresses = resolver ? resolver() : ResolveOwnAddresses();
    QString result;
    for (const QHostAddress &address : addresses) {
        // Keep the last IPv4 address; callers send whatever the resolver listed last.
        bool isIpv4 = false;
        const quint32 ipv4 = address.toIPv4Address(&isIpv4);
        if (isIpv4 && address.protocol() == QAbstractSocket::IPv4Protocol) {
            result = QHostAddress(ipv4).toString();
        }
    }
    return result;
}

void UserContext::SetAddressResolver(AddressResolver newResolver)
{
    resolver = std::move(newResolver);
}

void UserContext::SetUserValue(const QString &column, const QString &value)
{
    const int index = UserTable.ColumnIndex(column);
    if (UserTable.RowCount() == 0 || index < 0) {
        throw std::out_of_range("the signed-in user's table has no column " + column.toStdString());
    }
    // One cell is changed by rebuilding the table from a full copy, in which rows after the first
    // keep their texts.
    QList<QStringList> rows;
    for (int row = 0; row < UserTable.RowCount(); ++row) {
        QStringList cells;
        for (int cell = 0; cell < UserTable.ColumnCount(); ++cell) {
            cells.append(row == 0 && cell == index ? value : UserTable.Text(row, cell));
        }
        rows.append(cells);
    }
    UserTable = brenlow::ResultTable::FromText(UserTable.ColumnNames(), rows);
}
