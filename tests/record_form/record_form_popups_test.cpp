// The record form's four popups on the real form and back office of both engines: the settings
// picture's double tap and font-size prompt, the settings popup, the query popup, the ranked
// items from the position service, and the quick entry.
#include "app/app_style_resources.h"
#include "brenlow/back_office_call.h"
#include "brenlow/back_office_request.h"
#include "home/home_texts.h"
#include "peers/demo_service_replies.h"
#include "peers/soap_peer.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/popup_card_view.h"
#include "platform/popup_host_page.h"
#include "platform/preferences.h"
#include "platform/rounded_border.h"
#include "platform/window.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_popups.h"
#include "record_form/record_form_texts.h"
#include "session/session_texts.h"
#include "support/backoffice_fixture.h"
#include "support/contrast.h"
#include "support/files.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/record_form_fixture.h"
#include "support/scoped_globals.h"
#include "support/wait.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

// Drives the record form's settings, query, ranked items and quick entry popups with mouse clicks
// and key presses, then checks what the popup shows, what the back office's tables hold and what
// is left on the form's modal stack. This small class hands out the page's popup coroutines, so
// that a test can open a popup without its button or taps. The fixtures build on one base that
// finds popups by object name; one adds sending a query, another a local peer that plays the
// position service. Popups and alerts appear some time after the action, so tests wait for them
// and check for null before using them. The fixtures are instantiated for the back office engines
// at the end.
class RecordFormPageTestAccess
{
public:
    // Hands the coroutine back unawaited. Tests pass it to Start and go on in their own body while
    // the popup is open.
    static QCoro::Task<> OpenSettingsPopup(RecordFormPage *page)
    {
        return page->OpenSettingsPopupAsync();
    }
    static QCoro::Task<> ShowQueryPopup(RecordFormPage *page) { return page->ShowQueryPopup(); }
    static QCoro::Task<> ShowExternalItemsPopup(RecordFormPage *page)
    {
        return page->ShowExternalItemsPopup();
    }
    static QCoro::Task<> ShowQuickEntryPopup(RecordFormPage *page)
    {
        return page->ShowQuickEntryPopup();
    }
};

namespace {

using namespace Qt::StringLiterals;
namespace T = RecordFormTexts;
namespace P = RecordFormPopups;
using namespace testing_support;
using Access = RecordFormPageTestAccess;

// Base of all popup fixtures here. The helpers take the page as an argument and keep no state of
// their own, so a test may close a popup and look for the next one with the same calls.
class RecordPopupsTest : public RecordFormTest
{
protected:
    // The popup of that name on the form's modal stack, or null.
    static platform::PopupHostPage *Popup(RecordFormPage *page, const QString &name)
    {
        // The first page of that name ends the search. If that page is not a popup host the cast
        // gives null, and later pages are not tried.
        for (platform::Page *shown : page->Navigation().ModalStack()) {
            if (shown->objectName() == name) {
                return qobject_cast<platform::PopupHostPage *>(shown);
            }
        }
        return nullptr;
    }

    // A page can be on the modal stack before it is shown, so the wait asks for visibility as
    // well. `found` is assigned anew on each poll; null means that no popup of that name was there
    // at the last look, and callers assert on it before they go on.
    static platform::PopupHostPage *WaitForPopup(RecordFormPage *page, const QString &name)
    {
        platform::PopupHostPage *found = nullptr;
        WaitUntil([&] { return (found = Popup(page, name)) != nullptr && found->isVisible(); });
        return found;
    }

