// The session's back-office operations as the client calls them, on both engines: the names,
// parameters and columns in session_texts.h must agree with db/operations.
#include "brenlow/back_office_request.h"
#include "session/cipher_helper.h"
#include "session/session_texts.h"
#include "support/backoffice_fixture.h"

#include <gtest/gtest.h>

namespace {

using brenlow::BackOfficeRequest;
using brenlow::ResultTable;
namespace T = SessionTexts;

// Must be the phrase under which the demo users' passwords are stored, because the sign-in test
// decrypts the password column with it.
const QString DemoPassPhrase = QStringLiteral("Backdesk-Demo-2026!");

// The base fixture gives each test a freshly installed back office of its own, so the password
// change below cannot disturb the other tests. Without a configured PostgreSQL server, the cases
// for that engine are skipped.
class SessionOperationsTest : public testing_support::BackOfficeEngineTest
{
protected:
    void SetUp() override
    {
        // Comes first because it creates and configures the database. A skip in there returns only
        // from the base method, so the next line still runs, but the test body does not.
        BackOfficeEngineTest::SetUp();
        // Belongs together with the demo phrase: with another vector the stored password would not
        // decrypt to its text.
        CipherHelper::SetInitializationVector("BackdeskDemoIV16");
    }

    // Passwords travel only as cipher text. The same password gives the same text each time, since
    // phrase and vector are fixed.
    static QString Enciphered(const QString &password)
    {
        return CipherHelper::Encrypt(password, DemoPassPhrase);
    }

    static ResultTable SignIn(const QString &user, const QString &scope, const QString &password)
    {
        BackOfficeRequest request;
        request.Parameters.Add(T::UserParam, user)
            .Add(T::ScopeParam, scope)
            .Add(T::PasswordParam, Enciphered(password));
        request.OperationName = T::SignInOperation;
        return request.Execute();
    }

    // Takes no scope, unlike SignIn, so the user name and the password alone decide which rows
    // come back.
    static ResultTable Options(const QString &user, const QString &password)
    {
        BackOfficeRequest request;
        request.Parameters.Add(T::UserParam, user).Add(T::PasswordParam, Enciphered(password));
        request.OperationName = T::UserOptionsOperation;
        return request.Execute();
    }

