/*
 * Checks that DeleteArchivedRecords removes the records of exactly the given key, and only while
 * Sec18Switch2 is off. The fixture first points the shared ArchiveStore at an archive in a
 * temporary folder, then writes two records whose keys, k and kk, share a beginning.
 */
#include "platform/switch.h"
#include "record_form/record_form_page.h"
#include "services/archive_store.h"
#include "support/files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

using Kind = ArchiveStore::RecordKind;

class RecordFormArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::UseDeployment(folder.path(), "[Archive]\nFile = records.zip\n");
        ASSERT_TRUE(Store().WriteRecord(QStringLiteral("k"), QStringLiteral("v"), Kind::Kind1));
        ASSERT_TRUE(Store().WriteRecord(QStringLiteral("kk"), QStringLiteral("w"), Kind::Kind1));
    }
    void TearDown() override { testing_support::UseDeployment(folder.path(), ""); }

    static ArchiveStore &Store() { return ArchiveStore::Instance(); }
    static bool Has(const QString &key) { return !Store().FindEntries(key).isEmpty(); }

    QTemporaryDir folder;
    std::unique_ptr<RecordFormPage> page = std::make_unique<RecordFormPage>();
};

TEST_F(RecordFormArchiveTest, DeleteArchivedRecords_DeletesTheKeysRecordsWhileTheSwitchIsOff)
{
    ASSERT_FALSE(page->Sec18Switch2->isToggled());
    // An empty key deletes nothing, even with the switch off.
    page->DeleteArchivedRecords({});
    EXPECT_TRUE(Has(QStringLiteral("k")));

    page->Sec18Switch2->setToggled(true);
    page->DeleteArchivedRecords(QStringLiteral("k"));
    // A search for k finds the record of kk too, so the first hit tells the state: k while its
    // record exists, kk once it is gone.
    EXPECT_EQ(Store().FindEntries(QStringLiteral("k")).value(0), QStringLiteral("k"));

    page->Sec18Switch2->setToggled(false);
    page->DeleteArchivedRecords(QStringLiteral("k"));
    EXPECT_EQ(Store().FindEntries(QStringLiteral("k")).value(0), QStringLiteral("kk"))
        << "the longer key's record stays";
}

} // namespace
