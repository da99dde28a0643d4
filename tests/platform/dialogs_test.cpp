/*
 * Opens alerts, questions, prompts and action sheets on a page, answers them by click or key, and
 * checks the value each call resumes with. A test passes the call to Start, whose result is polled
 * through Done and read through Value, then waits for the dialog, answers it and waits again. The
 * fixture makes one page the main page, and the parameterised suites repeat that sequence for each
 * row of their table. The last two tests end dialogs without an answer, by closing their window or
 * popping their page.
 */
#include "ui_fixture.h"

#include "platform/dialogs.h"
#include "platform/page.h"
#include "platform/window.h"
#include "support/platform_dialogs.h"
#include "support/platform_tasks.h"
#include "support/wait.h"

#include <QLineEdit>
#include <QTest>

#include <optional>

using namespace testing_support;

namespace {

class DialogTest : public UiTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the application is given its page.
        UiTest::SetUp();
        application->SetMainPage(page);
    }

    // Built together with the fixture object, so before SetUp runs and anew for each test.
    platform::Page *page = new platform::Page;
};

// What a person types to answer with the keyboard instead of a button's text.
const QString PressReturn = QStringLiteral("<Return>");

// Answers the dialog as a person would: a button by its text, Escape when empty, or Return where
// the focus rests.
void Answer(QDialog *dialog, const QString &button)
{
    if (button.isEmpty()) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else if (button == PressReturn) {
        // Active, as a shown dialog is on a desktop: Qt then gives the focus to a button.
        dialog->activateWindow();
        // A failed ASSERT returns from this helper only, which has to be void for that; the
        // calling test carries on with its next line.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QWidget *focused = QApplication::focusWidget();
        // With no focused widget the key goes to the dialog itself. Otherwise the focused button
        // receives it, so the result depends on which button was made the default.
        QTest::keyClick(focused ? focused : dialog, Qt::Key_Return);
    } else {
        ASSERT_TRUE(ClickDialogButton(dialog, button)) << button.toStdString();
    }
}

TEST_F(DialogTest, Alert_ShowsTitleAndMessageModalToTheWindow_AndResumesWhenDismissed)
{
    const auto alert = Start(page->DisplayAlert(
        QStringLiteral("Saved"), QStringLiteral("The record was saved."), QStringLiteral("OK")));
    QDialog *dialog = WaitForAlert();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogTitle(dialog), QStringLiteral("Saved"));
    EXPECT_EQ(DialogMessage(dialog), QStringLiteral("The record was saved."));
    EXPECT_EQ(DialogButtons(dialog), QStringList({ QStringLiteral("OK") }));
    EXPECT_EQ(dialog->parentWidget(), application->MainWindow());
    // Window modal blocks the window the alert belongs to; application modal would block every
    // window.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(alert.Done()) << "the caller waits for the answer";

    // Taken before the answer, because QPointer turns null when the dialog is destroyed. The raw
    // pointer would dangle and could not tell the test about the deletion.
    QPointer<QDialog> shown = dialog;
    Answer(dialog, QStringLiteral("OK"));

    EXPECT_TRUE(WaitUntil([&] { return alert.Done(); }));
    EXPECT_TRUE(WaitUntil([&] { return shown.isNull(); })) << "an answered dialog is deleted";
}

// An alert lies in the middle of its window, also one whose long message wraps over many lines
// and so grows the box after Qt first placed it.
TEST_F(DialogTest, Alert_IsCentredOnItsWindow)
{
    platform::Window *window = application->MainWindow();
    // Asks for a client area centred near (651, 449), so an alert left in the top left corner
    // would miss it by far.
    window->setGeometry(140, 90, 1024, 720);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QString message;
    // Thirty copies of a 56-character sentence make 1680 characters, enough to force wrapping.
    for (int sentence = 0; sentence < 30; ++sentence) {
        message += QStringLiteral("The record could not be saved because a field is empty. ");
    }
    const auto alert =
        Start(page->DisplayAlert(QStringLiteral("Not saved"), message, QStringLiteral("OK")));
    QDialog *dialog = WaitForAlert();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([dialog] { return dialog->isVisible(); }));
    // Lets events already queued, such as a late move or resize, take effect before the positions
    // are measured.
    QCoreApplication::processEvents();
    const QPoint offset = dialog->frameGeometry().center() - window->frameGeometry().center();
    // The Manhattan length adds the horizontal and vertical distance: an offset of (2, -2) gives 4
    // and passes, (3, 2) gives 5 and fails. The small margin leaves room for rounding of the
    // centres.
    EXPECT_LE(offset.manhattanLength(), 4)
        << "alert at " << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y() << " "
        << dialog->width() << "x" << dialog->height();
    Answer(dialog, QStringLiteral("OK"));
    EXPECT_TRUE(WaitUntil([&] { return alert.Done(); }));
}

struct QuestionCase
{
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char *name;
    QString button; // empty: Escape
    bool expected;
    // Rows that give three values get Accept; the last row alone sets Cancel.
    platform::dialogs::DefaultAnswer defaultAnswer = platform::dialogs::DefaultAnswer::Accept;
};