    // A missing part fails the test under its own name but does not stop it: ASSERT_NE needs a
    // function that returns void, and this one returns the pointer. A null popup takes the same
    // path and yields null.
    template<class Widget> static Widget *Part(QWidget *popup, const QString &name)
    {
        Widget *found = popup ? popup->findChild<Widget *>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Runs the SQL through the back office as an operation named test_inspect, registered anew on
    // each call. That makes it usable inside a WaitUntil loop, where the save-question test polls
    // a table with it until the row has arrived.
    brenlow::ResultTable Query(const QString &sql)
    {
        BackOffice().AddOperation(QStringLiteral("test_inspect"), sql);
        return brenlow::Run(QStringLiteral("test_inspect"));
    }

    // Taps the settings picture twice inside its window and returns the prompt that opens.
    static QDialog *DoubleTapSettings(RecordFormPage *page)
    {
        // The second click must come before SettingsTapCount falls back to 0, so nothing slow
        // belongs between the two. Callers hold a TimeScaleGuard of 1.0, which keeps the window at
        // its full length.
        QTest::mouseClick(page->SettingsImage, Qt::LeftButton);
        QTest::mouseClick(page->SettingsImage, Qt::LeftButton);
        return WaitForPrompt();
    }
};

// --- Settings picture and font size
// ---------------------------------------------------------------

TEST_P(RecordPopupsTest, SettingsTaps_OneDoesNothing_TwoOpenThePrompt_AThirdLaterStartsAgain)
{
    // The window as people have it, so that two taps in a row fall inside it.
    const TimeScaleGuard realTime(1.0);
    // The count is followed through the whole test: 1 after a tap, 0 when the window ends, 1
    // again, and 0 once the prompt is open.
    RecordFormPage *page = Open(T::FormCodeA1);
    QTest::mouseClick(page->SettingsImage, Qt::LeftButton);
    EXPECT_EQ(page->SettingsTapCount, 1);
    // Watching for 100 ms stays well inside the 800 ms window, so this shows that a single tap
    // opens nothing, not that its window has already run out.
    EXPECT_TRUE(StaysFalse([] { return VisiblePrompt() != nullptr; }, 100));
    // The window ends (800 ms): the next tap is a first tap again.
    ASSERT_TRUE(WaitUntil([page] { return page->SettingsTapCount == 0; }));
    // If the earlier tap were still remembered, this one would complete the pair and the prompt
    // would open here.
    QTest::mouseClick(page->SettingsImage, Qt::LeftButton);
    EXPECT_EQ(page->SettingsTapCount, 1);
    EXPECT_EQ(VisiblePrompt(), nullptr);

    // The third tap of the test but the second of this window, so this is the one that opens the
    // prompt.
    QTest::mouseClick(page->SettingsImage, Qt::LeftButton);
    QDialog *prompt = WaitForPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(DialogTitle(prompt), T::NoticeAlertTitle);
    EXPECT_EQ(DialogMessage(prompt), T::FontSizePromptMessage);
    EXPECT_EQ(DialogButtons(prompt),
              QStringList({ T::FontSizePromptCancel, SessionTexts::AlertOkText }));
    // The prompt starts out with 4. Sending that text back unchanged is not accepted as a size:
    // the table in FontSizeAnswerTest expects the range message for it.
    EXPECT_EQ(prompt->findChild<QLineEdit *>()->text(), QStringLiteral("4"));
    EXPECT_EQ(page->SettingsTapCount, 0);
    ASSERT_TRUE(TypeIntoPrompt(prompt, QStringLiteral("12")));
    ASSERT_TRUE(ClickDialogButton(prompt, SessionTexts::AlertOkText));

    // Stored and applied to the form's fields.
    ASSERT_TRUE(WaitUntil(
        [] { return platform::Preferences::Get(T::FormFontSizePreference, 0.0) == 12.0; }));
    const QFont font = page->Sec9Entry->font();
    // A QFont is sized in points or in pixels and returns -1 for the unit that was not used, so
    // both have to be asked.
    EXPECT_TRUE(font.pointSizeF() == 12 || font.pixelSize() == 12) << font.toString().toStdString();
}

TEST_P(RecordPopupsTest, SettingsPicture_IsReachedWithTheKeyboardToo)
{
    const TimeScaleGuard realTime(1.0);
    RecordFormPage *page = Open(T::FormCodeA1);
    // Without tab focus the picture could still be clicked, but a person with only a keyboard
    // would not get to it.
    EXPECT_TRUE(page->SettingsImage->focusPolicy() & Qt::TabFocus);
    page->SettingsImage->setFocus();
    // Space and Return count as one tap each, and two different keys inside one window make up a
    // double tap just as two clicks do.
    QTest::keyClick(page->SettingsImage, Qt::Key_Space);
    QTest::keyClick(page->SettingsImage, Qt::Key_Return);
    QDialog *prompt = WaitForPrompt();
    ASSERT_NE(prompt, nullptr);
    // Cancelling the font prompt does not end the flow: the question about saving the settings
    // follows, and has to be answered too before the test is done.
    ClickDialogButton(prompt, T::FontSizePromptCancel);
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, T::SaveSettingsAccept);
}

// One round of the test below: the answer given to the font-size prompt and which of the three
// reactions must follow.
struct FontAnswer
{
    const char *name;
    QString answer; // a null text cancels the prompt
    // Stored writes the preference, RangeMessage tells the answer back in an alert, and
    // SaveQuestion goes on to ask about saving the settings. The last two must leave preference
    // and font alone.
    enum class Then { Stored, RangeMessage, SaveQuestion } then;
};

// Adds nothing to its base. It exists as a suite name of its own, with its own instantiation at
// the end.
class FontSizeAnswerTest : public RecordPopupsTest
{
};

TEST_P(FontSizeAnswerTest, EachAnswerStoresOrSaysOrAsks)
{
    const TimeScaleGuard realTime(1.0);
    RecordFormPage *page = Open(T::FormCodeA1);
    // What gives no positive number (0, -3, abc or a cancelled prompt) leads to the save question.
    // A positive number outside the range (4, 49, 1e9) gets the range message, and 12 lies inside
    // it. One form serves all the rounds, so each has to leave the form ready for the next.
    const FontAnswer cases[] {
        { "twelve", u"12"_qs, FontAnswer::Then::Stored },
        { "zero", u"0"_qs, FontAnswer::Then::SaveQuestion },
        { "letters", u"abc"_qs, FontAnswer::Then::SaveQuestion },
        { "below_zero", u"-3"_qs, FontAnswer::Then::SaveQuestion },
        { "cancelled", QString(), FontAnswer::Then::SaveQuestion },
        { "huge", u"1e9"_qs, FontAnswer::Then::RangeMessage },
        { "the_default_itself", u"4"_qs, FontAnswer::Then::RangeMessage },
        { "above_the_range", u"49"_qs, FontAnswer::Then::RangeMessage },
    };
    for (const FontAnswer &c : cases) {
        SCOPED_TRACE(c.name);
        // The first round stores 12. Left in place, it would fail the ContainsKey check of the
        // rounds that must store nothing.
        platform::Preferences::Remove(T::FormFontSizePreference);
        // Read in each round and not once before the loop, because the stored size changes this
        // field's font on the same open form.
        const QFont before = page->Sec9Entry->font();
        QDialog *prompt = DoubleTapSettings(page);
        ASSERT_NE(prompt, nullptr);
        // isNull and not isEmpty: a null text stands for pressing cancel, while an empty but
        // non-null one would be typed and confirmed.
        if (c.answer.isNull()) {
            ClickDialogButton(prompt, T::FontSizePromptCancel);
        } else {
            TypeIntoPrompt(prompt, c.answer);
            ClickDialogButton(prompt, SessionTexts::AlertOkText);
        }
        if (c.then == FontAnswer::Then::Stored) {
            ASSERT_TRUE(WaitUntil(
                [] { return platform::Preferences::Get(T::FormFontSizePreference, 0.0) == 12.0; }));
        } else {
            QDialog *next = WaitForAlert();
            ASSERT_NE(next, nullptr);
            if (c.then == FontAnswer::Then::RangeMessage) {
                // The message repeats the answer as it was typed, so 1e9 appears as 1e9 and not as
                // a number written out.
                EXPECT_EQ(DialogMessage(next), T::FontSizeRangeMessage.arg(c.answer));
                ClickDialogButton(next, SessionTexts::AlertOkText);
            } else {
                EXPECT_EQ(DialogTitle(next), T::ConfirmTitle);
                EXPECT_EQ(DialogMessage(next), T::SaveSettingsMessage);
                EXPECT_EQ(DialogButtons(next),
                          QStringList({ T::SaveSettingsCancel, T::SaveSettingsAccept }));
                // Accepting sends the clipboard's text, as the next test shows, so whatever an
                // earlier step left there is removed first. Declining is no way out here, since it
                // opens the settings popup over the picture that the next round has to tap.
                QGuiApplication::clipboard()->clear();
                ClickDialogButton(next, T::SaveSettingsAccept);
            }
            // The preference and the font are read only after the dialogs have gone, so that the
            // checks see what the finished flow left behind.
            ASSERT_TRUE(WaitUntil([] { return VisibleDialogs().isEmpty(); }));
            EXPECT_FALSE(platform::Preferences::ContainsKey(T::FormFontSizePreference));
            EXPECT_EQ(page->Sec9Entry->font(), before);
        }
        // The next case starts with a first tap.
        ASSERT_TRUE(WaitUntil([page] { return page->SettingsTapCount == 0; }));
    }
}

TEST_P(RecordPopupsTest, SaveQuestion_AcceptedSendsTheClipboard_DeclinedOpensThePopup)
{
    const TimeScaleGuard realTime(1.0);
    RecordFormPage *page = Open(T::FormCodeA1);
    // The text that accepting the question must send. It is set before the taps, so it is in place
    // whenever the form reads the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("Sec9Entry=WIDE"));
    QDialog *prompt = DoubleTapSettings(page);
    ASSERT_NE(prompt, nullptr);
    // 0 is one way to the save question; the second half of this test gets there by cancelling the
    // prompt instead.
    TypeIntoPrompt(prompt, QStringLiteral("0"));
    ClickDialogButton(prompt, SessionTexts::AlertOkText);
    QDialog *question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, T::SaveSettingsAccept);
    // The upload goes on after the click returns, so the table is polled until it holds exactly
    // one row.
    ASSERT_TRUE(WaitUntil([this] {
        return Query(u"SELECT setting FROM bo_form_setting_upload"_qs).RowCount() == 1;
    }));
    // Accepting ends the flow with the upload. The settings popup belongs to the other answer.
    EXPECT_EQ(Popup(page, P::SettingsPopupName), nullptr);

