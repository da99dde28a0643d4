// The archive store's view against crafted archives: sizes that lie, archives that unpack to far
// more than they hold, and a link at the archive's place. Each case checks that the client lives
// on within its memory, keeps its window answering, says what is wrong and writes only the
// archive it was given.

#include "archive_reading.h"

#include "platform/deployment.h"
#include "platform/editor.h"
#include "services/archive_store.h"
#include "services/archive_store_view.h"
#include "services/services_texts.h"
#include "support/files.h"
#include "support/hostile.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace T = ServicesTexts;

// Python's zipfile makes each archive; `patch` then rewrites the sizes it wrote.
const QString MakeArchive = uR"(
import struct, sys, zipfile
path, kind = sys.argv[1], sys.argv[2]
def patch_size(data, name, size):
    # The uncompressed size in the local header (offset 22) and the central directory (24).
    data = bytearray(data)
    local = data.find(b'PK\x03\x04')
    central = data.find(b'PK\x01\x02')
    struct.pack_into('<I', data, local + 22, size)
    struct.pack_into('<I', data, central + 24, size)
    return bytes(data)
if kind in ('claims_4_gib', 'claims_less'):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('index', '["' + 'a' * 3000 + '"]')
    data = open(path, 'rb').read()
    open(path, 'wb').write(patch_size(data, 'index', 0xFFFFFFF0 if kind == 'claims_4_gib' else 100))
elif kind == 'index_bomb':
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr('index', '["' + 'a' * (100 * 1024 * 1024) + '"]')
elif kind == 'record_bomb':
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr('k000000000000000001', '["k", "' + 'v' * (100 * 1024 * 1024) + '", "Kind1"]')
)"_s;

bool Make(const QString &path, const QString &kind)
{
    QProcess python;
    python.start(u"python3"_s, { u"-c"_s, MakeArchive, path, kind });
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

struct ArchiveCase
{
    const char *Name;
    // The crafted archive, or "link" for a link to an empty folder's archive.
    QString Kind;
    // What the press does: save a record, or append to the index.
    bool AppendsToIndex;
    // What the status must say; empty for a press that succeeds.
    QString Said;
};

class HostileArchiveTest : public ::testing::TestWithParam<ArchiveCase>
{
protected:
    void SetUp() override { previous = platform::Deployment::Instance(); }
    void TearDown() override { platform::Deployment::SetInstance(previous); }

    platform::Deployment previous;
};

TEST_P(HostileArchiveTest, RefusedInWords_WithinMemory_WithoutStall)
{
    const ArchiveCase &c = GetParam();
    QTemporaryDir folder;
    const QString archive = folder.filePath(u"archive/records.zip"_s);
    const QString target = folder.filePath(u"elsewhere/target.zip"_s);
    ASSERT_TRUE(QDir().mkpath(folder.filePath(u"archive"_s)));
    if (c.Kind == u"link") {
        ASSERT_TRUE(QDir().mkpath(folder.filePath(u"elsewhere"_s)));
        ASSERT_TRUE(QFile::link(target, archive));
    } else {
        ASSERT_TRUE(Make(archive, c.Kind));
    }
    testing_support::UseDeployment(folder.path(), "[Archive]\nFile = archive/records.zip\n");
    const QByteArray before = testing_support::Bytes(archive);
    const QStringList filesBefore = testing_support::FilesBelow(folder.path());

    ArchiveStoreView view;
    view.show();
    const testing_support::ResidentPeak memory;
    const testing_support::StallWatchdog watchdog;
    if (c.AppendsToIndex) {
        view.IndexEditor->setPlainText(u"a note"_s);
    } else {
        view.KeyEditor->setPlainText(u"k"_s);
        view.ValueEditor->setPlainText(u"v"_s);
    }
    view.SaveButton->click();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return !view.IsBusy(); }, 60000));

    const QString status = view.StatusLabel->text();
    EXPECT_LT(memory.Growth(), 64 * 1024 * 1024);
    EXPECT_LT(watchdog.Report(), testing_support::StallWatchdog::BoundMs);
    if (c.Said.isEmpty()) {
        // A save that went through says so.
        EXPECT_EQ(status, ServicesTexts::ArchivedMessage.arg(u"k"_s)) << status.toStdString();
    } else {
        EXPECT_TRUE(status.contains(c.Said)) << status.toStdString();
        EXPECT_TRUE(status.contains(QDir::toNativeSeparators(archive))) << status.toStdString();
        EXPECT_EQ(testing_support::Bytes(archive), before);
    }
    QStringList expectedFiles = filesBefore;
    if (c.Kind == u"link") {
        expectedFiles.append(u"elsewhere/target.zip"_s);
        expectedFiles.sort();
    }
    EXPECT_EQ(testing_support::FilesBelow(folder.path()).join(u", "_s).toStdString(),
              expectedFiles.join(u", "_s).toStdString());
    if (c.Kind == u"link") {
        // The link is still a link, and the record went where it points.
        EXPECT_TRUE(QFileInfo(archive).isSymLink());
        const QList<testing_support::ZipEntry> entries = testing_support::ReadWithPython(target);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_TRUE(entries[0].text.contains(u"\"v\""_s)) << entries[0].text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Archives, HostileArchiveTest,
    ::testing::Values(
        ArchiveCase { "index_claims_4_gib", u"claims_4_gib"_s, true,
                      u"of 4,294,967,280 bytes, more than the client reads (16,777,216 bytes, "
                      u"Archive/MaxIndexBytes)"_s },
        ArchiveCase { "index_claims_less_than_it_holds", u"claims_less"_s, true,
                      u"is damaged: its entry \"index\" cannot be read"_s },
        ArchiveCase { "index_bomb", u"index_bomb"_s, true,
                      u"more than the client reads (16,777,216 bytes, Archive/MaxIndexBytes)"_s },
        ArchiveCase { "symlinked_archive", u"link"_s, false, QString() }),
    [](const auto &info) { return std::string(info.param.Name); });

// A search in an archive whose record unpacks to 100 MB finds nothing, within its bound.
TEST(HostileArchiveSearch, RecordBomb_FindsNothingWithinTheBound)
{
    QTemporaryDir folder;
    const QString archive = folder.filePath(u"records.zip"_s);
    ASSERT_TRUE(Make(archive, u"record_bomb"_s));
    const testing_support::ResidentPeak memory;
    ArchiveStore store(archive);
    EXPECT_TRUE(store.FindEntries(u"k"_s).isEmpty());
    EXPECT_LT(memory.Growth(), 32 * 1024 * 1024);
}

} // namespace
