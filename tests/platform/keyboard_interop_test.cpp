/*
 * Checks several small platform helpers: the keyboard call that turns native key codes into Qt key
 * events for the focused widget, the status predicates, and the placeholder window with its record
 * model. The keyboard test puts a recording event filter on a focused picker, so both the kind and
 * the order of the delivered events can be compared.
 */
#include "platform/auxiliary_classes.h"
#include "platform/keyboard_interop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// Records the key events a widget receives, in order.
class KeyRecorder : public QObject
{
public:
    QList<QPair<QEvent::Type, int>> events;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            events.append({ event->type(), static_cast<QKeyEvent *>(event)->key() });
        }
        // Returning false lets the event continue to the widget, so recording doesn't change how
        // the picker behaves.
        return false;
    }
};

TEST(KeyboardInterop, EnterDownAndUpReachTheFocusedPickerInOrder)
{
    QTimeEdit picker;
    picker.show();
    // Keyboard focus needs an active window, so this comes before setFocus, and the wait below
    // confirms it before any key is sent.
    QApplication::setActiveWindow(&picker);
    picker.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&picker] { return picker.hasFocus(); }));
    // Declared after the picker and so destroyed before it. Qt drops a destroyed filter object by
    // itself.
    KeyRecorder keys;
    picker.installEventFilter(&keys);

    using platform::NativeMethods;
    // Flags of 0 mean key down, and KeyUpFlag in the next call means release.
    NativeMethods::SendKeyboardEvent(NativeMethods::EnterKey, 0, 0, 0);
    NativeMethods::SendKeyboardEvent(NativeMethods::EnterKey, 0, NativeMethods::KeyUpFlag, 0);
    // A key with no meaning here sends nothing.
    NativeMethods::SendKeyboardEvent(0x41, 0, 0, 0);
    QCoreApplication::processEvents();

    // Asserted because the lines below index the list. Exactly two entries also prove that the
    // 0x41 call added none.
    ASSERT_EQ(keys.events.size(), 2);
    EXPECT_EQ(keys.events[0], qMakePair(QEvent::KeyPress, int(Qt::Key_Return)));
    EXPECT_EQ(keys.events[1], qMakePair(QEvent::KeyRelease, int(Qt::Key_Return)));
}

TEST(KeyboardInterop, NothingFocused_SendsNothingAndDoesNotFail)
{
    // With no active window there is no focus widget to receive the key.
    QApplication::setActiveWindow(nullptr);
    platform::NativeMethods::SendKeyboardEvent(platform::NativeMethods::EnterKey, 0, 0, 0);
    QCoreApplication::processEvents();
    // Getting this far without a crash is the whole check.
    SUCCEED();
}

TEST(StatusPredicates, CodesAndHolders)
{
    using platform::StatusPredicates;
    EXPECT_TRUE(StatusPredicates::MatchesCode(0));
    EXPECT_TRUE(StatusPredicates::MatchesCode(1));
    EXPECT_FALSE(StatusPredicates::MatchesCode(2));
    EXPECT_TRUE(StatusPredicates::MatchesCode(3));
    EXPECT_FALSE(StatusPredicates::MatchesCode(-1));

    // The same code can give either result depending on the holder: code 0 matches with 3 but not
    // with 0.
    EXPECT_TRUE(StatusPredicates::MatchesWithHolder(0, { 3 }));
    EXPECT_FALSE(StatusPredicates::MatchesWithHolder(0, { 0 }));
    EXPECT_TRUE(StatusPredicates::MatchesWithHolder(1, { 0 }));
    EXPECT_FALSE(StatusPredicates::MatchesWithHolder(2, { 1 }));
    EXPECT_FALSE(StatusPredicates::MatchesWithHolder(2, { 3 }));
}

TEST(PlaceholderWindow, ShowsItsMessageInTheMiddle)
{
    platform::PlaceholderWindow window;
    EXPECT_EQ(window.Title(), platform::PlaceholderWindowTitle);
    auto *message = window.findChild<QLabel *>(QStringLiteral("PlaceholderMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), platform::PlaceholderMessage);
    EXPECT_EQ(message->alignment(), Qt::AlignCenter);
    // A default-constructed model must start with a zero number and an invalid value, not with
    // leftover memory.
    const platform::DetailRecordModel model;
    EXPECT_EQ(model.Number1, 0);
    EXPECT_FALSE(model.Value12.isValid());
}

} // namespace