    // A tap still counted from the first half would turn the next click into the second of a pair.
    ASSERT_TRUE(WaitUntil([page] { return page->SettingsTapCount == 0; }));
    // Tags and a line break show whether the editor takes the clipboard as plain text: read as
    // HTML, the tags would vanish and the two lines would run together.
    QGuiApplication::clipboard()->setText(QStringLiteral("<b>not bold</b>\nsecond line"));
    prompt = DoubleTapSettings(page);
    ASSERT_NE(prompt, nullptr);
    ClickDialogButton(prompt, T::FontSizePromptCancel);
    question = WaitForAlert();
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, T::SaveSettingsCancel);
    platform::PopupHostPage *popup = WaitForPopup(page, P::SettingsPopupName);
    ASSERT_NE(popup, nullptr);

    // As the table of popups gives it.
    EXPECT_EQ(popup->BackgroundColor(), QColor(0, 0, 0, 150));
    // The popup has two layers: the host page, whose translucent colour dims the form, and the
    // card on top of it, with a border that has a size and colour of its own.
    auto *card = popup->findChild<platform::PopupCardView *>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CardBorder->size(), QSize(900, 500));
    EXPECT_EQ(card->CardBorder->BackgroundColor(), QColor(Qt::white));
    auto *close = Part<QLabel>(popup, P::SettingsCloseName);
    EXPECT_EQ(close->text(), HomeTexts::TabCloseGlyph);
    auto *picker = Part<platform::Picker>(popup, P::FieldPickerName);
    // 22 counts the choice text at index 0, which leaves 21 fields. The check is an ASSERT because
    // the steps after it read the entries by position.
    ASSERT_EQ(picker->count(), 22);
    EXPECT_EQ(picker->SelectedIndex(), 0);
    EXPECT_EQ(picker->itemText(0), T::FieldChoiceText);
    QStringList names;
    // Behind the text it shows, an entry carries the name of the control it stands for, and that
    // name is what the loop below looks up on the form.
    for (const GeneratedListItem &item : picker->ItemsAs<GeneratedListItem>()) {
        names.append(item.ControlName);
    }
    EXPECT_TRUE(names.contains(T::ExtraFieldName));
    // mid(1) drops the choice text's entry, which stands for no control. The other names must
    // belong to widgets on the form, apart from ExtraFieldName, which is let through without one.
    // Renaming a control on the form without its entry in the list fails here, with the name
    // printed.
    for (const QString &name : names.mid(1)) {
        EXPECT_TRUE(name == T::ExtraFieldName || page->findChild<QWidget *>(name))
            << name.toStdString();
    }
    // The clipboard's text, as text.
    EXPECT_EQ(Part<QPlainTextEdit>(popup, P::ClipboardEditorName)->toPlainText(),
              QStringLiteral("<b>not bold</b>\nsecond line"));
    EXPECT_EQ(Part<QLabel>(popup, P::FieldHelpLabelName)->text(), T::FieldSettingsHelpText);

    // A tap on the close label closes it.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([page] { return page->Navigation().ModalStack().isEmpty(); }));
}

// --- Settings popup
// -------------------------------------------------------------------------------

