/*
 * Feeds values to the record form's FillDropdownField and FillPickerField and checks which text or
 * item they leave behind. Two tests walk through tables of cases: each case resets its control,
 * fills it by object name and compares the result, with the case's name in the trace. The fixture
 * opens one page per test, and UseSources gives the dropdowns a small catalogue made for awkward
 * matches. The filling tests end by checking that no dialog has appeared, since a value without a
 * match is no error.
 */
#include "platform/application.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "support/backoffice_fixture.h"
#include "support/platform_dialogs.h"
#include "support/record_form_fixture.h"
#include "support/wait.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

namespace T = RecordFormTexts;
using namespace testing_support;

// The replacement character, as a text that lost a letter on the way carries it.
const QString Lost(QChar(0xFFFD));

class FieldFillingTest : public RecordFormTest
{
protected:
    void SetUp() override
    {
        RecordFormTest::SetUp();
        // A skip in the base class returns only from the base's SetUp, so it has to be asked for
        // here before a page is opened.
        if (IsSkipped()) {
            return;
        }
        page = Open(T::FormCodeA1);
    }

    // The dropdowns' sources for the cases: a phrase that contains a word of its own, an
    // accented name, texts that look like patterns.
    void UseSources()
    {
        // Each picker is set before the list that belongs to it is written, so the items below
        // stand whatever a change of selection does to the lists.
        page->Sec15Picker->SetSelectedIndex(1);
        page->L_Dd6Items = QList<DependentListItem> {
            { QStringLiteral("NORTHERN"), QStringLiteral("N1") },
            { QStringLiteral("NORTHERN LIGHTS DEPOT"), QStringLiteral("N2") },
            { QStringLiteral("SAINT ÉTIENNE DEPOT"), QStringLiteral("S1") },
        };
        page->Sec9Picker->SetSelectedIndex(1);
        page->L_Dd3Items = QList<DependentListItemB> {
            { QStringLiteral("X(Y[ PLACE"), QStringLiteral("P1") },
        };
        page->L_Dd7Items = QList<SubListItem> {
            { QStringLiteral("NORTH GATEHOUSE"), QStringLiteral("U1") },
        };
    }

    RecordFormPage *page = nullptr;
};