class QuestionTest : public DialogTest, public ::testing::WithParamInterface<QuestionCase>
{
};

TEST_P(QuestionTest, ResumesWithTheAnswer)
{
    const auto question = Start(platform::dialogs::Question(
        page, QStringLiteral("Delete"), QStringLiteral("Delete the record?"), QStringLiteral("Yes"),
        QStringLiteral("No"), GetParam().defaultAnswer));
    QDialog *dialog = WaitForAlert();
    ASSERT_NE(dialog, nullptr);
    // The Return rows activate the dialog and look for its focus, which needs a dialog already on
    // screen.
    ASSERT_TRUE(WaitUntil([dialog] { return dialog->isVisible(); }));

    Answer(dialog, GetParam().button);

    // An ASSERT, so that a timeout ends the test before Value is read from an unfinished call.
    ASSERT_TRUE(WaitUntil([&] { return question.Done(); }));
    EXPECT_EQ(question.Value(), GetParam().expected);
}

// The two Return rows press the same key and differ only in the default answer: Accept resumes
// with true, Cancel with false. Escape counts as "No", whatever the default, which is Accept in
// that row.
INSTANTIATE_TEST_SUITE_P(Answers, QuestionTest,
                         ::testing::Values(QuestionCase { "accept", QStringLiteral("Yes"), true },
                                           QuestionCase { "cancel", QStringLiteral("No"), false },
                                           QuestionCase { "escape", QString(), false },
                                           QuestionCase { "return", PressReturn, true },
                                           QuestionCase {
                                               "returnOnACancelDefault", PressReturn, false,
                                               platform::dialogs::DefaultAnswer::Cancel }),
                         [](const auto &info) { return std::string(info.param.name); });

struct PromptCase
{
    const char *name;
    QString initial;
    // With -1 all of "1042" is kept; with 3 the typed "123456" ends as "123".
    int maxLength;
    QString typed;
    QString button; // empty: Escape
    // No value means the prompt was cancelled, while an empty string means empty text was
    // accepted.
    std::optional<QString> expected;
};

class PromptTest : public DialogTest, public ::testing::WithParamInterface<PromptCase>
{
};

TEST_P(PromptTest, ResumesWithTheTypedTextOrNothing)
{
    const PromptCase &c = GetParam();
    const auto prompt = Start(page->DisplayPromptAsync(
        QStringLiteral("Record"), QStringLiteral("Record number"), QStringLiteral("Find"),
        QStringLiteral("Back"), QStringLiteral("e.g. 1042"), c.maxLength, c.initial));
    QDialog *dialog = WaitForPrompt();
    ASSERT_NE(dialog, nullptr);
    auto *entry = dialog->findChild<QLineEdit *>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->placeholderText(), QStringLiteral("e.g. 1042"));
    // Rows without an initial text hold a null QString, which compares equal to the entry's empty
    // text.
    EXPECT_EQ(entry->text(), c.initial);

    // Skipped when there is nothing to type, so the "initial_value_kept" row accepts the "77"
    // exactly as it was prefilled.
    if (!c.typed.isEmpty()) {
        ASSERT_TRUE(TypeIntoPrompt(dialog, c.typed));
    }
    Answer(dialog, c.button);

    ASSERT_TRUE(WaitUntil([&] { return prompt.Done(); }));
    // An optional holding an empty string never equals std::nullopt, so this keeps "accept_empty"
    // apart from "cancel" and "escape".
    EXPECT_EQ(prompt.Value(), c.expected);
}