TEST_P(RecordPopupsTest, FieldSetting_MarksWhatIsMissing_SendsOnlyAWholeOneAndThenEmpties)
{
    // `sent` is called again at each check and gives the number of calls so far: 0 after the
    // refused attempts, 1 after the first whole setting and 2 after the second.
    const auto sent = BackOffice().CountCalls(T::FieldSettingOperation);
    RecordFormPage *page = Open(T::FormCodeA1);
    // Opening the popup directly skips the two taps, the prompt and the save question, so this
    // test depends on no tap window.
    auto open = Start(Access::OpenSettingsPopup(page));
    platform::PopupHostPage *popup = WaitForPopup(page, P::SettingsPopupName);
    ASSERT_NE(popup, nullptr);
    auto *picker = Part<platform::Picker>(popup, P::FieldPickerName);
    auto *value = Part<QLineEdit>(popup, P::FieldValueEntryName);
    auto *extra = Part<QLineEdit>(popup, P::FieldExtraEntryName);
    auto *save = Part<QPushButton>(popup, P::FieldSaveButtonName);
    auto *status = Part<QLabel>(popup, P::FieldStatusLabelName);
    // A marked part is recognised by the word red in its own style sheet, so the theme's palette
    // plays no part in the answer.
    const auto red = [](const QWidget *widget) {
        return widget->styleSheet().contains(u"red"_qs);
    };

    // The first entry of the list chooses nothing: red, and nothing goes.
    value->setText(QStringLiteral("Summer catalogue"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(red(picker));
    // The value is filled in and must stay unmarked: the mark goes to the part that is missing and
    // not to the whole row.
    EXPECT_FALSE(red(value));
    // A field without a value.
    picker->SetSelectedIndex(picker->findText(QStringLiteral("Print title")));
    value->clear();
    QTest::mouseClick(save, Qt::LeftButton);
    // The marks are worked out again at each tap. The picker loses its red now that a field is
    // chosen, and the emptied value gets it.
    EXPECT_FALSE(red(picker));
    EXPECT_TRUE(red(value));
    // A value far longer than a setting holds: said, and kept.
    value->setText(QString(10000, u'x'));
    QTest::mouseClick(save, Qt::LeftButton);
    // The status names the length that was typed, 10000, so that the person can see how far over
    // the limit the text is.
    EXPECT_TRUE(status->text().contains(u"10000"_qs)) << status->text().toStdString();
    // Checked because an entry that cuts its text would send a shortened setting without a word;
    // the full text has to stay for correcting.
    EXPECT_EQ(value->text().size(), 10000);
    // Three taps so far, for a missing field, a missing value and an overlong one, and none of
    // them has reached the back office.
    EXPECT_EQ(sent(), 0);

    // A whole setting is sent, and the row starts over.
    value->setText(QStringLiteral("Summer catalogue"));
    extra->setText(QStringLiteral("page 2"));
    QTest::mouseClick(save, Qt::LeftButton);
    // The value going empty is the sign that the send has finished. The picker, the extra text and
    // the count are read after it without a wait of their own.
    ASSERT_TRUE(WaitUntil([&] { return value->text().isEmpty(); }));
    EXPECT_EQ(picker->SelectedIndex(), 0);
    EXPECT_TRUE(extra->text().isEmpty());
    EXPECT_EQ(sent(), 1);
    // The same field again replaces its value.
    picker->SetSelectedIndex(picker->findText(QStringLiteral("Print title")));
    value->setText(QStringLiteral("Winter catalogue"));
    QTest::mouseClick(save, Qt::LeftButton);
    // The call is counted while its answer may still be on the way, so the wait also asks for the
    // emptied value before the table is read.
    ASSERT_TRUE(WaitUntil([&] { return sent() == 2 && value->text().isEmpty(); }));
    const brenlow::ResultTable rows =
        Query(u"SELECT field_name, field_value, field_extra FROM bo_field_setting"_qs);
    // Two settings were sent and one row is left, so the second one replaced the first.
    ASSERT_EQ(rows.RowCount(), 1);
    // The picker showed "Print title", but what is stored is the control name behind that entry.
    EXPECT_EQ(rows.Text(0, 0), T::ExtraFieldName);
    EXPECT_EQ(rows.Text(0, 1), QStringLiteral("Winter catalogue"));
    // The first send carried "page 2". The row started over with an empty extra text, so the
    // second send replaced that part as well and did not keep the old one.
    EXPECT_EQ(rows.Text(0, 2), QString());
    EXPECT_TRUE(VisibleDialogs().isEmpty());
}

TEST_P(RecordPopupsTest, FieldSetting_ARefusalIsSaid_ThePopupAndTheTextsStay)
{
    // The operation is given SQL on a table that does not exist, so the back office itself refuses
    // the call although the setting is complete.
    BackOffice().AddOperation(T::FieldSettingOperation, u"SELECT no_column FROM no_table"_qs);
    RecordFormPage *page = Open(T::FormCodeA1);
    auto open = Start(Access::OpenSettingsPopup(page));
    platform::PopupHostPage *popup = WaitForPopup(page, P::SettingsPopupName);
    ASSERT_NE(popup, nullptr);
    auto *picker = Part<platform::Picker>(popup, P::FieldPickerName);
    auto *value = Part<QLineEdit>(popup, P::FieldValueEntryName);
    // Index 2 is one of the real fields. Index 0 would be stopped by the popup's own check, and
    // the back office would not be asked.
    picker->SetSelectedIndex(2);
    value->setText(QStringLiteral("kept"));
    QTest::mouseClick(Part<QPushButton>(popup, P::FieldSaveButtonName), Qt::LeftButton);
    QDialog *alert = WaitForAlert();
    ASSERT_NE(alert, nullptr);
    // The alert has to name the operation that failed, so that the message can be traced to it.
    EXPECT_TRUE(DialogMessage(alert).contains(T::FieldSettingOperation))
        << DialogMessage(alert).toStdString();
    ClickDialogButton(alert, DialogButtons(alert).value(0));
    // Comparing the pointers shows that this is the same popup still open, and not one closed and
    // opened again with its texts filled in anew.
    EXPECT_EQ(Popup(page, P::SettingsPopupName), popup);
    EXPECT_EQ(value->text(), QStringLiteral("kept"));
    EXPECT_EQ(picker->SelectedIndex(), 2);
}

TEST_P(RecordPopupsTest, ReplacePair_SaysWhatIsWrong_OrSendsTheStarsAsPercents)
{
    const auto sent = BackOffice().CountCalls(T::ReplaceTextOperation);
    RecordFormPage *page = Open(T::FormCodeA1);
    auto open = Start(Access::OpenSettingsPopup(page));
    platform::PopupHostPage *popup = WaitForPopup(page, P::SettingsPopupName);
    ASSERT_NE(popup, nullptr);
    auto *from = Part<QPlainTextEdit>(popup, P::ReplaceFromEditorName);
    auto *to = Part<QPlainTextEdit>(popup, P::ReplaceToEditorName);
    auto *replace = Part<QPushButton>(popup, P::ReplaceButtonName);
    auto *status = Part<QLabel>(popup, P::FieldStatusLabelName);
    struct Case
    {
        const char *name;
        QString from;
        QString to;
        QString says;
    };
    // 1024 * 1024 is 1,048,576 characters. The expected message is built with that actual length
    // first and ReplaceTextMaxLength second.
    const QString megabyte(1024 * 1024, u'a');
    for (const Case &c :
         { Case { "both_empty", {}, {}, T::ReplaceMissingMessage },
           Case { "second_empty", u"OLD"_qs, {}, T::ReplaceMissingMessage },
           Case { "first_empty", {}, u"NEW"_qs, T::ReplaceMissingMessage },
           Case { "the_same", u"SAME*"_qs, u"SAME*"_qs, T::ReplaceSameMessage },
           Case { "a_megabyte", megabyte, u"NEW"_qs,
                  T::ReplaceTooLongMessage.arg(megabyte.size()).arg(T::ReplaceTextMaxLength) } }) {
        SCOPED_TRACE(c.name);
        from->setPlainText(c.from);
        to->setPlainText(c.to);
        QTest::mouseClick(replace, Qt::LeftButton);
        // Read straight after the click without a wait: these refusals are decided in the popup,
        // before any call to the back office.
        EXPECT_EQ(status->text(), c.says);
    }
    EXPECT_EQ(sent(), 0);

    // One star in the middle of each text: SPRING*SALE must arrive as SPRING%SALE with the letters
    // around it unchanged, and the new text is converted in the same way as the old one.
    from->setPlainText(QStringLiteral("SPRING*SALE"));
    to->setPlainText(QStringLiteral("SUMMER*SALE"));
    QTest::mouseClick(replace, Qt::LeftButton);
    // The sent message marks the end of the call, so the table can be read once and needs no
    // polling.
    ASSERT_TRUE(WaitUntil([&] { return status->text() == T::ReplaceSentMessage; }));
    const brenlow::ResultTable rows =
        Query(u"SELECT old_text, new_text FROM bo_text_replacement"_qs);
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Text(0, 0), QStringLiteral("SPRING%SALE"));
    EXPECT_EQ(rows.Text(0, 1), QStringLiteral("SUMMER%SALE"));
}

// --- Query popup
// ----------------------------------------------------------------------------------

class RecordQueryTest : public RecordPopupsTest
{
protected:
    // Sends `note` from the open popup and returns the alert that tells the answer.
    QDialog *Send(platform::PopupHostPage *popup, const QString &note)
    {
        // Replaces the note of the send before, so that one open popup can serve several sends.
        // The second note is left alone, and a test that needs it sets it itself.
        Part<QPlainTextEdit>(popup, P::QueryNoteEditorName)->setPlainText(note);
        QTest::mouseClick(Part<QPushButton>(popup, P::QuerySendButtonName), Qt::LeftButton);
        return WaitForAlert();
    }
};

TEST_P(RecordQueryTest, NoRecord_NoQuery)
{
    RecordFormPage *page = Open(T::FormCodeA1);
    // isVisibleTo asks whether the button itself is hidden, whatever the state of the windows
    // around it.
    EXPECT_FALSE(page->QueryPopupButton->isVisibleTo(page));
    // The hidden button cannot be tapped, so the coroutine is started directly. It has to finish
    // by itself with nothing on the modal stack.
    auto shown = Start(Access::ShowQueryPopup(page));
    ASSERT_TRUE(WaitUntil([&] { return shown.Done(); }));
    EXPECT_TRUE(page->Navigation().ModalStack().isEmpty());
}

TEST_P(RecordQueryTest, TheThreeAnswers_AMessage_Rows_OrDoneWithTheFollowUpOnTheClipboard)
{
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100101"));
    ASSERT_TRUE(page->QueryPopupButton->isVisibleTo(page));
    QTest::mouseClick(page->QueryPopupButton, Qt::LeftButton);
    platform::PopupHostPage *popup = WaitForPopup(page, P::QueryPopupName);
    ASSERT_NE(popup, nullptr);
    // The moment it opened, shown to the minute and kept to the second for the back office.
    auto *time = Part<platform::Entry>(popup, P::QueryTimeEntryName);
    EXPECT_TRUE(time->isReadOnly());
    // The entry's text stops at the minute. The full stamp is in its binding context, and the same
    // string is compared with the stored row further down.
    const QString stamp = time->BindingContext().toString();
    const QDateTime opened = QDateTime::fromString(stamp, T::QueryStampFormat);
    ASSERT_TRUE(opened.isValid()) << stamp.toStdString();
    // The popup took its time a little before this line runs, so the two are allowed to differ by
    // up to a minute in either direction.
    EXPECT_LE(std::abs(opened.secsTo(platform::Clock::Now())), 60);
    EXPECT_EQ(time->text(), opened.toString(T::QueryTimeFormat));

    // A keyword of the back office: its message, as plain text.
    Part<QPlainTextEdit>(popup, P::QueryNote2EditorName)->setPlainText(u"second"_qs);
    // The two leading spaces are deliberate: the stored row below must hold them, so the note is
    // not to be trimmed on its way.
    QDialog *alert = Send(popup, QStringLiteral("  when will it come?"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogTitle(alert), T::NoticeAlertTitle);
    EXPECT_TRUE(DialogMessage(alert).startsWith(u"The dispatcher plans"_qs))
        << DialogMessage(alert).toStdString();
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    // Read before the next sends, while the table holds this one query. The time is cast to text
    // because it is compared with the stamp as a string.
    const brenlow::ResultTable asked =
        Query(u"SELECT record_id, form_code, record_key, CAST(asked_at AS TEXT), note, "
              u"second_note, user_code FROM bo_record_query"_qs);
    ASSERT_EQ(asked.RowCount(), 1);
    // left(19) keeps the date and the time to the second, the length of "2026-01-12 09:30:00", and
    // drops any fraction an engine adds after it.
    EXPECT_EQ(QStringList({ asked.Text(0, 0), asked.Text(0, 1), asked.Text(0, 2),
                            asked.Text(0, 3).left(19), asked.Text(0, 4), asked.Text(0, 5),
                            asked.Text(0, 6) }),
              QStringList({ u"1"_qs, u"A"_qs, u"100101"_qs, stamp, u"  when will it come?"_qs,
                            u"second"_qs, u"U0001"_qs }));

    // Rows: the table as JSON, one object a row, keys in column order.
    alert = Send(popup, QStringLiteral("History please"));
    ASSERT_NE(alert, nullptr);
    // The whole text is compared, so the order of the keys, the order of the rows and the absence
    // of spaces between them all count.
    EXPECT_EQ(DialogMessage(alert),
              uR"([{"changed_at":"%1","changed_by":"Dana Demo","status":"New"},)"
              uR"({"changed_at":"%2","changed_by":"Chris Clerk","status":"Confirmed"}])"_qs.arg(
                  DemoStamp(u"2026-01-12 09:30:00"_qs), DemoStamp(u"2026-01-12 10:02:00"_qs)));
    ClickDialogButton(alert, SessionTexts::AlertOkText);

    // Nothing to answer: done, and the record's follow-up goes on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    alert = Send(popup, QStringLiteral("thank you"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(DialogMessage(alert), T::QueryDoneMessage);
    ClickDialogButton(alert, SessionTexts::AlertOkText);
    // The copy may come after the alert is closed, hence the wait. The word "before", put on the
    // clipboard ahead of the send, cannot meet this condition, so the match proves a new text.
    EXPECT_TRUE(WaitUntil([] {
        return QGuiApplication::clipboard()->text().startsWith(u"Order 100101: call ANNA BERG"_qs);
    })) << QGuiApplication::clipboard()->text().toStdString();
    // The popup stays open through all of it.
    EXPECT_EQ(Popup(page, P::QueryPopupName), popup);
}

TEST_P(RecordQueryTest, AHundredThousandRowsAreCut_AFailureIsSaid_ThePopupStays)
{
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100103"));
    // The recursion starts at 1 and stops once i < 100000 no longer holds, which makes 100000 rows
    // without filling a table. They are numbered, so the first row of the answer is known exactly.
    BackOffice().AddOperation(
        T::QueryOperation,
        u"WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        u"SELECT i AS row_number, 'row' AS what FROM n"_qs);
    auto shown = Start(Access::ShowQueryPopup(page));
    platform::PopupHostPage *popup = WaitForPopup(page, P::QueryPopupName);
    ASSERT_NE(popup, nullptr);
    QDialog *alert = Send(popup, QStringLiteral("all of them"));
    ASSERT_NE(alert, nullptr);
    // The cut answer still begins with the first row in the same JSON form as a short one, and the
    // sentence about the cut names the full number of rows.
    EXPECT_TRUE(DialogMessage(alert).startsWith(uR"([{"row_number":1,"what":"row"},)"_qs));
    EXPECT_TRUE(DialogMessage(alert).contains(u"The answer has 100000 rows; the first"_qs));
    // The limit applies to the rows' text; the 200 characters on top leave room for the sentence
    // that tells of the cut.
    EXPECT_LT(DialogMessage(alert).size(), T::QueryAnswerMaxChars + 200);
    ClickDialogButton(alert, SessionTexts::AlertOkText);

    // The SQL is exchanged while the popup is open, so the same popup gets a large answer first
    // and a failure next.
    BackOffice().AddOperation(T::QueryOperation, u"SELECT no_column FROM no_table"_qs);
    alert = Send(popup, QStringLiteral("again"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(DialogMessage(alert).contains(T::QueryOperation));
    ClickDialogButton(alert, DialogButtons(alert).value(0));
    EXPECT_EQ(Popup(page, P::QueryPopupName), popup);
}

// --- External items
// -------------------------------------------------------------------------------

class ExternalItemsTest : public RecordPopupsTest
{
protected:
    void SetUp() override
    {
        RecordPopupsTest::SetUp();
        // A skip in the base's SetUp returns only from that function, so it has to be asked for
        // here before the service and the sign-in are set up.
        if (IsSkipped()) {
            return;
        }
        // A twin desk: its level may choose the item.
        SignInAs(QStringLiteral("U0003"), 2, QStringLiteral("HQ"));
        // Kept before UseAddress puts another deployment in its place, and given back in TearDown,
        // so later tests do not look for this fixture's peer.
        previous = platform::Deployment::Instance();
        peer.Answer("urn:backdesk:positions/OpenSession", demo_replies::SoapReplyA);
        peer.Answer("urn:backdesk:positions/ListPositions", demo_replies::SoapReplyB);
        UseAddress(peer.Url().toString());
    }

    void TearDown() override
    {
        platform::Deployment::SetInstance(previous);
        RecordPopupsTest::TearDown();
    }

    // Makes a deployment whose position service is at this address. It can be called again within
    // a test to point at another service, as the failure cases do. The timeout of 3000 ms bounds
    // the wait for a service that takes the call and does not answer.
    void UseAddress(const QString &address)
    {
        UseDeployment(Folder().path(),
                      (u"[Soap]\nAddress = "_s + address + u"\nTimeoutMs = 3000\n"_s).toUtf8());
    }

    // One completion of the entry, by Return. The form counts these in ExternalListTries, and the
    // second one opens the list.
    static void Complete(RecordFormPage *page)
    {
        page->Dropdown4Entry->setFocus();
        QTest::keyClick(page->Dropdown4Entry, Qt::Key_Return);
    }

    platform::Deployment previous;
    // A member and not a local of SetUp: the service has to keep answering at its address until
    // the test is over.
    testing_peers::SoapPeer peer;
};

TEST_P(ExternalItemsTest, OnlyTheSecondCompletionOpensTheRankedList_ATapChoosesTheItem)
{
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100104"));
    ASSERT_TRUE(page->Dropdown4Entry->isEnabled());
    ASSERT_TRUE(page->Dropdown4Entry->text().isEmpty());
    // The position the ranking starts from. The failure cases below overwrite this same entry to
    // send an empty or a malformed one.
    EXPECT_EQ(page->Sec15Entry2->text(), QStringLiteral("53.4808,-2.2426"));

    Complete(page);
    // The first completion is counted and has no other effect that can be seen: the modal stack
    // stays empty.
    EXPECT_EQ(page->ExternalListTries, 1);
    EXPECT_TRUE(page->Navigation().ModalStack().isEmpty());
    Complete(page);
    platform::PopupHostPage *popup = WaitForPopup(page, P::ExternalItemsPopupName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->BackgroundColor(), QColor(0, 0, 0, 128));
    EXPECT_EQ(popup->findChild<platform::PopupCardView *>()->CardBorder->size(),
              QSize(platform::PopupCardView::WidthRequest, platform::PopupCardView::HeightRequest));
    EXPECT_EQ(Part<QPushButton>(popup, P::ExternalItemsCloseName)->text(),
              HomeTexts::TabCloseGlyph);
    auto *list = Part<QListView>(popup, P::ExternalItemsListName);
    // Both are needed: a visible list may still lack rows, and the next lines read and click row
    // 0.
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible() && list->model()->rowCount() > 0; }));
    // Nearest the position first: the Manchester depot's standard kettle.
    const QString first = list->model()->index(0, 0).data().toString();
    EXPECT_EQ(first, QStringLiteral("ELECTRIC KETTLE WHITE 102"));

    // An item view takes mouse events on its viewport, and visualRect gives its result in the
    // viewport's coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_TRUE(WaitUntil([page] { return page->Navigation().ModalStack().isEmpty(); }));
    EXPECT_EQ(page->Dropdown4Entry->text(), first);
    // Chosen as the catalogue's item, so the save sends its code.
    EXPECT_TRUE(page->Dropdown4Entry->HoldsContext<CatalogItem>());

    // The entry holds an item now; emptied again, the third completion opens nothing.
    page->Dropdown4Entry->clear();
    Complete(page);
    // The list is tied to the second completion and not to any from the second on, so a count of 3
    // must leave the stack empty.
    EXPECT_EQ(page->ExternalListTries, 3);
    EXPECT_TRUE(StaysFalse([page] { return !page->Navigation().ModalStack().isEmpty(); }, 100));
}

TEST_P(ExternalItemsTest, AServiceThatIsDownSlowOrRanksNothingIsSaidInThePopup)
{
    // Down refuses the connection, Slow opens a session but leaves the list unanswered, and
    // Answers is the fixture's normal peer.
    enum class Service { Down, Slow, Answers };
    struct Case
    {
        const char *name;
        Service service;
        QString position;
        QString says;
    };
    // A second peer beside the fixture's. It answers the session call, so that it is the list call
    // that runs into the timeout.
    testing_peers::SoapPeer slow;
    slow.Answer("urn:backdesk:positions/OpenSession", demo_replies::SoapReplyA);
    slow.NeverAnswer("urn:backdesk:positions/ListPositions");
    // An empty position is answered with an empty ranking and gets the text for that, while "abc"
    // counts as a failed load. The failures are told by a fragment, since the check below looks
    // for the text anywhere in the message.
    for (const Case &c :
         { Case { "service_down", Service::Down, u"53.4808,-2.2426"_qs, u"could not be loaded"_qs },
           Case { "service_slow", Service::Slow, u"53.4808,-2.2426"_qs, u"could not be loaded"_qs },
           Case { "no_position", Service::Answers, QString(), T::ExternalItemsEmptyText },
           Case { "not_a_position", Service::Answers, u"abc"_qs, u"could not be loaded"_qs } }) {
        SCOPED_TRACE(c.name);
        // Port 1 on the local machine stands in for the service that is down; the other two cases
        // go to peers that run inside the test. The address is set before the form opens.
        UseAddress(c.service == Service::Down       ? u"http://127.0.0.1:1/positions"_s
                       : c.service == Service::Slow ? slow.Url().toString()
                                                    : peer.Url().toString());
        RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100104"));
        // Set after the record has loaded, as loading fills this entry, and before the two
        // completions that lead to the request.
        page->Sec15Entry2->setText(c.position);
        Complete(page);
        Complete(page);
        platform::PopupHostPage *popup = WaitForPopup(page, P::ExternalItemsPopupName);
        ASSERT_NE(popup, nullptr);
        auto *message = Part<QLabel>(popup, P::ExternalItemsMessageName);
        // The popup opens with the loading text, so any other text means that the request has
        // ended one way or the other.
        ASSERT_TRUE(WaitUntil([&] { return message->text() != T::ExternalItemsLoadingText; }));
        EXPECT_TRUE(message->text().contains(c.says)) << message->text().toStdString();
        // Plain text keeps markup in a message from being drawn as formatting.
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        EXPECT_FALSE(Part<QListView>(popup, P::ExternalItemsListName)->isVisible());
        QTest::keyClick(popup, Qt::Key_Escape);
        ASSERT_TRUE(WaitUntil([page] { return page->Navigation().ModalStack().isEmpty(); }));
        // The next round opens a form of its own, so this one's window goes first.
        window->close();
    }
}

TEST_P(ExternalItemsTest, AHundredThousandRankedItemsOpenAtOnce)
{
    // The rows run from 100 to 100099, which is 100000 items, and belong to U0003, the user signed
    // in by SetUp.
    BackOffice().RunSql(
        u"INSERT INTO bo_soap_catalog (user_code, sort_order, in_ranking, variant_name, item_name) "
        u"WITH RECURSIVE n (i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 100099) "
        u"SELECT 'U0003', i, 'N', 'STANDARD', 'TOASTER BLACK 105' FROM n"_qs);
    RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100104"));
    Complete(page);
    Complete(page);
    platform::PopupHostPage *popup = WaitForPopup(page, P::ExternalItemsPopupName);
    ASSERT_NE(popup, nullptr);
    auto *list = Part<QListView>(popup, P::ExternalItemsListName);
    // More than 100000, because the items the catalogue held before the insert have to be in the
    // list as well.
    ASSERT_TRUE(WaitUntil([list] { return list->model()->rowCount() > 100000; }));
    // With uniform sizes the view measures one row and takes the rest to be alike; otherwise it
    // would have to ask for the size of all the rows to lay out the list.
    EXPECT_TRUE(list->uniformItemSizes());
}

// --- Quick entry
// ----------------------------------------------------------------------------------

TEST_P(RecordPopupsTest, QuickEntry_ItsControlsDoNothing_ItsCloseButtonPopsTheForm)
{
    // No user reaches it: the supervisor's new order hides its button as the load attaches it.
    RecordFormPage *page = Open(T::FormCodeA1);
    EXPECT_FALSE(page->Sec18Button3->isVisibleTo(page));

    // Started through the access class, because the hidden button offers no way in.
    auto shown = Start(Access::ShowQuickEntryPopup(page));
    platform::PopupHostPage *popup = WaitForPopup(page, P::QuickEntryPopupName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->BackgroundColor(), QColor(0, 0, 0, 77));
    EXPECT_EQ(popup->findChild<platform::PopupCardView *>()->CardBorder->BackgroundColor(),
              QColor(190, 200, 245));
    auto *entry = Part<QLineEdit>(popup, P::QuickEntryEntryName);
    EXPECT_EQ(entry->placeholderText(), T::QuickEntryPlaceholder);
    EXPECT_EQ(entry->width(), 216);
    entry->setText(QStringLiteral("typed"));
    // Return in the entry and a click on the button are both tried with a text typed in, so an
    // empty entry cannot be the reason that nothing happens. The popup must be the same one
    // afterwards, with no alert.
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::mouseClick(Part<QPushButton>(popup, P::QuickEntryButtonName), Qt::LeftButton);
    EXPECT_EQ(Popup(page, P::QuickEntryPopupName), popup);
    EXPECT_TRUE(VisibleDialogs().isEmpty());
    QTest::mouseClick(Part<QPushButton>(popup, P::QuickEntryCloseName), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([page] { return page->Navigation().ModalStack().isEmpty(); }));
}

// --- Looks
// ----------------------------------------------------------------------------------------

// Every text of a popup against what it is drawn on: the card is light in both themes.
QStringList UnreadableTexts(QWidget *popup, const QColor &card)
{
    QStringList unreadable;
    const auto check = [&](const QWidget *widget, const QColor &text, const QColor &background) {
        // 4.5:1 is the contrast WCAG asks for text of normal size. A pair below it is listed by
        // object name and its two colours, so a failed comparison with the empty list prints what
        // to change.
        if (ContrastRatio(text, background) < 4.5) {
            unreadable.append(widget->objectName() + u" "_s + text.name() + u" on "_s
                              + background.name());
        }
    };
    for (QWidget *widget : popup->findChildren<QWidget *>()) {
        // Parts hidden in the popup's present state are passed over, so a caller has to bring the
        // popup to the state it wants checked first.
        if (!widget->isVisible()) {
            continue;
        }
        // Style sheet and application style reach a widget's palette when it is polished. Read
        // earlier, the colours could differ from those drawn.
        widget->ensurePolished();
        const QPalette palette = widget->palette();
        // A label is measured against the card it lies on, while entries, lists and buttons paint
        // their own background and are measured against that. This is why the caller passes the
        // card's colour.
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty()) {
            // The close glyph is red: a mark, not a text, and only 3:1 asked of it.
            if (label->text() != HomeTexts::TabCloseGlyph) {
                check(label, palette.color(QPalette::WindowText), card);
            }
        } else if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
                   || qobject_cast<QListView *>(widget)) {
            // For an entry, an editor or a list the palette's Base is the surface under the text.
            check(widget, palette.color(QPalette::Text), palette.color(QPalette::Base));
        } else if (auto *button = qobject_cast<QPushButton *>(widget);
                   button && button->text() != HomeTexts::TabCloseGlyph) {
            check(button, palette.color(QPalette::ButtonText), palette.color(QPalette::Button));
        } else if (auto *picker = qobject_cast<platform::Picker *>(widget)) {
            check(picker, palette.color(QPalette::ButtonText), palette.color(QPalette::Button));
        }
    }
    return unreadable;
}

