// The record form's back-office operations as the form calls them, on both engines: the names,
// parameters and columns in record_form_texts.h must agree with db/operations, and the demo
// catalogues and records must agree with one another, since the form resolves every code of a
// record through the catalogue operations.
#include "brenlow/back_office_request.h"
#include "record_form/record_form_texts.h"
#include "session/color_option.h"
#include "support/backoffice_fixture.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>
#include <utility>

namespace {

using brenlow::BackOfficeParameters;
using brenlow::BackOfficeRequest;
using brenlow::ResultTable;
using namespace RecordFormTexts;

// The helpers send each question through BackOfficeRequest by operation name, so a test reads the
// same columns the form would get. Inspect is the one helper that is not static, because it has to
// store an operation through the fixture's BackOffice() before it can run it.
class RecordFormOperationsTest : public testing_support::BackOfficeEngineTest
{
protected:
    // The parameter set is taken by value and moved on, so a caller can give up the set it built
    // without a copy. Left out, it is an empty set, for operations that take no parameters.
    static ResultTable Run(const QString &operation, BackOfficeParameters parameters = {})
    {
        BackOfficeRequest request;
        request.OperationName = operation;
        request.Parameters = std::move(parameters);
        return request.Execute();
    }

    // Shorthand for operations with a single text parameter; it builds the set and hands it to the
    // overload above.
    static ResultTable Run(const QString &operation, const QString &parameter, const QString &value)
    {
        BackOfficeParameters parameters;
        parameters.Add(parameter, value);
        return Run(operation, std::move(parameters));
    }

    // Passes record, user and device together, because the release test varies them one at a time
    // to show that the three must match.
    static ResultTable Release(qint32 recordId, const QString &userCode, const QString &device)
    {
        BackOfficeParameters parameters;
        parameters.Add(ReleaseRecordParam, recordId)
            .Add(UserCodeParam, userCode)
            .Add(DeviceAddressParam, device);
        return Run(RecordReleaseOperation, std::move(parameters));
    }

    // Both history operations take the record under the same parameter name as the release does,
    // so one helper serves them both.
    static ResultTable History(const QString &operation, qint32 recordId)
    {
        BackOfficeParameters parameters;
        parameters.Add(ReleaseRecordParam, recordId);
        return Run(operation, std::move(parameters));
    }

    // Rows the client has no operation for, read through one stored for this test.
    ResultTable Inspect(const QString &sql)
    {
        // The statement is stored under one fixed name, so a later call depends on its statement
        // replacing the earlier one. DemoData_EveryReferenceResolves calls this twice with
        // different statements and would read the first answer again otherwise.
        BackOffice().AddOperation(QStringLiteral("test_inspect"), sql);
        return Run(QStringLiteral("test_inspect"));
    }

