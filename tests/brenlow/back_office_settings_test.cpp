#include "brenlow/back_office_error.h"
#include "brenlow/back_office_settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeConfig;
using brenlow::BackOfficeSettings;

class BackOfficeSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        BackOfficeSettings::SetFilePath(folder.filePath(u"config/brenlow-settings.ini"_s));
    }
    void TearDown() override { BackOfficeSettings::SetFilePath(QString()); }

    QTemporaryDir folder;
};

TEST_F(BackOfficeSettingsTest, Access_StoresWithValueAndReadsWithout)
{
    EXPECT_EQ(BackOfficeSettings().Access(u"connection"_s, u"server"_s, QString()), u"");
    EXPECT_EQ(BackOfficeSettings().Access(u"connection"_s, u"server"_s, u"db.example.org"_s),
              u"db.example.org");
    BackOfficeSettings().Access(u"connection"_s, u"scope"_s, u"Nord/Süd; =x"_s);
    BackOfficeSettings().Access(u"other"_s, u"server"_s, u"elsewhere"_s);

    const BackOfficeSettings settings;
    EXPECT_EQ(settings.Access(u"connection"_s, u"server"_s, u""_s), u"db.example.org");
    EXPECT_EQ(settings.Access(u"connection"_s, u"scope"_s, u""_s), u"Nord/Süd; =x");
    EXPECT_EQ(settings.Access(u"other"_s, u"server"_s, u""_s), u"elsewhere");
    EXPECT_TRUE(QFile::exists(folder.filePath(u"config/brenlow-settings.ini"_s)));
}

TEST_F(BackOfficeSettingsTest, UnwritableFile_Throws)
{
    BackOfficeSettings::SetFilePath(u"/proc/brenlow-no-such-folder/brenlow-settings.ini"_s);
    EXPECT_THROW(BackOfficeSettings().Access(u"connection"_s, u"server"_s, u"x"_s),
                 brenlow::BackOfficeError);
    EXPECT_THROW(BackOfficeSettings().Access(u"connection"_s, QString(), QString()),
                 std::invalid_argument);
}

TEST(BackOfficeSettingsDefaultTest, DefaultFile_IsInTheConfigFolder)
{
    EXPECT_TRUE(BackOfficeSettings::FilePath().endsWith(u"/brenlow-settings.ini"));
}

TEST(BackOfficeConfigTest, Shared_IsOneObjectWithSwitchesOff)
{
    BackOfficeConfig &config = BackOfficeConfig::Shared();
    EXPECT_EQ(&config, &BackOfficeConfig::Shared());
    EXPECT_FALSE(config.UseSecondEndpointSet);
    EXPECT_FALSE(config.UseSecondSocketHost);
    config.UseSecondSocketHost = true;
    EXPECT_TRUE(BackOfficeConfig::Shared().UseSecondSocketHost);
    config.UseSecondSocketHost = false;
}

} // namespace
