/*
 * Checks how the user context picks the local IP address, by giving its single shared instance a
 * resolver with fixed addresses, and checks the form of the answer when no such resolver is set.
 */
#include "session/user_context.h"

#include <gtest/gtest.h>

namespace {

struct ResolverCase
{
    const char *name;
    QList<QHostAddress> addresses;
    QString expected;
};

class LocalIpAddressTest : public ::testing::TestWithParam<ResolverCase>
{
protected:
    // The instance outlives the test, so the resolver set in the body has to go. Otherwise later
    // tests in this process would still get this case's addresses.
    void TearDown() override { UserContext::Instance().SetAddressResolver({}); }
};

TEST_P(LocalIpAddressTest, GivesLastIpv4AddressOfResolver)
{
    const ResolverCase &c = GetParam();
    UserContext::Instance().SetAddressResolver([&c] { return c.addresses; });
    EXPECT_EQ(UserContext::Instance().GetLocalIpAddress(), c.expected);
}

// The last IPv4 address wins, not the last address: ipv4_then_ipv6 still gives 172.16.0.2. With no
// IPv4 address the result is an empty string.
INSTANTIATE_TEST_SUITE_P(
    Resolvers, LocalIpAddressTest,
    ::testing::Values(
        ResolverCase { "two_ipv4",
                       { QHostAddress("10.0.0.5"), QHostAddress("192.168.1.7") },
                       QStringLiteral("192.168.1.7") },
        ResolverCase { "ipv6_only", { QHostAddress("::1"), QHostAddress("fe80::1") }, QString() },
        ResolverCase { "ipv4_then_ipv6",
                       { QHostAddress("172.16.0.2"), QHostAddress("fe80::2") },
                       QStringLiteral("172.16.0.2") },
        // An IPv4-mapped IPv6 address is of the IPv6 family and is passed over.
        ResolverCase { "mapped_ipv6",
                       { QHostAddress("10.1.1.1"), QHostAddress("::ffff:10.9.9.9") },
                       QStringLiteral("10.1.1.1") },
        ResolverCase { "none", {}, QString() }),
    [](const ::testing::TestParamInfo<ResolverCase> &info) {
        return std::string(info.param.name);
    });

TEST(UserContextTest, InstanceIsOneObject)
{
    EXPECT_EQ(&UserContext::Instance(), &UserContext::Instance());
}

TEST(UserContextTest, SystemResolverGivesEmptyOrDottedAddress)
{
    const QString address = UserContext::Instance().GetLocalIpAddress();
    // The answer depends on the machine, so only its form is checked; a machine without an IPv4
    // address may give an empty string.
    EXPECT_TRUE(address.isEmpty()
                || QHostAddress(address).protocol() == QAbstractSocket::IPv4Protocol)
        << address.toStdString();
}

} // namespace