    // Expects the user code, such as U0002, and not the name used to sign in, such as clerk. Both
    // passwords are enciphered here, so callers pass plain text.
    static ResultTable ChangePassword(const QString &userCode, const QString &current,
                                      const QString &next)
    {
        BackOfficeRequest request;
        request.Parameters.Add(T::PasswordUserParam, userCode)
            .Add(T::NewPasswordParam, Enciphered(next))
            .Add(T::CurrentPasswordParam, Enciphered(current));
        request.OperationName = T::ChangePasswordOperation;
        return request.Execute();
    }
};

TEST_P(SessionOperationsTest, SignIn_GivesUserRowWithEveryColumnTheClientReads)
{
    const ResultTable user =
        SignIn(QStringLiteral("demo"), QStringLiteral("HQ"), QStringLiteral("Demo.2026"));
    // An ASSERT, since the checks below read row 0.
    ASSERT_EQ(user.RowCount(), 1);
    for (const QString &column :
         { T::PasswordColumn, T::UserCodeColumn, T::UserNameColumn, T::FullNameColumn,
           T::ScopeColumn, T::EndpointOptionColumn, T::SocketOptionColumn, T::AvatarUserColumn,
           T::InfoUserColumn, T::UserLevelColumn, T::MessagingIdColumn, T::SummaryFlagColumn }) {
        EXPECT_TRUE(user.HasColumn(column)) << column.toStdString();
    }
    // Shows that the column returns the password enciphered with the client's own phrase and
    // vector, so that the client can decrypt it.
    EXPECT_EQ(CipherHelper::Decrypt(user.Text(0, T::PasswordColumn), DemoPassPhrase),
              QStringLiteral("Demo.2026"));
    EXPECT_EQ(user.Text(0, T::UserNameColumn), QStringLiteral("demo"));
    EXPECT_EQ(user.Text(0, T::UserLevelColumn), QStringLiteral("3"));
}

// The row count alone does not tell success from failure: a wrong password gives one row, as a
// correct one does for this user, but with empty fields. No row at all means that the user is
// unknown or does not belong to the scope.
TEST_P(SessionOperationsTest, SignIn_WrongPasswordGivesOneEmptyRowAndUnknownUserNone)
{
    const ResultTable wrong =
        SignIn(QStringLiteral("demo"), QStringLiteral("HQ"), QStringLiteral("Guess.2026"));
    ASSERT_EQ(wrong.RowCount(), 1);
    for (int column = 0; column < wrong.ColumnCount(); ++column) {
        // The level column is left out of the check, so its content after a wrong password is not
        // fixed here. The loop runs over the columns of the result, so a column added later must
        // be empty as well.
        if (wrong.ColumnNames().at(column) != T::UserLevelColumn) {
            EXPECT_TRUE(wrong.Text(0, column).isEmpty())
                << wrong.ColumnNames().at(column).toStdString();
        }
    }
    EXPECT_EQ(
        SignIn(QStringLiteral("nobody"), QStringLiteral("HQ"), QStringLiteral("x")).RowCount(), 0);
    // User and password are right here; the scope alone makes the result empty.
    EXPECT_EQ(SignIn(QStringLiteral("demo"), QStringLiteral("BRANCH"), QStringLiteral("Demo.2026"))
                  .RowCount(),
              0);
}

TEST_P(SessionOperationsTest, SignIn_UserWithTwoDesksGetsBothRowsInOrder)
{
    const ResultTable twin =
        SignIn(QStringLiteral("twin"), QStringLiteral("HQ"), QStringLiteral("Twin.2026"));
    ASSERT_EQ(twin.RowCount(), 2);
    // The order is part of the contract: a caller that takes row 0 gets U0003, and one that offers
    // a choice lists U0003 before U0004.
    EXPECT_EQ(twin.Text(0, T::UserCodeColumn), QStringLiteral("U0003"));
    EXPECT_EQ(twin.Text(1, T::UserCodeColumn), QStringLiteral("U0004"));
}

TEST_P(SessionOperationsTest, Options_OnlyForTheRightPassword)
{
    const ResultTable options = Options(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
    ASSERT_EQ(options.RowCount(), 1);
    EXPECT_EQ(options.Text(0, T::EndpointOptionColumn), T::FlagYes);
    EXPECT_EQ(options.Text(0, T::SocketOptionColumn), T::FlagYes);
    EXPECT_TRUE(options.HasColumn(T::PasswordColumn));
    // An empty password is sent as a full block of cipher text, not as an empty parameter. A wrong
    // password gives no row here, where SignIn gives one with empty fields.
    EXPECT_EQ(Options(QStringLiteral("demo"), QString()).RowCount(), 0);
    EXPECT_EQ(Options(QStringLiteral("demo"), QStringLiteral("Wrong.2026")).RowCount(), 0);
    EXPECT_EQ(Options(QStringLiteral("twin"), QStringLiteral("Twin.2026")).RowCount(), 2);
}

TEST_P(SessionOperationsTest, ChangePassword_NeedsTheCurrentPassword)
{
    EXPECT_EQ(ChangePassword(QStringLiteral("U0002"), QStringLiteral("Wrong.2026"),
                             QStringLiteral("Newer.2027"))
                  .RowCount(),
              0);
    EXPECT_EQ(SignIn(QStringLiteral("clerk"), QStringLiteral("HQ"), QStringLiteral("Clerk.2026"))
                  .RowCount(),
              1);

    // The same call as the first, now with the right current password. One returned row reports
    // the change, none reports a refusal.
    EXPECT_EQ(ChangePassword(QStringLiteral("U0002"), QStringLiteral("Clerk.2026"),
                             QStringLiteral("Newer.2027"))
                  .RowCount(),
              1);
    const ResultTable after =
        SignIn(QStringLiteral("clerk"), QStringLiteral("HQ"), QStringLiteral("Newer.2027"));
    ASSERT_EQ(after.RowCount(), 1);
    // The user code is the proof that the new password was accepted: after a wrong one, the row
    // would come back with this field empty.
    EXPECT_EQ(after.Text(0, T::UserCodeColumn), QStringLiteral("U0002"));
}

BACKOFFICE_ENGINE_TEST_SUITE(SessionOperationsTest);

} // namespace
