/*
 * Runs the archive store's operations on a zip file in a temporary folder and reads the result
 * back through a Python helper, so the store's own reading code does not judge its writing. Table
 * cases replay a list of writes, appends and deletes and compare the final entries, their order
 * and the index. The tests of damaged or foreign files take the bytes first, try the changes, and
 * demand the same bytes afterwards. Search cases share a fixed set of records made in SetUp. The
 * tests of tick counts and of the shared instance stand apart from that fixture.
 */
#include "archive_reading.h"

#include "services/archive_store.h"
#include "services/services_texts.h"
#include "support/files.h"
#include "support/scoped_globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = ArchiveStore::RecordKind;

using namespace testing_support;

namespace {

// Members are built in the order they are declared, so `folder` must stay before `path` and `path`
// before `store`. The subfolder "made" is not created here, which lets a test see whether an
// operation makes it. googletest builds a new fixture for each test, so no archive is carried from
// one to the next.
class ArchiveStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString path = folder.filePath(u"made/records.zip"_s);
    ArchiveStore store { path };
};

// One step of a case: write (key, value), append (a), delete (a); `expected` is whether a write
// or an append happened, or how many records a delete removed.
struct Step
{
    enum Op { Write, Append, Delete } op;
    QString a;
    QString b;
    int expected;
};

struct ArchiveCase
{
    const char *name;
    QList<Step> steps;
    // The keys and values of the records afterwards, in the archive's order.
    QList<QPair<QString, QString>> records;
    QStringList index;
};

// googletest finds this function through the argument's namespace and prints the case name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const ArchiveCase &c, std::ostream *os)
{
    *os << c.name;
}

class ArchiveStoreCaseTest : public ArchiveStoreTest,
                             public ::testing::WithParamInterface<ArchiveCase>
{
};