TEST_P(RecordPopupsTest, EveryPopupReadsInTheLightAndTheDarkTheme)
{
    // With BACKDESK_POPUP_SHOTS set to a folder, each popup is also saved there as a PNG.
    const QString shots = qEnvironmentVariable("BACKDESK_POPUP_SHOTS");
    const AppearanceGuard appearance;
    // Copied before the loop changes the application's palette, so that the light round uses the
    // one the test started with.
    const QPalette light = QGuiApplication::palette();
    SignInAs(QStringLiteral("U0003"), 2, QStringLiteral("HQ"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Sec9Entry=WIDE\nSec10Entry=NARROW"));
    const platform::Deployment previous = platform::Deployment::Instance();
    // This fixture's TearDown knows nothing of the deployment, so the test restores it itself. The
    // scope guard also runs when an ASSERT leaves the body early.
    const auto restore = qScopeGuard([&previous] { platform::Deployment::SetInstance(previous); });
    testing_peers::SoapPeer peer;
    peer.Answer("urn:backdesk:positions/OpenSession", demo_replies::SoapReplyA);
    peer.Answer("urn:backdesk:positions/ListPositions", demo_replies::SoapReplyB);
    UseDeployment(Folder().path(), (u"[Soap]\nAddress = "_s + peer.Url().toString()).toUtf8());
    for (const auto &[theme, palette] :
         { std::pair { u"light"_s, light }, std::pair { u"dark"_s, DarkDesktopPalette() } }) {
        // The palette comes first, then the style resources, then the form, so that the form and
        // its popups are built in the theme under test.
        QApplication::setPalette(palette);
        AppStyleResources::Apply(*qApp, QString());
        RecordFormPage *page = Open(T::FormCodeA1, QStringLiteral("100104"));
        // Functions and not tasks: a coroutine is made only when its turn comes in the loop. Four
        // ready tasks would have all the popups under way at once.
        const std::pair<QString, std::function<QCoro::Task<>()>> popups[] {
            { P::SettingsPopupName,
              [page] {
                  return Access::OpenSettingsPopup(page);
              } },
            { P::QueryPopupName,
              [page] {
                  return Access::ShowQueryPopup(page);
              } },
            { P::ExternalItemsPopupName,
              [page] {
                  // The count is preset to 1, so this single call is taken as the second
                  // completion, the one that opens the list.
                  page->ExternalListTries = 1;
                  return Access::ShowExternalItemsPopup(page);
              } },
            { P::QuickEntryPopupName,
              [page] {
                  return Access::ShowQuickEntryPopup(page);
              } },
        };
        for (const auto &[name, open] : popups) {
            SCOPED_TRACE(QString(theme + u" "_s + name).toStdString());
            auto opened = Start(open());
            platform::PopupHostPage *popup = WaitForPopup(page, name);
            ASSERT_NE(popup, nullptr);
            auto *card = popup->findChild<platform::PopupCardView *>();
            // The list stays hidden while the items load. Checked too early, it would be passed
            // over as an invisible widget and its colours would go unread.
            if (name == P::ExternalItemsPopupName) {
                auto *list = Part<QListView>(popup, P::ExternalItemsListName);
                ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
            }
            EXPECT_EQ(UnreadableTexts(popup, card->CardBorder->BackgroundColor()), QStringList());
            if (!shots.isEmpty()) {
                // Lets pending paint and layout events run, so that the picture shows the finished
                // popup.
                QCoreApplication::processEvents();
                window->grab().save(shots + u"/"_s + name + u"-"_s + theme + u".png"_s);
            }
            // Closed by a call and not by a tap, since the four popups have different close
            // controls. The next one is opened only when the stack is empty again.
            popup->CloseAsync();
            ASSERT_TRUE(WaitUntil([page] { return page->Navigation().ModalStack().isEmpty(); }));
        }
        window->close();
    }
}

// A TEST_P suite runs nothing until it is instantiated, and a derived fixture does not inherit
// this from its base, so a new fixture needs a line of its own here.
BACKOFFICE_ENGINE_TEST_SUITE(RecordPopupsTest);
BACKOFFICE_ENGINE_TEST_SUITE(FontSizeAnswerTest);
BACKOFFICE_ENGINE_TEST_SUITE(RecordQueryTest);
BACKOFFICE_ENGINE_TEST_SUITE(ExternalItemsTest);

} // namespace
