#pragma once

#include "brenlow/result_table.h"

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>

/// The signed-in user's context: one per process, created on first use, never replaced.
/// Screens read the user's values from `UserTable` row 0 by column name.
class UserContext
{
public:
    /// Gives the addresses of this machine's host name, in the resolver's order.
    using AddressResolver = std::function<QList<QHostAddress>()>;

    static UserContext &Instance();

    /// The signed-in user's row (every cell as text); empty before sign-in.
    brenlow::ResultTable UserTable;
    /// What the home page's load request returned, as it came; empty before.
    brenlow::ResultTable HomeTable;

    /// Replaces one cell of the signed-in user's row (a value the back office changed, such as
    /// the enciphered password). Throws std::out_of_range when there is no such row or column.
    void SetUserValue(const QString &column, const QString &value);

    /// The last IPv4 address that the resolver gives for this machine, or an empty text.
    QString GetLocalIpAddress() const;

    /// Replaces the resolver (tests); an empty function restores the system's.
    void SetAddressResolver(AddressResolver resolver);

private:
    UserContext() = default;
    AddressResolver resolver;
};
