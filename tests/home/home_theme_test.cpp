// The home page with a light and with a dark desktop palette, in which the client keeps its light
// look: every text stands out on what it is drawn on, switches that are on look on, and the
// keyboard's focus shows plainly. Colours are read from the polished widgets and from what they
// draw, not restated.

#include "app/app_style_resources.h"
#include "home/home_page.h"
#include "home/home_texts.h"
#include "home/menu_node.h"
#include "home/menu_tree_view.h"
#include "platform/application.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "platform/window.h"
#include "reports/reports_screens.h"
#include "services/realtime_client.h"
#include "session/session_texts.h"
#include "support/contrast.h"
#include "support/files.h"
#include "support/home_controls.h"
#include "support/ports.h"
#include "support/session_fixture.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace {

using namespace testing_support;
using Theme = AppStyleResources::Theme;

// One text colour and what it is drawn on.
struct TextOnBackground
{
    // Only a label for failure messages; the comparison itself uses the two colours.
    std::string what;
    QColor text;
    QColor background;
};

// The parameter is a pair: a string handled by the base fixture and the desktop theme to start
// from. Each test body therefore runs once per theme and expects the same light look both times.
class HomeThemeTest : public SessionTest<std::tuple<std::string, Theme>>
{
protected:
    void SetUp() override
    {
        // A skip raised inside the base SetUp only returns from that function, so it has to be
        // checked here before anything below builds on the session.
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // One arg() call replaces every occurrence of %1, so both hosts end up with the same port.
        UseDeployment(
            Folder().path(),
            QStringLiteral("[Realtime]\nFirstHost = ws://127.0.0.1:%1/chat\n"
                           "SecondHost = ws://127.0.0.1:%1/chat\nConnectTimeoutMs = 3000\n")
                .arg(ClosedPort())
                .toUtf8());
        SignIn(QStringLiteral("demo"), QStringLiteral("Demo.2026"));
        RegisterReportsScreens();
        theme = std::get<1>(GetParam());
        // The desktop palette has to be in place before Apply runs, because the dark case is about
        // Apply replacing it. The wait below expects the light style sheet and palette for both
        // parameters, and the page is built only after that.
        QApplication::setPalette(theme == Theme::Light ? lightPalette : DarkDesktopPalette());
        AppStyleResources::Apply(*qApp, QString());
        ASSERT_TRUE(WaitUntil([this] {
            return qApp->styleSheet() == AppStyleResources::StyleSheet(Theme::Light, QString())
                && QGuiApplication::palette() == AppStyleResources::Palette();
        }));

        home = new HomePage;
        application->SetMainPage(home);
        platform::Window *window = application->MainWindow();
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Colours are sampled only after the first load has ended, so the page does not change
        // under the test while it is being read.
        ASSERT_TRUE(WaitUntil([this] { return !home->FirstLoadPending; }, 15000));
        // A widget gets keyboard focus only while its window is active, and the focus test waits
        // on hasFocus().
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // GoogleTest calls this even when SetUp skipped or stopped at a failed assertion, so nothing
    // here touches the page.
    void TearDown() override
    {
        RealtimeClient::Instance()->Disconnect();
        SessionTest::TearDown();
        // The palette and the style sheet belong to the application object, which outlives the
        // test. Without this reset the dark palette would carry over into whatever test runs next
        // in the process.
        QApplication::setPalette(lightPalette);
        qApp->setStyleSheet(QString());
    }

    // The colour the page shows at `point` of `widget`: what a text there is drawn on.
    QColor ShownAt(const QWidget *widget, QPoint point) const
    {
        // The point is in the widget's own coordinates and may lie outside it: the focus test
        // passes x = -3 to read what is beside a control. The widget must be a descendant of the
        // page for mapTo to work.
        const QPoint onPage = widget->mapTo(home, point);
        // Grabbing the page rather than the widget includes whatever parents and neighbours paint
        // at that spot.
        return home->grab(QRect(onPage, QSize(1, 1))).toImage().pixelColor(0, 0);
    }

    static QColor TextOf(QWidget *widget)
    {
        // Style sheet colours reach a widget's palette when it is polished, so reading the palette
        // earlier could give the colours from before the style sheet.
        widget->ensurePolished();
        // The foreground role differs by widget type, for example WindowText for a label and
        // ButtonText for a push button, so one helper serves both.
        return widget->palette().color(widget->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       widget->foregroundRole());
    }

    // Initialised when the fixture is constructed, before SetUp replaces the palette, so it holds
    // the value that TearDown puts back.
    const QPalette lightPalette = QGuiApplication::palette();
    Theme theme = Theme::Light;
    HomePage *home = nullptr;
};

void ExpectReadable(const QList<TextOnBackground> &texts)
{
    // An empty list would let the loop pass without comparing anything. The assertion leaves only
    // this helper, not the calling test.
    ASSERT_FALSE(texts.isEmpty());
    for (const TextOnBackground &pair : texts) {
        // A ratio of exactly 4.5 passes. EXPECT keeps the loop going, so one run reports every
        // unreadable pair.
        EXPECT_GE(ContrastRatio(pair.text, pair.background), 4.5)
            << pair.what << ": " << pair.text.name().toStdString() << " on "
            << pair.background.name().toStdString();
    }
}

TEST_P(HomeThemeTest, InfoLineAndTabStrip_Readable)
{
    QList<TextOnBackground> texts;
    const auto stripBackground = [this] {
        return ShownAt(home->InfoStrip,
                       QPoint(home->InfoStrip->width() - 4, home->InfoStrip->height() / 2));
    };
    // The background is sampled 4 pixels in from the strip's right end at half height. The lambda
    // grabs anew at each call, so the entry after the switch is toggled gets the background shown
    // then.
    texts.append({ "information line", TextOf(home->InfoLabel), stripBackground() });
    // The second endpoint set turns the line red.
    home->EndpointSetSwitch->setToggled(true);
    texts.append({ "information line, second set", TextOf(home->InfoLabel), stripBackground() });

    ASSERT_GE(TabCount(home), 1);
    QPushButton *title = TabTitle(home, 0);
    title->ensurePolished();
    texts.append({ "tab title", TextOf(title), title->palette().color(QPalette::Button) });
    QPushButton *close = TabClose(home, 0);
    close->show();
    close->ensurePolished();
    const QPoint strip = close->mapTo(home->TabStrip, QPoint(1, 1));
    // The row is one pixel below the close button's top, but the column is near the strip's right
    // end, so the sample is the strip's colour and not the button's own drawing.
    texts.append({ "tab close", TextOf(close),
                   ShownAt(home->TabStrip, QPoint(home->TabStrip->width() - 3, strip.y())) });
    ExpectReadable(texts);
}

TEST_P(HomeThemeTest, SettingsPanelAndItsPicker_Readable_OnSwitchLooksOn)
{
    QTest::mouseClick(home->AvatarButton, Qt::LeftButton);
    ASSERT_TRUE(home->SettingsPanel->isVisible());
    const QColor panel = home->SettingsPanel->BackgroundColor();
    QList<TextOnBackground> texts;
    for (QLabel *label : home->SettingsPanel->findChildren<QLabel *>()) {
        // Hidden labels are left out, which is why the panel has to be opened by the click first.
        if (label->isVisible()) {
            texts.append({ label->text().toStdString(), TextOf(label), panel });
        }
    }
    QComboBox *picker = home->BackgroundColorPicker;
    picker->ensurePolished();
    const QPalette colours = picker->palette();
    texts.append(
        { "picker", colours.color(QPalette::ButtonText), colours.color(QPalette::Button) });
    texts.append({ "picker placeholder", colours.color(QPalette::PlaceholderText),
                   colours.color(QPalette::Button) });
    picker->showPopup();
    QAbstractItemView *list = picker->view();
    // The list's palette is read once the popup is really showing.
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
    const QPalette rows = list->palette();
    texts.append({ "picker row", rows.color(QPalette::Text), rows.color(QPalette::Base) });
    texts.append({ "picker highlighted row", rows.color(QPalette::HighlightedText),
                   rows.color(QPalette::Highlight) });
    // The colours were copied into the list above, so closing the popup does not affect the
    // checks.
    picker->hidePopup();
    ExpectReadable(texts);

    // Not text, so 3:1: the thumb of a switch that is on against its track, the focus ring
    // against the panel.
    home->RememberMeSwitch->setToggled(true);
    // These colours come from the switch's accessors rather than from pixels. They are compared
    // directly because ExpectReadable would demand 4.5.
    const platform::Switch *on = home->RememberMeSwitch;
    EXPECT_GE(ContrastRatio(on->OnThumbColor(), on->OnColor()), 3.0);
    EXPECT_GE(ContrastRatio(on->OnThumbColor(), panel), 3.0);
    EXPECT_GE(ContrastRatio(on->FocusColor(), panel), 3.0);
}

TEST_P(HomeThemeTest, SideMenuRows_ReadableAtEveryLevelPlainHoveredAndLeft)
{
    auto *menu = qobject_cast<MenuTreeView *>(home->SideMenu);
    home->ToggleSideMenu();
    // Expanding nodes can add rows, so the second loop asks for DrawnNodes() again instead of
    // reusing this list.
    for (MenuNode *node : menu->MenuModel()->DrawnNodes()) {
        node->SetIsExpanded(true);
    }
    QList<TextOnBackground> texts;
    int deepest = 0;
    for (MenuNode *node : menu->MenuModel()->DrawnNodes()) {
        // One index serves all three readings: data() asks the model each time, so the same index
        // gives the plain, hovered and left colours in turn.
        const QModelIndex index = menu->IndexOf(node);
        const int level = index.data(MenuTreeModel::LevelRole).toInt();
        deepest = std::max(deepest, level);
        const std::string what = node->Caption.toStdString();
        texts.append({ what, index.data(Qt::ForegroundRole).value<QColor>(),
                       index.data(MenuTreeModel::CaptionBackgroundRole).value<QColor>() });
        // The handlers are called directly, so the result does not depend on where the real
        // pointer is. Each node adds three pairs; four nodes would give twelve.
        menu->OnMenuItemPointerEntered(node);
        texts.append({ what + " hovered", index.data(Qt::ForegroundRole).value<QColor>(),
                       index.data(MenuTreeModel::CaptionBackgroundRole).value<QColor>() });
        menu->OnMenuItemPointerExited(node);
        texts.append({ what + " left", index.data(Qt::ForegroundRole).value<QColor>(),
                       index.data(MenuTreeModel::CaptionBackgroundRole).value<QColor>() });
    }
    // Proves that the sampled rows reach the last level. Levels are compared with LevelCount
    // itself, so the deepest row must report that number, not one less.
    EXPECT_EQ(deepest, MenuLevelTemplate::LevelCount);
    ExpectReadable(texts);
}

TEST_P(HomeThemeTest, ChatPanel_Readable)
{
    const QColor panel = home->ChatPanel->BackgroundColor();
    QList<TextOnBackground> texts;
    for (QLabel *label : home->ChatPanel->findChildren<QLabel *>()) {
        // A label without text has nothing to read, so its colours are not checked.
        if (label->isVisible() && !label->text().isEmpty()) {
            texts.append({ label->objectName().toStdString(), TextOf(label), panel });
        }
    }
    // Shown explicitly, so the check does not depend on whether the chat currently displays the
    // entry.
    home->MessageEntry->show();
    home->MessageEntry->ensurePolished();
    const QPalette entry = home->MessageEntry->palette();
    texts.append({ "message entry", entry.color(QPalette::Text), entry.color(QPalette::Base) });
    texts.append({ "message placeholder", entry.color(QPalette::PlaceholderText),
                   entry.color(QPalette::Base) });
    ExpectReadable(texts);
}

// A focused control of the home page wears a ring that stands out on what lies around it; without
// the focus the same place shows something else.
TEST_P(HomeThemeTest, FocusedControls_ShowARing)
{
    // Opens the settings panel, since a hidden widget cannot take focus and the loop below parks
    // the focus on the panel's picker.
    QTest::mouseClick(home->AvatarButton, Qt::LeftButton);
    ASSERT_GE(TabCount(home), 1);
    // Each control with where its box begins: a tab's title keeps a margin of 10 at its left.
    for (const auto &[control, left] :
         std::initializer_list<std::pair<QWidget *, int>> { { home->MenuButton, 0 },
                                                            { home->AvatarButton, 0 },
                                                            { TabTitle(home, 0), 10 },
                                                            { home->ChangePasswordLink, 0 },
                                                            { home->ChatCloseLabel, 0 } }) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The middle of the box's left edge, clear of rounded corners; beside it, what lies
        // around.
        const QPoint edge(left, control->height() / 2);
        // The picker is not among the tested controls, so focus starts each round elsewhere and
        // the unfocused colour is taken without a ring.
        home->BackgroundColorPicker->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return home->BackgroundColorPicker->hasFocus(); }));
        const QColor unfocused = ShownAt(control, edge);
        // The reason passed is the one Qt uses for the Tab key, so the control is focused as by
        // keyboard.
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitUntil([&] { return control->hasFocus(); }));
        const QColor focused = ShownAt(control, edge);
        // Three pixels left of the edge. For a tab title 30 high the edge is (10, 15) and this
        // point (7, 15), inside its margin; for the other controls it falls outside the widget.
        const QColor around = ShownAt(control, edge - QPoint(3, 0));
        // Contrast alone would also pass for a border that is drawn all the time; the change of
        // colour ties it to the focus.
        EXPECT_NE(focused, unfocused);
        EXPECT_GE(ContrastRatio(focused, around), 3.0)
            << focused.name().toStdString() << " beside " << around.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, HomeThemeTest,
                         ::testing::Combine(::testing::Values(std::string("sqlite")),
                                            ::testing::Values(Theme::Light, Theme::Dark)),
                         [](const auto &info) {
                             // The theme alone keeps the names unique, because the first parameter
                             // has a single value.
                             return std::string(std::get<1>(info.param) == Theme::Light ? "Light"
                                                                                        : "Dark");
                         });

} // namespace
