/*
 * Checks preferences through their static interface: values keep their types over a restart,
 * missing or differently typed ones read as the default, and a failed write throws. The file path
 * is shared by the whole process, so each test points it at a file in its own temporary folder and
 * TearDown replaces it before that folder is removed.
 */
#include "platform/preferences.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        platform::Preferences::SetFilePath(folder.filePath(QStringLiteral("preferences.ini")));
    }

    void TearDown() override { platform::Preferences::SetFilePath(QString()); }

    // As after a restart: the same file read afresh, under a path QSettings has not seen.
    void Restart()
    {
        const QString copy = folder.filePath(QStringLiteral("after-restart.ini"));
        // The values have to be on disk by now. QFile::copy does not overwrite, so a test can
        // restart only once.
        ASSERT_TRUE(QFile::copy(platform::Preferences::FilePath(), copy));
        platform::Preferences::SetFilePath(copy);
    }

    QTemporaryDir folder;
};

TEST_F(PreferencesTest, Values_ReadBackWithTheirTypesAfterARestart)
{
    using platform::Preferences;
    // Quotes, commas, the equals sign and @Variant( have a meaning in an INI file or in the way
    // QSettings encodes values, so this text survives only if it is escaped properly.
    const QString awkwardText =
        QStringLiteral("{\"Name\": \"Teal, dark\", \"A\": 0.5} @Variant(x) =");
    Preferences::Set(QStringLiteral("BackgroundColor"), awkwardText);
    Preferences::Set(QStringLiteral("RememberMe"), false);
    Preferences::Set(QStringLiteral("Flag"), true);
    Preferences::Set(QStringLiteral("FormRowHeight"), 44);
    Preferences::Set(QStringLiteral("FormFontSize"), 13.5);
    // A C string converts to bool more readily than to QString in overload resolution, so this
    // guards against the literal being stored as true.
    Preferences::Set(QStringLiteral("Literal"), "plain text");

    Restart();

    // The defaults in these reads differ from the stored values, so a value lost in the restart
    // shows up as a failure.
    EXPECT_EQ(Preferences::Get(QStringLiteral("BackgroundColor"), QString()), awkwardText);
    EXPECT_FALSE(Preferences::Get(QStringLiteral("RememberMe"), true))
        << "a stored false is not mistaken for a missing value";
    EXPECT_TRUE(Preferences::Get(QStringLiteral("Flag"), false));
    EXPECT_EQ(Preferences::Get(QStringLiteral("FormRowHeight"), 0), 44);
    EXPECT_DOUBLE_EQ(Preferences::Get(QStringLiteral("FormFontSize"), 0.0), 13.5);
    EXPECT_EQ(Preferences::Get(QStringLiteral("Literal"), "default"), QStringLiteral("plain text"));
}

TEST_F(PreferencesTest, MissingOrOtherTypedValues_ReadAsTheDefault_AndNumbersReadAsEachOther)
{
    using platform::Preferences;
    Preferences::Set(QStringLiteral("Text"), QStringLiteral("true"));
    Preferences::Set(QStringLiteral("Whole"), 14);
    Preferences::Set(QStringLiteral("Decimal"), 2.75);

    EXPECT_EQ(Preferences::Get(QStringLiteral("Absent"), QStringLiteral("fallback")),
              QStringLiteral("fallback"));
    // QVariant would turn the text "true" into a true boolean; the stored type has to decide
    // instead.
    EXPECT_FALSE(Preferences::Get(QStringLiteral("Text"), false)) << "text is not a boolean";
    EXPECT_EQ(Preferences::Get(QStringLiteral("Whole"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(Preferences::Get(QStringLiteral("Whole"), 0.0), 14.0);
    // A decimal read as a whole number is rounded, not cut off: 2.75 gives 3, where truncation
    // would give 2.
    EXPECT_EQ(Preferences::Get(QStringLiteral("Decimal"), 0), 3);
}

TEST_F(PreferencesTest, RemoveAndContainsKey)
{
    using platform::Preferences;
    Preferences::Set(QStringLiteral("RememberMe"), true);
    EXPECT_TRUE(Preferences::ContainsKey(QStringLiteral("RememberMe")));

    Preferences::Remove(QStringLiteral("RememberMe"));
    // Removing a key that was never set must pass without an exception.
    Preferences::Remove(QStringLiteral("NeverSet"));

    EXPECT_FALSE(Preferences::ContainsKey(QStringLiteral("RememberMe")));
    EXPECT_FALSE(Preferences::Get(QStringLiteral("RememberMe"), false));
}

TEST_F(PreferencesTest, UnwritableFile_ThrowsNamingThePreferenceAndTheFile)
{
    // A file where the folder should be: no user, root included, can write below it.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Closed but left on disk, since the path below is impossible only while this file exists.
    blocker.close();
    const QString path = folder.filePath(QStringLiteral("blocker/preferences.ini"));
    platform::Preferences::SetFilePath(path);

    try {
        platform::Preferences::Set(QStringLiteral("RememberMe"), true);
        FAIL() << "no error";
    } catch (const platform::PreferencesError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("RememberMe")));
        EXPECT_TRUE(error.Message().contains(path)) << error.what();
    }
}

} // namespace