TEST_P(FieldFillingTest, DropdownValuesMatchTheCatalogue)
{
    struct Case
    {
        const char *name;
        QString key;
        QString value;
        QString expected;
    };
    // NORTHERN alone equals the first item, but the longer NORTHERN LIGHTS fits only the second,
    // and the longer phrase has to win. Read as a regular expression, six dots would match any six
    // characters and X(Y[ would be malformed, so both show that values are compared as plain text.
    const Case cases[] {
        { "a phrase of two words replaces its first word's match", u"Dropdown6Entry"_qs,
          u"NORTHERN LIGHTS TODAY"_qs, u"NORTHERN LIGHTS DEPOT"_qs },
        { "a lost letter matches the accented one", u"Dropdown6Entry"_qs, Lost + u"TIENNE"_qs,
          u"SAINT ÉTIENNE DEPOT"_qs },
        { "dots are no wildcard", u"Dropdown6Entry"_qs, u"......"_qs, u"......"_qs },
        { "a pattern-like value matches as text", u"Dropdown3Entry"_qs, u"X(Y["_qs,
          u"X(Y[ PLACE"_qs },
        { "no unit word of six letters keeps the value untrimmed", u"Dropdown7Entry"_qs,
          u" GATE "_qs, u" GATE "_qs },
        { "a unit matched by its last word", u"Dropdown7Entry"_qs, u"THE GATEHOUSE"_qs,
          u"NORTH GATEHOUSE"_qs },
        { "any other entry takes the trimmed value", u"Sec9Entry"_qs, u"  12 HIGH ST "_qs,
          u"12 HIGH ST"_qs },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that a fill cannot change what the next case matches
        // against.
        UseSources();
        auto *entry = page->findChild<platform::Entry *>(c.key);
        ASSERT_NE(entry, nullptr);
        // The plain fallback writes only into an empty entry, so text left by the previous case
        // would block it.
        entry->clear();
        page->FillDropdownField(c.key, c.value);
        EXPECT_EQ(entry->text(), c.expected);
    }
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

TEST_P(FieldFillingTest, FallbackWritesOnlyEmptyEntries_AndUnknownKeysChangeNothing)
{
    page->Sec9Entry->setText(QStringLiteral("KEPT"));
    // No catalogue item is looked for under this key; the value would be written as it is, but the
    // entry already has a text.
    page->FillDropdownField(QStringLiteral("Sec9Entry"), QStringLiteral("NEW"));
    EXPECT_EQ(page->Sec9Entry->text(), QStringLiteral("KEPT"));

    // No region chosen: the place takes the value as it is, trimmed.
    page->Sec9Picker->SetSelectedIndex(-1);
    page->Dropdown3Entry->clear();
    page->FillDropdownField(QStringLiteral("Dropdown3Entry"), QStringLiteral(" SOMEWHERE "));
    EXPECT_EQ(page->Dropdown3Entry->text(), QStringLiteral("SOMEWHERE"));

    // With no site kind to match against, the marked piece of a site value goes into the
    // site entry.
    RecordFormPage bare;
    // The expected text is what stands between the first comma and the bracket, without the spaces
    // around it. This page is built but not opened.
    bare.FillDropdownField(QStringLiteral("Dropdown6Entry"),
                           QStringLiteral("A, OAK YARD [UNIT , C"));
    EXPECT_EQ(bare.Dropdown6Entry->text(), QStringLiteral("OAK YARD"));

    page->FillDropdownField(QStringLiteral("NoSuchControl"), QStringLiteral("VALUE"));
    page->FillPickerField(QStringLiteral("NoSuchControl"), QStringLiteral("January"));
    // This key does exist but names an entry, not a picker, so the picker fill has to leave it
    // alone.
    page->FillPickerField(QStringLiteral("Sec9Entry"), QStringLiteral("January"));
    EXPECT_EQ(page->Sec9Entry->text(), QStringLiteral("KEPT"));
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

TEST_P(FieldFillingTest, PickerValuesSelectTheirItems)
{
    struct Case
    {
        const char *name;
        platform::Picker *picker;
        QString value;
        QString expected;
    };
    // Marc, with four letters, selects an item while Jan, with three, is ignored, so the minimum
    // for Sec10Picker2 is four. HOUSE lies inside WAREHOUSE but does not start it, so it matches
    // or fails depending on the marker in front of the value.
    const Case cases[] {
        { "the last of two matches in the value wins", page->Sec10Picker2, u"January February"_qs,
          u"February"_qs },
        { "a word by the start of its item", page->Sec10Picker2, u"Marc"_qs, u"March"_qs },
        { "words shorter than the picker's minimum are ignored",
          page->Sec10Picker2,
          u"Jan"_qs,
          {} },
        { "site kinds match inside the text", page->Sec15Picker, u"HOUSE"_qs, u"WAREHOUSE"_qs },
        { "the marker makes site kinds match by their start",
          page->Sec15Picker,
          T::PickerPrefixMarker + u" HOUSE"_qs,
          {} },
        { "the marker with its exception matches inside again", page->Sec15Picker,
          T::PickerPrefixException + u" HOUSE"_qs, u"WAREHOUSE"_qs },
        { "no match leaves the picker alone", page->Sec9Picker, u"Nowhere"_qs, {} },
        { "a pattern-like value is no pattern", page->Sec9Picker, u"(No["_qs, {} },
    };
    // An empty expectation: the picker keeps its selection (a site kind picker falls back to
    // its placeholder when nothing is chosen).
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.picker->SetSelectedIndex(-1);
        // Read back instead of assumed to be -1, because a picker may answer the reset with a
        // selection of its own.
        const int before = c.picker->SelectedIndex();
        // The picker is addressed by its object name, as the form's callers do it by key, so the
        // name has to be unique on the page.
        page->FillPickerField(c.picker->objectName(), c.value);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(c.picker->SelectedIndex(), before);
        } else {
            EXPECT_EQ(c.picker->currentText(), c.expected);
        }
    }
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

TEST_P(FieldFillingTest, LiveDataFieldsNameTheFormsControls)
{
    const QStringList &fields = RecordFormPage::LiveDataFields();
    // Fatal on failure, because the loop below reads 24 places.
    ASSERT_EQ(fields.size(), 24);
    // Field numbers count from 1 and list positions from 0: field 6 is fields.at(5).
    const QList<int> pickers { 2, 5, 7, 8, 11, 16, 24 };
    for (int number = 1; number <= 24; ++number) {
        SCOPED_TRACE("F" + std::to_string(number));
        QWidget *control = page->findChild<QWidget *>(fields.at(number - 1));
        ASSERT_NE(control, nullptr);
        // Checks both directions: the numbers listed must be pickers, and the others must not be.
        EXPECT_EQ(qobject_cast<platform::Picker *>(control) != nullptr, pickers.contains(number));
    }
    EXPECT_EQ(fields.at(5), QStringLiteral("Dropdown3Entry"));
    EXPECT_EQ(page->RefreshSwitch()->objectName(), QStringLiteral("Sec6Switch1"));
    EXPECT_EQ(page->ImportSwitch()->objectName(), QStringLiteral("Sec18Switch2"));
}

BACKOFFICE_ENGINE_TEST_SUITE(FieldFillingTest);

} // namespace