TEST_P(ArchiveStoreCaseTest, Steps_LeaveTheseRecordsAndIndex)
{
    const ArchiveCase &c = GetParam();
    // A case whose steps are all refused, such as empty_key_or_value_is_not_written, still needs a
    // file for the reading below.
    store.EnsureArchive();
    for (const Step &step : c.steps) {
        SCOPED_TRACE(QString(step.a + u" "_s + step.b).toStdString());
        switch (step.op) {
        case Step::Write:
            // A repeated key and an empty key or value are ordinary refusals: they must come back
            // as false, not as an exception.
            EXPECT_EQ(store.WriteRecord(step.a, step.b, Kind::Kind1), bool(step.expected));
            break;
        case Step::Append:
            EXPECT_EQ(store.AppendToIndex(step.a), bool(step.expected));
            break;
        case Step::Delete:
            EXPECT_EQ(store.DeleteEntries(step.a), step.expected);
            break;
        }
    }

    QList<QPair<QString, QString>> records;
    QStringList index;
    bool hasIndex = false;
    // Entries come in the archive's own order, so the list comparison at the end checks the order
    // as well as the content.
    for (const ZipEntry &entry : ReadWithPython(path)) {
        SCOPED_TRACE(entry.name.toStdString());
        // A name without the UTF-8 flag is acceptable if it is plain ASCII, for that is where the
        // Latin-1 and UTF-8 bytes agree. "ö" is one byte in Latin-1 and two in UTF-8, so such a
        // name needs the flag.
        EXPECT_TRUE(entry.utf8Name || entry.name.toLatin1() == entry.name.toUtf8());
        const QJsonArray content = QJsonDocument::fromJson(entry.text.toUtf8()).array();
        if (entry.name == ServicesTexts::IndexEntryName) {
            hasIndex = true;
            for (const QJsonValue &text : content) {
                index.append(text.toString());
            }
            continue;
        }
        // Text that is not a JSON list parses to an empty array, so this check also catches broken
        // JSON. It has to be an ASSERT because the elements are read by position below.
        ASSERT_EQ(content.size(), 3);
        const QString key = content[0].toString();
        // The name: the normalised key, then the tick count of the local time in 18 digits.
        const QString suffix = entry.name.mid(ArchiveStore::NormalisedKey(key).size());
        // The name is cut from the front by the key's length and from the back by 18 characters,
        // and both cuts must meet. That is what keeps the digits of a key such as "A12" apart from
        // the digits of the tick count.
        EXPECT_EQ(entry.name.left(entry.name.size() - 18), ArchiveStore::NormalisedKey(key));
        EXPECT_EQ(suffix.size(), 18);
        // A suffix that is not a number converts to 0, which then fails the lower bound two checks
        // down.
        const qint64 ticks = suffix.toLongLong();
        const qint64 now = ArchiveStore::LocalTicks(QDateTime::currentDateTime());
        EXPECT_LE(ticks, now);
        // A second has 10,000,000 ticks, so the window is 600 s or 6,000,000,000 ticks. That no
        // longer fits 32 bits, hence the 64-bit constant.
        EXPECT_GT(ticks, now - Q_INT64_C(600) * 10'000'000);
        EXPECT_EQ(content[2].toString(), u"Kind1"_s);
        // The JSON text must not begin with a byte order mark.
        EXPECT_FALSE(entry.text.startsWith(QChar(0xFEFF)));
        records.append({ key, content[1].toString() });
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(index, c.index);
    // Both a missing index entry and one holding an empty list leave `index` empty; this check
    // tells them apart and demands that a case without appended texts has no index entry at all.
    EXPECT_EQ(hasIndex, !c.index.isEmpty());
}

// Each step states its own result, so a case checks the way as well as the end. In
// trailing_digits_of_keys_stay_theirs the keys A1, A12 and A are three records; the second write
// of A1 gives 0, and deleting A1 removes exactly 1 and leaves A12 and A. In
// delete_never_takes_the_index the records with the keys "index" and "ind" go, yet the index still
// holds "one" when "two" is appended.
const ArchiveCase archiveCases[] = {
    { "short_key_then_longer",
      { { Step::Write, u"ab"_s, u"1"_s, 1 }, { Step::Write, u"abc"_s, u"2"_s, 1 } },
      { { u"ab"_s, u"1"_s }, { u"abc"_s, u"2"_s } },
      {} },
    { "longer_key_then_short",
      { { Step::Write, u"abc"_s, u"2"_s, 1 }, { Step::Write, u"ab"_s, u"1"_s, 1 } },
      { { u"abc"_s, u"2"_s }, { u"ab"_s, u"1"_s } },
      {} },
    { "same_key_twice_keeps_the_first",
      { { Step::Write, u"k"_s, u"first"_s, 1 }, { Step::Write, u"k"_s, u"second"_s, 0 } },
      { { u"k"_s, u"first"_s } },
      {} },
    { "keys_that_normalise_alike_are_one_key",
      { { Step::Write, u"a b/c"_s, u"1"_s, 1 },
        { Step::Write, u"a_b_c"_s, u"2"_s, 0 },
        { Step::Delete, u"a/b c"_s, {}, 1 } },
      {},
      {} },
    { "trailing_digits_of_keys_stay_theirs",
      { { Step::Write, u"A1"_s, u"x"_s, 1 },
        { Step::Write, u"A12"_s, u"y"_s, 1 },
        { Step::Write, u"A"_s, u"z"_s, 1 },
        { Step::Write, u"A1"_s, u"w"_s, 0 },
        { Step::Delete, u"A1"_s, {}, 1 } },
      { { u"A12"_s, u"y"_s }, { u"A"_s, u"z"_s } },
      {} },
    { "delete_takes_the_key_only",
      { { Step::Write, u"ab"_s, u"1"_s, 1 },
        { Step::Write, u"abc"_s, u"2"_s, 1 },
        { Step::Write, u"ab c"_s, u"3"_s, 1 },
        { Step::Delete, u"ab"_s, {}, 1 },
        { Step::Delete, u"missing"_s, {}, 0 } },
      { { u"abc"_s, u"2"_s }, { u"ab c"_s, u"3"_s } },
      {} },
    { "delete_never_takes_the_index",
      { { Step::Append, u"one"_s, {}, 1 },
        { Step::Write, u"index"_s, u"v"_s, 1 },
        { Step::Write, u"ind"_s, u"w"_s, 1 },
        { Step::Delete, u"index"_s, {}, 1 },
        { Step::Delete, u"ind"_s, {}, 1 },
        { Step::Append, u"two"_s, {}, 1 } },
      {},
      { u"one"_s, u"two"_s } },
    { "empty_key_deletes_nothing",
      { { Step::Write, u"k"_s, u"v"_s, 1 }, { Step::Delete, {}, {}, 0 } },
      { { u"k"_s, u"v"_s } },
      {} },
    { "empty_key_or_value_is_not_written",
      { { Step::Write, {}, u"v"_s, 0 },
        { Step::Write, u"k"_s, {}, 0 },
        { Step::Append, {}, {}, 0 } },
      {},
      {} },
    { "index_keeps_the_order_of_appends",
      { { Step::Append, u"one"_s, {}, 1 },
        { Step::Append, u"two"_s, {}, 1 },
        { Step::Append, u"three \"quoted\""_s, {}, 1 } },
      {},
      { u"one"_s, u"two"_s, u"three \"quoted\""_s } },
    { "last_record_deleted_then_a_write",
      { { Step::Write, u"k"_s, u"v"_s, 1 },
        { Step::Delete, u"k"_s, {}, 1 },
        { Step::Write, u"m"_s, u"w"_s, 1 } },
      { { u"m"_s, u"w"_s } },
      {} },
    { "utf8_keys_and_values",
      { { Step::Write, u"Größe €"_s, u"Ünïcode ✓"_s, 1 } },
      { { u"Größe €"_s, u"Ünïcode ✓"_s } },
      {} },
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Archive, ArchiveStoreCaseTest, ::testing::ValuesIn(archiveCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArchiveStoreTest, FirstOperation_MakesTheFolderAndAnArchive)
{
    // Building the store must not touch the disk; the file appears with the first operation.
    ASSERT_FALSE(QFileInfo::exists(path));
    store.EnsureArchive();
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(ReadWithPython(path).isEmpty());
    // After the last record goes, an empty archive stays in the file's place.
    ASSERT_TRUE(store.WriteRecord(u"k"_s, u"v"_s, Kind::Kind1));
    ASSERT_EQ(store.DeleteEntries(u"k"_s), 1);
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(ReadWithPython(path).isEmpty());
}

TEST_F(ArchiveStoreTest, DamagedIndex_IsKeptAndTheAppendReportsIt)
{
    // Each text breaks a different demand on the index: it must be JSON, a list at the top, and a
    // list of strings. "[1, 2]" is a list but holds numbers.
    for (const QString &damaged : { u"not json"_s, u"[1, 2]"_s, u"{\"a\": \"b\"}"_s, u"null"_s }) {
        SCOPED_TRACE(damaged.toStdString());
        // Clears the file of the round before. In the first round there is none, and the failed
        // removal does not matter.
        QFile::remove(path);
        // No store operation has run yet, so the folder has to be made here before Python can
        // write into it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        MakeWithPython(path, { { ServicesTexts::IndexEntryName, damaged } });
        const QByteArray before = Bytes(path);
        EXPECT_THROW(store.AppendToIndex(u"new"_s), ArchiveError);
        // An append that went on with a fresh index would lose the damaged text, so the refusal
        // must come before anything is written.
        EXPECT_EQ(Bytes(path), before);
    }
}

TEST_F(ArchiveStoreTest, FileThatIsNoZip_IsLeftUntouched)
{
    ASSERT_TRUE(testing_support::WriteFile(path, "these are notes, not an archive\n"));
    const QByteArray before = Bytes(path);
    // The message is part of the check, so the exception is caught by hand; the ADD_FAILURE covers
    // the case that nothing is thrown.
    try {
        store.WriteRecord(u"k"_s, u"v"_s, Kind::Kind1);
        ADD_FAILURE() << "a write into a file that is no archive succeeded";
    } catch (const ArchiveError &error) {
        EXPECT_EQ(error.Message(),
                  ServicesTexts::ArchiveNotZipMessage.arg(QDir::toNativeSeparators(path)));
    }
    EXPECT_THROW(store.AppendToIndex(u"v"_s), ArchiveError);
    EXPECT_THROW(store.DeleteEntries(u"k"_s), ArchiveError);
    // Unlike the changes, a search does not throw on such a file but answers with an empty list,
    // the same answer as for no match.
    EXPECT_TRUE(store.FindEntries(u"k"_s).isEmpty());
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(ArchiveStoreTest, Search_NeverWritesTheFile)
{
    ASSERT_TRUE(store.WriteRecord(u"k"_s, u"v"_s, Kind::Kind1));
    const QByteArray before = Bytes(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    QFile(path).setFileTime(modified.addSecs(-3600), QFileDevice::FileModificationTime);
    const QDateTime older = QFileInfo(path).lastModified();

    EXPECT_TRUE(store.FindEntries({}).isEmpty());
    // One hit is three texts, not three hits: the record's key, the search text after substitution
    // and the kind's name.
    EXPECT_EQ(store.FindEntries(u"k"_s).size(), 3);
    EXPECT_TRUE(store.FindEntries(u"nothing"_s).isEmpty());
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(QFileInfo(path).lastModified(), older);
}

TEST_F(ArchiveStoreTest, EmptySearch_OpensNoFile)
{
    // A search with no text neither makes the folder nor reads the file.
    EXPECT_TRUE(store.FindEntries({}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
}

TEST_F(ArchiveStoreTest, UnreadableArchive_SearchFindsNothingAndWritesFail)
{
    // A folder where the file should be cannot be read as an archive, also by root.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(store.FindEntries(u"k"_s).isEmpty());
    EXPECT_THROW(store.WriteRecord(u"k"_s, u"v"_s, Kind::Kind1), ArchiveError);
    EXPECT_THROW(store.AppendToIndex(u"v"_s), ArchiveError);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(ArchiveStoreTest, FolderThatCannotBeMade_IsReported)
{
    // A file where the folder should be: no one can make the folder.
    const QString blocker = folder.filePath(u"blocker"_s);
    ASSERT_TRUE(testing_support::WriteFile(blocker, "x"));
    // A store of its own, because the fixture's path lies in a folder that can be made. It is
    // const, so WriteRecord and AppendToIndex have to stay const members.
    const ArchiveStore blocked(blocker + u"/records.zip"_s);
    EXPECT_THROW(blocked.WriteRecord(u"k"_s, u"v"_s, Kind::Kind1), ArchiveError);
    EXPECT_THROW(blocked.AppendToIndex(u"v"_s), ArchiveError);
    EXPECT_EQ(Bytes(blocker), "x");
}

TEST_F(ArchiveStoreTest, KeyTooLongForAnEntryName_IsRefusedAndTheFileKept)
{
    ASSERT_TRUE(store.WriteRecord(u"k"_s, u"v"_s, Kind::Kind1));
    const QByteArray before = Bytes(path);
    // An entry name is the normalised key and 18 digits, so this is the longest key of one-byte
    // characters that fits, and one more "x" is too many. The next key has 40000 characters but
    // 80000 bytes, above the 65535 that the zip format can state as a name's length; counting
    // characters would miss it.
    const QString longest(ArchiveStore::MaxEntryNameBytes - 18, u'x');
    EXPECT_THROW(store.WriteRecord(longest + u"x"_s, u"v"_s, Kind::Kind1), ArchiveError);
    // Two bytes a character in UTF-8.
    EXPECT_THROW(store.WriteRecord(QString(40000, u'é'), u"v"_s, Kind::Kind1), ArchiveError);
    EXPECT_EQ(Bytes(path), before);
    // A key exactly at the limit is accepted. This comes last because it changes the file, after
    // the bytes were compared.
    EXPECT_TRUE(store.WriteRecord(longest, u"v"_s, Kind::Kind1));
}

// Without the client's ZIP support (its module is missing) every change says so, naming the
// module's file, and the archive is left as it is.
TEST_F(ArchiveStoreTest, ZipSupportMissing_ChangesSaySoAndTheArchiveIsKept)
{
    ASSERT_TRUE(store.WriteRecord(u"k"_s, u"v"_s, Kind::Kind1));
    const QByteArray before = Bytes(path);
    const QString missing = folder.filePath(u"no_zip.so"_s);
    // Set after the first write, which still needs the module. From here to the end of the test
    // every call meets the missing file.
    const EnvironmentGuard module("BACKDESK_ZIP_PLUGIN", missing);
    try {
        store.WriteRecord(u"other"_s, u"v"_s, Kind::Kind1);
        ADD_FAILURE() << "a write without the ZIP support succeeded";
    } catch (const ArchiveError &error) {
        EXPECT_TRUE(error.Message().contains(u"ZIP support could not be loaded"_s)) << error.what();
        EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(missing))) << error.what();
    }
    EXPECT_THROW(store.AppendToIndex(u"v"_s), ArchiveError);
    EXPECT_THROW(store.DeleteEntries(u"k"_s), ArchiveError);
    // The record k is in the file, but without the module the search finds nothing instead of
    // throwing.
    EXPECT_TRUE(store.FindEntries(u"k"_s).isEmpty());
    EXPECT_EQ(Bytes(path), before);
}

// A tick is 100 ns, counted from the first day of year 1 on the clock that the given time itself
// shows, without converting it to UTC.
TEST(ArchiveStoreTicks, LocalTicks_CountFromYearOneInTheLocalTime)
{
    EXPECT_EQ(ArchiveStore::LocalTicks(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)), 0);
    // From 1 January of year 1 to 1 January 2026 there are 739616 days; times 86400 s and
    // 10,000,000 ticks that is 639028224000000000.
    EXPECT_EQ(ArchiveStore::LocalTicks(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)),
              Q_INT64_C(639028224000000000));
    // Two hours east of UTC: the local clock is two hours ahead.
    const QDateTime east(QDate(2026, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 7200);
    EXPECT_EQ(ArchiveStore::LocalTicks(east), Q_INT64_C(639028224000000000));
    // The same moment in UTC shows 22:00 on the day before, so it counts 7200 s or 72,000,000,000
    // ticks fewer. The count therefore depends on the zone of the value passed in, not on the
    // moment alone.
    EXPECT_EQ(ArchiveStore::LocalTicks(east.toUTC()),
              Q_INT64_C(639028224000000000) - Q_INT64_C(72000000000));
}

struct SearchCase
{
    const char *name;
    QString search;
    // The record found and the search text after substitution; empty: none found.
    QStringList expected;
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

class ArchiveSearchTest : public ArchiveStoreTest, public ::testing::WithParamInterface<SearchCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.WriteRecord(u"ACME"_s, u"Acme Ltd"_s, Kind::Kind1));
        ASSERT_TRUE(store.WriteRecord(u"north west"_s, u"NW"_s, Kind::Kind1));
        ASSERT_TRUE(store.WriteRecord(u"R2"_s, u"Room two"_s, Kind::Kind1));
        // Puts the word "index" and a known key into the index entry, so that the case
        // the_index_is_no_record has something it could wrongly find.
        ASSERT_TRUE(store.AppendToIndex(u"ACME index"_s));
    }
};

TEST_P(ArchiveSearchTest, FindEntries_FindsTheRecordAndPutsItsValueInPlaceOfItsKey)
{
    const SearchCase &c = GetParam();
    EXPECT_EQ(store.FindEntries(c.search), c.expected);
}

// A key is replaced by its value when a blank or a comma follows it, and the comma goes too:
// "ACME, invoice" becomes "Acme Ltd invoice". A key alone, or a search text that is just the
// beginning of a key, finds the record but stays as typed. "R26" finds R2 without turning into
// "Room two6".
const SearchCase searchCases[] = {
    { "key_alone", u"ACME"_s, { u"ACME"_s, u"ACME"_s, u"Kind1"_s } },
    { "key_then_blank", u"ACME invoice"_s, { u"ACME"_s, u"Acme Ltd invoice"_s, u"Kind1"_s } },
    { "key_then_tail", u"ACME, invoice"_s, { u"ACME"_s, u"Acme Ltd invoice"_s, u"Kind1"_s } },
    { "beginning_of_a_key", u"AC"_s, { u"ACME"_s, u"AC"_s, u"Kind1"_s } },
    { "key_of_two_words", u"north west corner"_s, { u"north west"_s, u"NW corner"_s, u"Kind1"_s } },
    { "key_in_a_later_term",
      u"to ACME, today"_s,
      { u"ACME"_s, u"to Acme Ltd today"_s, u"Kind1"_s } },
    { "search_text_beginning_with_a_key", u"R26"_s, { u"R2"_s, u"R26"_s, u"Kind1"_s } },
    { "key_with_digits", u"R2 please"_s, { u"R2"_s, u"Room two please"_s, u"Kind1"_s } },
    { "the_index_is_no_record", u"index"_s, {} },
    { "nothing_matches", u"zebra"_s, {} },
};

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveSearchTest, ::testing::ValuesIn(searchCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ArchiveStoreInstance, FollowsTheDeploymentSetting_WithADefaultInTheDataFolder)
{
    // Sends Qt's standard locations to test folders, so the default path below does not point into
    // the user's real data.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir folder;
    testing_support::UseDeployment(folder.path(), "[Archive]\nFile = kept/archive.zip\n");
    // A relative file name in the setting is taken from the deployment's folder.
    EXPECT_EQ(ArchiveStore::Instance().FilePath(), folder.filePath(u"kept/archive.zip"_s));
    ASSERT_TRUE(ArchiveStore::Instance().WriteRecord(u"k"_s, u"v"_s, Kind::Kind1));
    EXPECT_EQ(ReadWithPython(folder.filePath(u"kept/archive.zip"_s)).size(), 1);

    // The setting changes while the program runs, and Instance() must follow it instead of keeping
    // the path of its first use. Just the path is compared here; nothing is written to the default
    // place.
    testing_support::UseDeployment(folder.path(), "");
    EXPECT_EQ(ArchiveStore::Instance().FilePath(),
              QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                  + u"/Archive/records.zip"_s);
}

} // namespace