// The "cancel" and "escape" rows type "1042" first, to show that text already entered is dropped
// and not returned.
INSTANTIATE_TEST_SUITE_P(
    Answers, PromptTest,
    ::testing::Values(
        PromptCase { "typed_then_accept",
                     {},
                     -1,
                     QStringLiteral("1042"),
                     QStringLiteral("Find"),
                     QStringLiteral("1042") },
        PromptCase { "initial_value_kept",
                     QStringLiteral("77"),
                     -1,
                     {},
                     QStringLiteral("Find"),
                     QStringLiteral("77") },
        PromptCase { "accept_empty", {}, -1, {}, QStringLiteral("Find"), QString() },
        PromptCase { "max_length_limits_typing",
                     {},
                     3,
                     QStringLiteral("123456"),
                     QStringLiteral("Find"),
                     QStringLiteral("123") },
        PromptCase {
            "cancel", {}, -1, QStringLiteral("1042"), QStringLiteral("Back"), std::nullopt },
        PromptCase { "escape", {}, -1, QStringLiteral("1042"), QString(), std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

struct SheetCase
{
    const char *name;
    QString button; // empty: Escape
    // A plain string, since cancelling a sheet also yields text: that of its cancel button.
    QString expected;
};

class ActionSheetTest : public DialogTest, public ::testing::WithParamInterface<SheetCase>
{
};

TEST_P(ActionSheetTest, ResumesWithTheChosenText)
{
    const auto sheet = Start(page->DisplayActionSheet(
        QStringLiteral("Export"), QStringLiteral("Cancel"), QStringLiteral("Delete"),
        { QStringLiteral("PDF"), QStringLiteral("Spreadsheet") }));
    QDialog *dialog = WaitForActionSheet();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogTitle(dialog), QStringLiteral("Export"));
    // The order on screen differs from the order of the arguments: the choices come first, then
    // the destructive button, and cancel last, although cancel is passed before the other two.
    EXPECT_EQ(DialogButtons(dialog),
              QStringList({ QStringLiteral("PDF"), QStringLiteral("Spreadsheet"),
                            QStringLiteral("Delete"), QStringLiteral("Cancel") }));

    Answer(dialog, GetParam().button);

    ASSERT_TRUE(WaitUntil([&] { return sheet.Done(); }));
    EXPECT_EQ(sheet.Value(), GetParam().expected);
}

// "cancel" and "escape" expect the same text, so a caller cannot tell the key from the button.
INSTANTIATE_TEST_SUITE_P(
    Answers, ActionSheetTest,
    ::testing::Values(
        SheetCase { "choice", QStringLiteral("Spreadsheet"), QStringLiteral("Spreadsheet") },
        SheetCase { "destruction", QStringLiteral("Delete"), QStringLiteral("Delete") },
        SheetCase { "cancel", QStringLiteral("Cancel"), QStringLiteral("Cancel") },
        SheetCase { "escape", QString(), QStringLiteral("Cancel") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DialogTest, ActionSheet_WithoutCancelOrDestruction_ShowsOnlyTheChoices)
{
    // Null strings for cancel and destruction leave those buttons out, so a single button remains.
    const auto sheet = Start(page->DisplayActionSheet(QStringLiteral("Pick"), QString(), QString(),
                                                      { QStringLiteral("A") }));
    QDialog *dialog = WaitForActionSheet();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DialogButtons(dialog), QStringList({ QStringLiteral("A") }));
    Answer(dialog, QStringLiteral("A"));
    ASSERT_TRUE(WaitUntil([&] { return sheet.Done(); }));
}

TEST_F(DialogTest, ClosingTheWindowWhileDialogsAreOpen_ResumesEachWithItsCancelAnswer)
{
    auto *other = new platform::Page;
    // A second window, so that closing it leaves the main window of the fixture in place.
    platform::Window *window = application->OpenWindow(other);
    const auto alert = Start(
        other->DisplayAlert(QStringLiteral("Info"), QStringLiteral("Text"), QStringLiteral("OK")));
    const auto question = Start(other->DisplayAlert(QStringLiteral("Q"), QStringLiteral("Sure?"),
                                                    QStringLiteral("Yes"), QStringLiteral("No")));
    const auto prompt = Start(other->DisplayPromptAsync(QStringLiteral("P"), QString()));
    const auto sheet = Start(other->DisplayActionSheet(
        QStringLiteral("S"), QStringLiteral("Cancel"), QString(), { QStringLiteral("A") }));
    // All four must be open before the window closes; otherwise a dialog that came up late would
    // not be tested as an open one.
    ASSERT_TRUE(WaitUntil([&] { return VisibleDialogs().size() == 4; }));

    application->CloseWindow(window);

    ASSERT_TRUE(WaitUntil(
        [&] { return alert.Done() && question.Done() && prompt.Done() && sheet.Done(); }));
    // Each result matches what the user's own refusal would give: false for "No", no value for a
    // cancelled prompt, the cancel text for a sheet. The plain alert has no answer to compare, so
    // Done is enough for it.
    EXPECT_FALSE(question.Value());
    EXPECT_EQ(prompt.Value(), std::nullopt);
    EXPECT_EQ(sheet.Value(), QStringLiteral("Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return VisibleDialogs().isEmpty(); }));
}

TEST_F(DialogTest, PoppingAPageWhileItsAlertIsOpen_ClosesTheAlertAndResumes)
{
    auto *pushed = new platform::Page;
    const auto push = Start(page->Navigation().PushModalAsync(pushed));
    // The push has to finish before the question is asked, so that the question belongs to a page
    // already on display.
    ASSERT_TRUE(WaitUntil([&] { return push.Done(); }));
    const auto question = Start(pushed->DisplayAlert(QStringLiteral("Q"), QStringLiteral("Sure?"),
                                                     QStringLiteral("Yes"), QStringLiteral("No")));
    ASSERT_NE(WaitForAlert(), nullptr);

    const auto pop = Start(page->Navigation().PopModalAsync());

    // Nobody clicks a button here: popping the page is what resumes the question, with false as
    // for "No".
    ASSERT_TRUE(WaitUntil([&] { return question.Done(); }));
    EXPECT_FALSE(question.Value());
    EXPECT_TRUE(WaitUntil([&] { return VisibleAlert() == nullptr; }));
}

} // namespace