    // Gathers the different texts of a column. Row order and repeats are lost on purpose: a set
    // smaller than RowCount() tells the caller that some value occurs twice.
    static QSet<QString> Cells(const ResultTable &table, const QString &column)
    {
        QSet<QString> cells;
        for (int row = 0; row < table.RowCount(); ++row) {
            cells.insert(table.Text(row, column));
        }
        return cells;
    }
};

TEST_P(RecordFormOperationsTest, FormSettings_EveryFormCodeHasItsRowColourAndCatalogueSet)
{
    // Both sets are filled across the whole loop and judged after it, since they compare the forms
    // with one another rather than check one form.
    QSet<QRgb> colours;
    QSet<QString> notations;
    for (const QString &code :
         { FormCodeA1, FormCodeA2, FormCodeC1, FormCodeD1, FormCodeA3, FormCodeA4, FormCodeC2,
           FormCodeD2, QStringLiteral("E"), QStringLiteral("F") }) {
        SCOPED_TRACE(code.toStdString());
        const ResultTable settings = Run(FormSettingsOperation, FormCodeParam, code);
        // Fatal, because the checks below read row 0. No row would leave nothing to read, and a
        // second row would make the form's settings ambiguous.
        ASSERT_EQ(settings.RowCount(), 1);
        for (const QString &column :
             { SettingsColorColumn, SettingsPictureColumn, SettingsCaptionColumn,
               SettingsNoteColumn, FormTitleColumn, SettingsCodeColumn }) {
            EXPECT_TRUE(settings.HasColumn(column)) << column.toStdString();
        }
        EXPECT_FALSE(settings.Text(0, FormTitleColumn).isEmpty());

        const QString colourText = settings.Text(0, SettingsColorColumn);
        // The text may be a name or one of two hex notations, and ParseColorText has to read them
        // all. An invalid colour ends the test here, as its lightness would mean nothing.
        const QColor colour = ParseColorText(colourText);
        ASSERT_TRUE(colour.isValid()) << colourText.toStdString();
        // Gentle: light enough that black text stays readable.
        EXPECT_GT(colour.lightness(), 200) << colourText.toStdString();
        // Comparing the parsed value rather than the text catches equal colours in different
        // notations: "#FFFFFF" and "white" give the same rgba() and would leave the set one short.
        colours.insert(colour.rgba());
        // Sorts by the first characters: "#" is one notation, "0x" the second, and whatever is
        // left counts as a colour name.
        notations.insert(colourText.startsWith(u'#')        ? QStringLiteral("#RRGGBB")
                             : colourText.startsWith(u"0x") ? QStringLiteral("0xAARRGGBB")
                                                            : QStringLiteral("name"));

        // The catalogue set offers form types and subjects.
        const QString set = settings.Text(0, SettingsCodeColumn);
        ASSERT_FALSE(set.isEmpty());
        // The value read from the settings row goes back in as the parameter of the catalogue
        // operations. This is the link that breaks when a form's row names a set the catalogues do
        // not have.
        EXPECT_GT(Run(FormTypesOperation, SettingsCodeParam, set).RowCount(), 0);
        EXPECT_GT(Run(Dropdown1ItemsOperation, SettingsCodeParam, set).RowCount(), 0);
    }
    EXPECT_EQ(colours.size(), 10) << "every form has a colour of its own";
    // With fewer than three notations among the demo rows, one way of writing a colour would no
    // longer be tried by the loop above.
    EXPECT_EQ(notations.size(), 3);
}

TEST_P(RecordFormOperationsTest, FormSettings_PictureIsBase64TextOfAPng)
{
    const ResultTable order = Run(FormSettingsOperation, FormCodeParam, FormCodeA1);
    ASSERT_EQ(order.RowCount(), 1);
    // The column has to arrive as text and not as a byte array, because the reader decodes the
    // Base64 itself.
    EXPECT_EQ(order.Value(0, SettingsPictureColumn).typeId(), QMetaType::QString);
    // Naming the format keeps QImage from accepting some other image type. If the text or the
    // image data cannot be read, the image is null with a size of 0 by 0, so the size check
    // reports that case too.
    const QImage picture = QImage::fromData(
        QByteArray::fromBase64(order.Text(0, SettingsPictureColumn).toLatin1()), "PNG");
    EXPECT_EQ(picture.size(), QSize(80, 80));

    // A form without a picture still has its settings row; the picture cell simply reads as empty
    // text.
    const ResultTable payment = Run(FormSettingsOperation, FormCodeParam, FormCodeA2);
    ASSERT_EQ(payment.RowCount(), 1);
    EXPECT_TRUE(payment.Text(0, SettingsPictureColumn).isEmpty()) << "no picture, no bytes";
}

TEST_P(RecordFormOperationsTest, FormSettings_UnknownFormGivesNoRow)
{
    // The second value is a null string and covers a request with no code at all, which must match
    // no row rather than cause an error or find some default row.
    for (const QString &code : { QStringLiteral("NO-SUCH-FORM"), QString() }) {
        EXPECT_EQ(Run(FormSettingsOperation, FormCodeParam, code).RowCount(), 0)
            << code.toStdString();
    }
}

TEST_P(RecordFormOperationsTest, History_GivesEveryEntryOldestFirstAndKeepsColumnsWhenEmpty)
{
    // Names and order both count, since ColumnNames() is compared as a list: two swapped columns
    // fail just as a renamed one does.
    const QStringList statusColumns { QStringLiteral("Time"), QStringLiteral("User"),
                                      QStringLiteral("Status") };
    const QStringList changeColumns { QStringLiteral("Time"), QStringLiteral("User"),
                                      QStringLiteral("Field"), QStringLiteral("Old value"),
                                      QStringLiteral("New value") };
    struct Case
    {
        const char *name;
        QString operation;
        qint32 recordId;
        QStringList columns;
        int rows;
    };
    // Several ways lead to an empty history: -1 for a record not yet saved, 999999 for an id that
    // does not exist, and record 6, which exists but has no changes. Each must still return its
    // full set of columns.
    const Case cases[] {
        { "statuses", HistoryAOperation, 1, statusColumns, 2 },
        { "changes", HistoryBOperation, 1, changeColumns, 2 },
        { "statuses of a new record", HistoryAOperation, -1, statusColumns, 0 },
        { "changes of a new record", HistoryBOperation, -1, changeColumns, 0 },
        { "record without changes", HistoryBOperation, 6, changeColumns, 0 },
        { "unknown record", HistoryAOperation, 999999, statusColumns, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ResultTable history = History(c.operation, c.recordId);
        // The grid's header row comes from the column names, with or without rows.
        EXPECT_EQ(history.ColumnNames(), c.columns);
        EXPECT_EQ(history.RowCount(), c.rows);
    }

    const ResultTable statuses = History(HistoryAOperation, 1);
    // Guards the cell checks below, which read rows 0 and 1. Row 0 is the older entry, so "New"
    // has to come before "Confirmed"; sorting by newest first would swap them.
    ASSERT_EQ(statuses.RowCount(), 2);
    EXPECT_EQ(statuses.Text(0, QStringLiteral("Time")),
              DemoStamp(QStringLiteral("2026-01-12 09:30:00")));
    // The column shows the user's name and not the code. The next test covers an entry for which
    // no name can be found.
    EXPECT_EQ(statuses.Text(0, QStringLiteral("User")), QStringLiteral("Dana Demo"));
    EXPECT_EQ(statuses.Text(0, QStringLiteral("Status")), QStringLiteral("New"));
    EXPECT_EQ(statuses.Text(1, QStringLiteral("Status")), QStringLiteral("Confirmed"));

    const ResultTable changes = History(HistoryBOperation, 1);
    ASSERT_EQ(changes.RowCount(), 2);
    EXPECT_EQ(changes.Text(0, QStringLiteral("User")), QStringLiteral("Chris Clerk"));
    // Checking both values of one change shows that the old and the new column have not been
    // exchanged.
    EXPECT_EQ(changes.Text(0, QStringLiteral("Old value")), QStringLiteral("BEN CARTER"));
    EXPECT_EQ(changes.Text(0, QStringLiteral("New value")), QStringLiteral("ANNA BERG"));
}

TEST_P(RecordFormOperationsTest, History_EntryOfAUserWhoIsGoneStillShowsWithTheCode)
{
    // A day after the demo's own entry for record 6.
    BackOffice().RunSql(QStringLiteral("INSERT INTO bo_record_history (entry_id, record_id, "
                                       "changed_at, user_code, status) VALUES (900, 6, '%1', "
                                       "'U0999', 'Confirmed')")
                            .arg(DemoStamp(QStringLiteral("2026-02-11 08:00:00"))));
    // Record 6 now has the demo's entry and the one just inserted. A query that insisted on a
    // matching user would drop the second and return a single row.
    const ResultTable history = History(HistoryAOperation, 6);
    ASSERT_EQ(history.RowCount(), 2);
    // The inserted entry is the later one and therefore row 1. With no user to take a name from,
    // the code itself fills the column.
    EXPECT_EQ(history.Text(1, QStringLiteral("User")), QStringLiteral("U0999"));
}

TEST_P(RecordFormOperationsTest, Release_RemovesOnlyTheHoldersOwnLock)
{
    // The demo has record 2 open on the clerk's desk; the clerk also holds record 1 here.
    const QString holder = QStringLiteral("U0002");
    const QString desk = QStringLiteral("10.0.0.42");
    // This second lock has the same user and device as the one on record 2. It shows that a
    // release takes away the lock of the record asked for and leaves the holder's other locks
    // alone.
    BackOffice().RunSql(QStringLiteral("INSERT INTO bo_record_lock (record_id, user_code, "
                                       "device_address) VALUES (1, 'U0002', '10.0.0.42')"));
    // The ids are cast to text so that the cells compare with the sets of texts below on either
    // engine. Record 3 is in the filter although it has no lock, so one that appeared by mistake
    // would be seen.
    const QString locks =
        QStringLiteral("SELECT CAST(record_id AS TEXT) AS record_id FROM bo_record_lock "
                       "WHERE record_id IN (1, 2, 3) ORDER BY record_id");

    struct Case
    {
        const char *name;
        qint32 recordId;
        QString userCode;
        QString device;
        QSet<QString> locksAfter;
    };
    const QSet<QString> both { QStringLiteral("1"), QStringLiteral("2") };
    const QSet<QString> firstOnly { QStringLiteral("1") };
    // The cases share one table and depend on their order. The first three miss on user, device or
    // record and leave both locks; the fourth removes the lock on record 2; the fifth repeats it
    // when that lock is already gone.
    const Case cases[] {
        { "another user at the same desk", 2, QStringLiteral("U0001"), desk, both },
        { "the holder at another desk", 2, holder, QStringLiteral("10.0.0.99"), both },
        { "a record nobody holds", 3, holder, desk, both },
        { "the holder", 2, holder, desk, firstOnly },
        { "the holder once more", 2, holder, desk, firstOnly },
    };
    // Confirms the starting point, so that a failure in the loop points to the release and not to
    // a changed demo lock.
    ASSERT_EQ(Cells(Inspect(locks), QStringLiteral("record_id")), both);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A release that finds no lock to remove counts as an ordinary outcome and must not throw.
        // What it did is read from the lock table afterwards.
        EXPECT_NO_THROW(Release(c.recordId, c.userCode, c.device));
        EXPECT_EQ(Cells(Inspect(locks), QStringLiteral("record_id")), c.locksAfter);
    }
}

TEST_P(RecordFormOperationsTest, Upload_KeepsTheTextAsSentWithTheClientsTime)
{
    // Holds what tends to get damaged on the way into a database: quotes, a semicolon, a line that
    // looks like an SQL comment, a word that looks like a named parameter, both kinds of line
    // ending and a letter outside ASCII.
    const QString first = QStringLiteral("font=14; row='32'\n-- :setting\r\nfarbe=grün");
    // A null string. Qt treats null and empty strings as equal, so the set comparison below holds
    // whichever of the two is read back.
    const QString second = QString();
    // A leap day shortly before midnight: a shift of five minutes or more forward would already
    // show as another date, and 29 February must be accepted as a date.
    const QString sentAt = QStringLiteral("2028-02-29 23:55:10");
    for (const QString &text : { first, second }) {
        BackOfficeParameters parameters;
        // The time travels as a parameter of its own. Since the value is fixed, a row stamped by
        // the database's clock would not match it.
        parameters.Add(SettingsUploadParam, text).Add(QStringLiteral("now"), sentAt);
        EXPECT_NO_THROW(Run(SettingsUploadOperation, std::move(parameters)));
    }
    const ResultTable uploads =
        Inspect(QStringLiteral("SELECT setting, CAST(uploaded_at AS TEXT) AS uploaded_at "
                               "FROM bo_form_setting_upload"));
    // Two rows are expected because the empty text is stored like the other one. The count also
    // relies on the table being empty when the test begins.
    ASSERT_EQ(uploads.RowCount(), 2);
    EXPECT_EQ(Cells(uploads, QStringLiteral("setting")), (QSet<QString> { first, second }));
    EXPECT_EQ(Cells(uploads, QStringLiteral("uploaded_at")), (QSet<QString> { sentAt }));
}

TEST_P(RecordFormOperationsTest, Catalogues_GiveTheColumnsTheFormReads)
{
    struct Case
    {
        const char *name;
        QString operation;
        QString parameter; // none when empty
        QString value;
        QStringList columns; // the text the form shows, then the code it carries along (if any)
        int minRows;
        int maxRows;
        bool typedByUsers; // texts of a searchable entry, which types in upper case
    };
    // Stands for "no upper limit" in the table below: 1 << 30 is 1,073,741,824, which still fits
    // an int.
    constexpr int Many = 1 << 30;
    // clang-format off
    const Case cases[] {
        { "form types", FormTypesOperation, SettingsCodeParam, FormCodeA1,
          { FormTypeNameColumn, SettingsCodeColumn }, 2, Many, false },
        { "subjects", Dropdown1ItemsOperation, SettingsCodeParam, FormCodeA1,
          { Dropdown1TextColumn }, 12, Many, true },
        { "choices", ChoiceItemsOperation, {}, {},
          { ChoiceFirstColumn, ChoiceSecondColumn }, 2, Many, false },
        { "regions", Sec9ItemsOperation, {}, {},
          { Sec9FirstColumn, Sec9SecondColumn }, 2, Many, false },
        { "periods", Sec10ItemsOperation, {}, {},
          { Sec10FirstColumn }, 2, Many, false },
        { "categories", Sec13ItemsOperation, {}, {},
          { Sec13FirstColumn, Sec13SecondColumn }, 2, Many, false },
        { "site kinds", Sec15ItemsOperation, {}, {},
          { Sec15FirstColumn, Sec15SecondColumn }, 2, Many, false },
        { "contacts", Dropdown2ItemsOperation, {}, {},
          { Dropdown2FirstColumn, Dropdown2SecondColumn }, 24, Many, true },
        { "places of a region", Dropdown3ItemsOperation, Dropdown3ItemsParam, QStringLiteral("1"),
          { Dropdown3FirstColumn, Dropdown3SecondColumn }, 24, Many, true },
        { "places without a region", Dropdown3ItemsOperation, Dropdown3ItemsParam, NoCodeText,
          { Dropdown3FirstColumn, Dropdown3SecondColumn }, 0, 0, true },
        { "catalogue items", Dropdown4ItemsOperation, {}, {},
          { Dropdown4SecondColumn, Dropdown4FirstColumn }, 10000, Many, true },
        { "variants", Dropdown5ItemsOperation, {}, {},
          { Dropdown5TextColumn, Dropdown5KeyColumn }, 2, Many, true },
        { "default variant", Dropdown5DefaultOperation, Dropdown5DefaultParam,
          QStringLiteral("KET-WH-102"), { Dropdown5TextColumn }, 1, 1, true },
        { "item without a default variant", Dropdown5DefaultOperation, Dropdown5DefaultParam,
          QStringLiteral("KET-WH-101"), { Dropdown5TextColumn }, 0, 0, true },
        { "sites of a kind", DependentItemsOperation, DependentItemsParam, QStringLiteral("1"),
          { DependentFirstColumn, DependentSecondColumn }, 5, Many, true },
        { "kind without sites", DependentItemsOperation, DependentItemsParam, QStringLiteral("8"),
          { DependentFirstColumn, DependentSecondColumn }, 0, 0, true },
        { "units of a site", SubItemsOperation, SubItemsParam, QStringLiteral("S1-ALD"),
          { SubItemsSecondColumn, SubItemsFirstColumn }, 5, Many, true },
        { "units of an unknown site", SubItemsOperation, SubItemsParam, QStringLiteral("NO-SUCH"),
          { SubItemsSecondColumn, SubItemsFirstColumn }, 0, 0, true },
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty parameter name marks the operations that take none; those run through the
        // overload with an empty set.
        const ResultTable table =
            c.parameter.isEmpty() ? Run(c.operation) : Run(c.operation, c.parameter, c.value);
        for (const QString &column : c.columns) {
            // Checked before the rows, because the cases that expect 0 to 0 rows must still answer
            // with their columns.
            EXPECT_TRUE(table.HasColumn(column)) << column.toStdString();
        }
        EXPECT_GE(table.RowCount(), c.minRows);
        EXPECT_LE(table.RowCount(), c.maxRows);
        for (int row = 0; row < table.RowCount(); ++row) {
            for (const QString &column : c.columns) {
                const QString cell = table.Text(row, column);
                // Fatal, so that a broken catalogue stops at its first bad cell. The catalogue
                // items alone have at least 10000 rows, and each would add a message of its own.
                ASSERT_FALSE(cell.isEmpty()) << column.toStdString() << " of row " << row;
                if (c.typedByUsers) {
                    // A text that equals its own upper case has no lower-case letters; digits and
                    // hyphens pass unchanged, so "KET-WH-102" is fine. Anything else could not be
                    // matched by an entry that types in upper case.
                    ASSERT_EQ(cell, cell.toUpper()) << cell.toStdString();
                }
            }
        }
        // A code the form carries along names one item only.
        if (c.columns.size() > 1) {
            // The code is the last column of a case, which is why the column lists above put it
            // there. The set drops repeats, so 24 rows with 23 different codes fail; cases with a
            // single column carry no code and are skipped.
            EXPECT_EQ(Cells(table, c.columns.last()).size(), table.RowCount());
        }
    }
}

TEST_P(RecordFormOperationsTest, Catalogues_CodesTheFormReadsAsNumbersAreWholeNumbers)
{
    // The save and the charge check read these codes as whole numbers; 0 means "none".
    const std::pair<QString, QString> catalogues[] { { Sec9ItemsOperation, Sec9SecondColumn },
                                                     { Sec13ItemsOperation, Sec13SecondColumn },
                                                     { Sec15ItemsOperation, Sec15SecondColumn } };
    // These operations take no parameter, so one run returns the whole catalogue to check.
    for (const auto &[operation, column] : catalogues) {
        const ResultTable table = Run(operation);
        for (int row = 0; row < table.RowCount(); ++row) {
            bool ok = false;
            // Text that is no number gives 0 with ok set to false and fails both checks. A code of
            // "0" converts well but fails this one, because the form could not tell it from
            // "none".
            EXPECT_GT(table.Text(row, column).toInt(&ok), 0) << operation.toStdString();
            EXPECT_TRUE(ok) << operation.toStdString() << ": "
                            << table.Text(row, column).toStdString();
        }
    }
}

TEST_P(RecordFormOperationsTest, SiteKinds_HoldSomeOfTheFixedKindsAndOthers)
{
    // The kinds are compared by name, not by code, because FixedCodesA is searched for the texts
    // of the first column.
    const QSet<QString> kinds = Cells(Run(Sec15ItemsOperation), Sec15FirstColumn);
    qsizetype fixed = 0;
    for (const QString &kind : FixedCodesA) {
        fixed += kinds.contains(kind) ? 1 : 0;
    }
    // Together the two checks ask for a mixture: with 8 kinds of which 3 are fixed, 3 > 0 and 8 >
    // 3 both hold. If the catalogue held one sort alone, half of the form's rule for site kinds
    // could not be shown with demo data.
    EXPECT_GT(fixed, 0);
    EXPECT_GT(kinds.size(), fixed);
}

TEST_P(RecordFormOperationsTest, DemoData_EveryReferenceResolves)
{
    // Returns one row with a count per kind of broken reference, each column named after what it
    // counts. A missing default variant is allowed and therefore filtered out first. A counter is
    // behind when its last value is lower than the highest id in use, since the next number drawn
    // could then already be taken.
    const ResultTable orphans = Inspect(QStringLiteral(R"(
        SELECT
          (SELECT COUNT(*) FROM bo_site AS s WHERE NOT EXISTS
             (SELECT 1 FROM bo_site_kind AS k WHERE k.site_kind_code = s.site_kind_code))
            AS sites_of_unknown_kinds,
          (SELECT COUNT(*) FROM bo_site_unit AS u WHERE NOT EXISTS
             (SELECT 1 FROM bo_site AS s WHERE s.site_code = u.site_code))
            AS units_of_unknown_sites,
          (SELECT COUNT(*) FROM bo_region_place AS p WHERE NOT EXISTS
             (SELECT 1 FROM bo_region AS r WHERE r.region_code = p.region_code))
            AS places_of_unknown_regions,
          (SELECT COUNT(*) FROM bo_catalog_item AS i WHERE i.default_variant_code IS NOT NULL
             AND NOT EXISTS (SELECT 1 FROM bo_item_variant AS v
                             WHERE v.variant_code = i.default_variant_code))
            AS unknown_default_variants,
          (SELECT COUNT(*) FROM bo_record_history AS h WHERE NOT EXISTS
             (SELECT 1 FROM bo_record AS r WHERE r.record_id = h.record_id))
            AS history_of_unknown_records,
          (SELECT COUNT(*) FROM bo_record_change AS c WHERE NOT EXISTS
             (SELECT 1 FROM bo_record AS r WHERE r.record_id = c.record_id))
            AS changes_of_unknown_records,
          (SELECT COUNT(*) FROM bo_sub_entry AS e WHERE NOT EXISTS
             (SELECT 1 FROM bo_record AS r WHERE r.record_id = e.record_id))
            AS sub_entries_of_unknown_records,
          (SELECT COUNT(*) FROM bo_record AS r
           WHERE CAST(r.created_at AS TEXT) NOT LIKE '____-__-__ __:__:__%')
            AS records_without_a_creation_time,
          (SELECT COUNT(*) FROM bo_counter AS c
           WHERE (c.counter_name = 'record'
                  AND c.last_value < (SELECT MAX(record_id) FROM bo_record))
              OR (c.counter_name = 'record_history'
                  AND c.last_value < (SELECT MAX(entry_id) FROM bo_record_history))
              OR (c.counter_name = 'record_change'
                  AND c.last_value < (SELECT MAX(entry_id) FROM bo_record_change))
              OR (c.counter_name = 'sub_entry'
                  AND c.last_value < (SELECT MAX(entry_id) FROM bo_sub_entry)))
            AS counters_behind
    )"));
    ASSERT_EQ(orphans.RowCount(), 1);
    // Walks the columns by position and names the column on failure, so another count added to the
    // statement is checked without a change here.
    for (int column = 0; column < orphans.ColumnCount(); ++column) {
        EXPECT_EQ(orphans.Text(0, column), QStringLiteral("0"))
            << orphans.ColumnNames().at(column).toStdString();
    }
    // The statement above judges the counters it finds and would report 0 for one that is missing
    // altogether, so their number is checked separately.
    EXPECT_EQ(Inspect(QStringLiteral("SELECT counter_name FROM bo_counter")).RowCount(), 4);
}

TEST_P(RecordFormOperationsTest, DemoRecords_EveryCodeIsFoundWhereTheFormLooksForIt)
{
    const ResultTable records =
        Inspect(QStringLiteral("SELECT * FROM bo_record ORDER BY record_id"));
    ASSERT_GE(records.RowCount(), 4);

    // Catalogues that do not depend on the record are read once before the loop. Form types,
    // subjects, places, sites and units depend on values of the record and are fetched inside it.
    const QSet<QString> choices = Cells(Run(ChoiceItemsOperation), ChoiceSecondColumn);
    const QSet<QString> regions = Cells(Run(Sec9ItemsOperation), Sec9SecondColumn);
    const QSet<QString> periods = Cells(Run(Sec10ItemsOperation), Sec10FirstColumn);
    const QSet<QString> categories = Cells(Run(Sec13ItemsOperation), Sec13SecondColumn);
    const QSet<QString> siteKinds = Cells(Run(Sec15ItemsOperation), Sec15SecondColumn);
    const QSet<QString> contacts = Cells(Run(Dropdown2ItemsOperation), Dropdown2FirstColumn);
    // The item's code is in the first column and its text in the second, the other way round from
    // the regions and categories above.
    const QSet<QString> items = Cells(Run(Dropdown4ItemsOperation), Dropdown4FirstColumn);
    const QSet<QString> variants = Cells(Run(Dropdown5ItemsOperation), Dropdown5KeyColumn);

    // An empty cell is a value the record leaves unchosen.
    const auto expectIn = [&records](int row, const QString &column, const QSet<QString> &values) {
        const QString cell = records.Text(row, column);
        EXPECT_TRUE(cell.isEmpty() || values.contains(cell))
            << column.toStdString() << " " << cell.toStdString();
    };
    for (int row = 0; row < records.RowCount(); ++row) {
        const QString recordId = records.Text(row, QStringLiteral("record_id"));
        SCOPED_TRACE("record " + recordId.toStdString());
        // The record's own form code leads to the catalogue set, so its type and subject are
        // looked up in the catalogues that its form would offer, not in just any set.
        const ResultTable settings = Run(FormSettingsOperation, FormCodeParam,
                                         records.Text(row, QStringLiteral("form_code")));
        ASSERT_EQ(settings.RowCount(), 1);
        const QString set = settings.Text(0, SettingsCodeColumn);
        expectIn(row, QStringLiteral("form_type_name"),
                 Cells(Run(FormTypesOperation, SettingsCodeParam, set), FormTypeNameColumn));
        expectIn(row, QStringLiteral("subject_text"),
                 Cells(Run(Dropdown1ItemsOperation, SettingsCodeParam, set), Dropdown1TextColumn));
        expectIn(row, QStringLiteral("choice_code"), choices);
        expectIn(row, QStringLiteral("contact_name"), contacts);
        expectIn(row, QStringLiteral("region_code"), regions);
        // The places are asked for with the record's region, so a place that exists but belongs to
        // another region fails.
        expectIn(row, QStringLiteral("place_name"),
                 Cells(Run(Dropdown3ItemsOperation, Dropdown3ItemsParam,
                           records.Text(row, QStringLiteral("region_code"))),
                       Dropdown3FirstColumn));
        expectIn(row, QStringLiteral("period_name"), periods);
        expectIn(row, QStringLiteral("item_code"), items);
        expectIn(row, QStringLiteral("variant_code"), variants);
        expectIn(row, QStringLiteral("category_code"), categories);
        // The two site rows: a site of the row's kind, a unit of the row's site.
        for (const QString &side : { QStringLiteral("pickup"), QStringLiteral("dropoff") }) {
            // Builds the column names from the side, for example "pickup_site_kind_code" and
            // "pickup_site_code", so both site rows go through the same checks.
            const QString kindColumn = side + QStringLiteral("_site_kind_code");
            const QString siteColumn = side + QStringLiteral("_site_code");
            expectIn(row, kindColumn, siteKinds);
            // The chain narrows from kind to site to unit. Each step asks with the record's own
            // value from the step before, which catches a site stored under the wrong kind even
            // though its code exists.
            expectIn(row, siteColumn,
                     Cells(Run(DependentItemsOperation, DependentItemsParam,
                               records.Text(row, kindColumn)),
                           DependentSecondColumn));
            expectIn(row, side + QStringLiteral("_unit_code"),
                     Cells(Run(SubItemsOperation, SubItemsParam, records.Text(row, siteColumn)),
                           SubItemsFirstColumn));
        }
        const QString year = records.Text(row, QStringLiteral("record_year"));
        bool yearOk = false;
        // The number itself is not needed; the call is made for yearOk. Text such as "20x6" sets
        // it to false, while an empty year is accepted below.
        year.toInt(&yearOk);
        EXPECT_TRUE(year.isEmpty() || yearOk) << year.toStdString();

        // The last status in the history is the record's own.
        const ResultTable history = History(HistoryAOperation, recordId.toInt());
        // Fatal, because the next check reads the row at RowCount() - 1, which would be row -1 for
        // an empty history.
        ASSERT_GT(history.RowCount(), 0);
        // The history runs from oldest to newest, so its last row has to agree with the status
        // stored in the record.
        EXPECT_EQ(history.Text(history.RowCount() - 1, QStringLiteral("Status")),
                  records.Text(row, QStringLiteral("status")));
    }
}

// Tests written with TEST_P do not run until their suite is instantiated with parameters, so this
// line has to stay for the tests above to take part at all.
BACKOFFICE_ENGINE_TEST_SUITE(RecordFormOperationsTest);

} // namespace
