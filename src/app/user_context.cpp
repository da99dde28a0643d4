/*
 * Supplies the one shared user context and the IPv4 address it reports for this machine, taken
 * from a replaceable resolver or else a host-name lookup.
 */
#include "user_context.h"

#include <QHostInfo>

namespace {

QList<QHostAddress> ResolveOwnAddresses()
{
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
        // The conversion also succeeds for an IPv6 address that wraps an IPv4 one; the protocol
        // test drops those.
        if (isIpv4 && address.protocol() == QAbstractSocket::IPv4Protocol) {
            result = QHostAddress(ipv4).toString();
        }
    }
    // Empty when the list held no IPv4 address, as after a failed lookup.
    return result;
}

void UserContext::SetAddressResolver(AddressResolver newResolver)
{
    resolver = std::move(newResolver);
}
