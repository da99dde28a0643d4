/*
 * Stores, reads, replaces and removes a secret in the system keychain, and checks that the calls
 * fail with a clear message where there is no session bus. Each call is asynchronous: Start
 * launches it, Finish waits for it, and its value or error is read after that. The round trip is
 * skipped where no keychain can be used, while the other check runs in a child process without a
 * bus.
 */
#include "platform/secure_storage.h"
#include "support/child_process.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The ASSERT leaves only this helper, so after a timeout the calling test still goes on to its own
// checks.
template<typename T> void Finish(const Started<T> &run)
{
    ASSERT_TRUE(WaitUntil([&] { return run.Done(); }, 30000)) << "the keychain call hung";
}

class SecureStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A key of its own, so that runs never see each other's entries.
        key = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // An absent key reads as empty and is no error, so an error from this probe means that the
        // keychain itself cannot be used. Skipping in SetUp keeps the test body from running.
        const auto probe = Start(platform::SecureStorage::GetAsync(key));
        Finish(probe);
        if (probe.Error()) {
            GTEST_SKIP() << "no usable keychain here (" << probe.ErrorText().toStdString()
                         << "); run inside dbus-run-session with gnome-keyring unlocked";
        }
    }

    QString key;
};

TEST_F(SecureStorageTest, SetGetRemove_RoundTrip)
{
    // The slash, plus and equals sign have to come back unchanged.
    const QString secret = QStringLiteral("c2TwpwX2VSVuu5J1v2Sz/+=");
    const auto set = Start(platform::SecureStorage::SetAsync(key, secret));
    Finish(set);
    ASSERT_FALSE(set.Error()) << set.ErrorText().toStdString();

    const auto get = Start(platform::SecureStorage::GetAsync(key));
    Finish(get);
    EXPECT_EQ(get.Value(), secret);

    const auto replace = Start(platform::SecureStorage::SetAsync(key, QStringLiteral("second")));
    Finish(replace);
    const auto again = Start(platform::SecureStorage::GetAsync(key));
    Finish(again);
    EXPECT_EQ(again.Value(), QStringLiteral("second"));

    const auto removed = Start(platform::SecureStorage::Remove(key));
    Finish(removed);
    // The result tells whether there was an entry to remove, so the second removal below gives
    // false.
    EXPECT_TRUE(removed.Value());
    const auto gone = Start(platform::SecureStorage::GetAsync(key));
    Finish(gone);
    EXPECT_EQ(gone.Value(), QString()) << "an absent entry reads as empty";
    const auto removedAgain = Start(platform::SecureStorage::Remove(key));
    Finish(removedAgain);
    EXPECT_FALSE(removedAgain.Value());
}

// What the process without a session bus checks.
void ExpectEveryCallToFailClearly()
{
    const auto get = Start(platform::SecureStorage::GetAsync(QStringLiteral("k")));
    const auto set = Start(platform::SecureStorage::SetAsync(QStringLiteral("k"), "secret"));
    const auto remove = Start(platform::SecureStorage::Remove(QStringLiteral("k")));
    Finish(get);
    Finish(set);
    Finish(remove);
    for (const QString &text : { get.ErrorText(), set.ErrorText(), remove.ErrorText() }) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("No keychain service is available")))
            << text.toStdString();
        // The value passed to SetAsync is this very word, so an error text that repeats the value
        // is caught here.
        EXPECT_FALSE(text.contains(QStringLiteral("secret"))) << text.toStdString();
    }
}

TEST(SecureStorageNoBusTest, NoKeychainService_EveryCallFailsClearly)
{
    if (InChildWithoutSessionBus()) {
        ExpectEveryCallToFailClearly();
        // The child process ends here. Without this return it would go on to start a child of its
        // own.
        return;
    }
    // The case without a session bus runs this same test again in a process without one.
    RunInChildWithoutSessionBus(60000);
}

} // namespace
