/*
 * Checks the application's style sheet by applying it to real widgets and reading back what Qt
 * made of it: palette colours, properties, sizes and fonts, and pixels of a rendered image where
 * only painting tells. The sheet belongs to the whole application, so a test that sets it takes it
 * off again through StyledTest or an AppearanceGuard. A widget that has not been shown gets its
 * style from ensurePolished, which therefore comes before the values are read. The colour tests
 * are tables of widget factories and expected colours, run once for each theme.
 */
#include "app/app_color_resources.h"
#include "app/app_style_resources.h"
#include "platform/image_button.h"
#include "platform/page.h"
#include "platform/popup_card_view.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "support/scoped_globals.h"
#include "support/wait.h"
#include "widgets/dense_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Theme = AppStyleResources::Theme;
using Colors = AppColorResources;

// A made-up name, so that a widget reporting this family can only have it from the sheet.
const QString TestFamily = QStringLiteral("Backdesk Test Sans");

std::string ThemeName(Theme theme)
{
    return theme == Theme::Light ? "Light" : "Dark";
}

// Each test styles the application itself and leaves it unstyled.
class StyledTest : public ::testing::Test
{
protected:
    void UseSheet(Theme theme)
    {
        // Qt also restyles the widgets that already exist, which lets a test switch the theme
        // halfway through.
        qApp->setStyleSheet(AppStyleResources::StyleSheet(theme, TestFamily));
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

TEST(AppColorResourcesTest, Palette_HoldsThe32KeysWithExactColours)
{
    const QList<QString> keys = AppColorResources::Keys();
    EXPECT_EQ(keys.size(), 32);
    // A set drops duplicates, so the same 32 here means that no key is listed twice.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 32);
    EXPECT_EQ(keys.first(), QStringLiteral("AccentColor"));
    EXPECT_EQ(keys.last(), QStringLiteral("Grey14Brush"));

    const QBrush accent = AppColorResources::Brush(u"AccentBrush");
    EXPECT_EQ(accent.style(), Qt::SolidPattern);
    EXPECT_EQ(accent.color(), QColor(81, 43, 212, 255));
    EXPECT_EQ(AppColorResources::Brush(u"Grey6EBrush").color(), QColor(110, 110, 110));
    EXPECT_EQ(AppColorResources::Color(u"WhiteColor"), QColor(255, 255, 255, 255));
    EXPECT_EQ(AppColorResources::Color(u"BlackColor"), QColor(0, 0, 0, 255));
    // An alpha of 255 is fully opaque, so no palette colour lets what lies behind it show through.
    for (const AppColorResources::Entry &entry : AppColorResources::Colors()) {
        EXPECT_EQ(entry.Color.alpha(), 255) << entry.Key.toStdString();
    }

    // A failed lookup gives an empty value and does not throw: a brush's key is no colour key and
    // yields an invalid QColor, and an unknown brush key yields NoBrush.
    EXPECT_FALSE(AppColorResources::Color(u"AccentBrush").isValid());
    EXPECT_EQ(AppColorResources::Brush(u"NoSuchBrush").style(), Qt::NoBrush);
}

// One themed colour: the widget that carries it, where in its palette it shows, and its light
// and dark values.
struct ThemedColour
{
    const char *name;
    // A factory and not a widget, because the table is built when the tests are registered, while
    // each test makes and owns a fresh widget.
    std::function<QWidget *()> make;
    bool disabled;
    // The role depends on the widget: text colour is read from ButtonText on a button, WindowText
    // on a label and Text on an entry.
    QPalette::ColorRole role;
    QColor light;
    QColor dark;
    // Date and time edits draw their text through an inner line edit; that is the one to read.
    bool innerLineEdit = false;
};

// Combines every colour with both themes: 13 rows and 2 themes make 26 tests.
class ThemedColourTest : public StyledTest,
                         public ::testing::WithParamInterface<std::tuple<ThemedColour, Theme>>
{
};

TEST_P(ThemedColourTest, PolishedWidget_CarriesTheThemesColour)
{
    const auto &[colour, theme] = GetParam();
    UseSheet(theme);
    const std::unique_ptr<QWidget> widget(colour.make());
    widget->setEnabled(!colour.disabled);
    // Until it is polished, a widget that was not shown still has its default palette, and the
    // comparison would say nothing about the sheet.
    widget->ensurePolished();
    QWidget *probe = widget.get();
    // The inner line edit is a widget with a palette of its own, so it is polished separately. The
    // assertion stops the test if the input holds none.
    if (colour.innerLineEdit) {
        probe = widget->findChild<QLineEdit *>();
        ASSERT_NE(probe, nullptr);
        probe->ensurePolished();
    }
    // A palette keeps its disabled colours beside the active ones, so the group read has to match
    // the state set above.
    const QPalette::ColorGroup group = colour.disabled ? QPalette::Disabled : QPalette::Active;
    EXPECT_EQ(probe->palette().color(group, colour.role),
              theme == Theme::Light ? colour.light : colour.dark);
}

// Returns a factory that makes a T with its default constructor and leaves it to the caller to
// own. A widget that needs more setting up, such as the editable picker below, brings its own
// lambda.
template<typename T> std::function<QWidget *()> Make()
{
    return [] {
        return new T;
    };
}

// Each row gives the light value before the dark one. An enabled and a disabled row for the same
// widget may share a role, since the test picks the palette group from the disabled flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThemedColourTest,
    ::testing::Combine(
        ::testing::Values(
            ThemedColour { "ButtonText", Make<QPushButton>(), false, QPalette::ButtonText,
                           Colors::WhiteColor, Colors::AccentDarkTextColor },
            ThemedColour { "DisabledButtonText", Make<QPushButton>(), true, QPalette::ButtonText,
                           Colors::Grey14Color, Colors::GreyC8Color },
            ThemedColour { "LabelText", Make<QLabel>(), false, QPalette::WindowText,
                           Colors::BlackColor, Colors::WhiteColor },
            ThemedColour { "DisabledLabelText", Make<QLabel>(), true, QPalette::WindowText,
                           Colors::GreyACColor, Colors::Grey40Color },
            ThemedColour { "EntryText", Make<QLineEdit>(), false, QPalette::Text,
                           Colors::BlackColor, Colors::WhiteColor },
            ThemedColour { "DisabledEntryText", Make<QLineEdit>(), true, QPalette::Text,
                           Colors::GreyACColor, Colors::Grey40Color },
            ThemedColour { "DisabledEditorText", Make<QPlainTextEdit>(), true, QPalette::Text,
                           Colors::GreyACColor, Colors::Grey40Color },
            ThemedColour { "PickerText", Make<QComboBox>(), false, QPalette::ButtonText,
                           Colors::Grey21Color, Colors::WhiteColor },
            ThemedColour { "DisabledCheckBox", Make<QCheckBox>(), true, QPalette::Text,
                           Colors::GreyACColor, Colors::Grey40Color },
            ThemedColour { "DateText", Make<QDateEdit>(), false, QPalette::Text,
                           Colors::Grey21Color, Colors::WhiteColor, true },
            // The date picker is the one input whose disabled text is not the common grey.
            ThemedColour { "DisabledDateText", Make<QDateEdit>(), true, QPalette::Text,
                           Colors::GreyC8Color, Colors::Grey6EColor, true },
            ThemedColour { "DisabledTimeText", Make<QTimeEdit>(), true, QPalette::Text,
                           Colors::GreyACColor, Colors::Grey40Color, true },
            ThemedColour { "PageBackground", Make<platform::Page>(), false, QPalette::Window,
                           Colors::WhiteColor, Colors::NearBlackColor }),
        ::testing::Values(Theme::Light, Theme::Dark)),
    [](const auto &info) {
        // "ButtonText" under the light theme becomes "ButtonTextLight". The row names have to
        // differ, because googletest refuses duplicate names.
        return std::string(std::get<0>(info.param).name) + ThemeName(std::get<1>(info.param));
    });

// A colour that a platform widget which paints itself reads from a property the sheet sets.
struct PropertyColour
{
    const char *name;
    std::function<QWidget *()> make;
    // Looked up by name at run time, so the compiler does not notice a misspelt one. The test
    // checks that it exists before reading it.
    const char *property;
    QColor light;
    QColor dark;
};

class PropertyColourTest : public StyledTest,
                           public ::testing::WithParamInterface<std::tuple<PropertyColour, Theme>>
{
};

TEST_P(PropertyColourTest, PolishedWidget_HoldsTheThemesColourInItsProperty)
{
    const auto &[colour, theme] = GetParam();
    const std::unique_ptr<QWidget> widget(colour.make());
    // A renamed property would leave the sheet's colour with nowhere to go: that is a failure.
    ASSERT_GE(widget->metaObject()->indexOfProperty(colour.property), 0)
        << widget->metaObject()->className() << " has no property " << colour.property;
    UseSheet(theme);
    // The sheet's value reaches the property while the widget is polished; before that the
    // property holds the widget's own default.
    widget->ensurePolished();
    EXPECT_EQ(widget->property(colour.property).value<QColor>(),
              theme == Theme::Light ? colour.light : colour.dark);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyColourTest,
    ::testing::Combine(
        ::testing::Values(
            // On, a switch shows an accent track and a thumb that stands out on it; off, the
            // grey thumb.
            PropertyColour { "SwitchOnTrack", Make<platform::Switch>(), "onColor",
                             Colors::AccentPaleColor, Colors::AccentMutedColor },
            PropertyColour { "SwitchOnThumb", Make<platform::Switch>(), "onThumbColor",
                             Colors::AccentColor, Colors::WhiteColor },
            PropertyColour { "SwitchOffThumb", Make<platform::Switch>(), "offThumbColor",
                             Colors::Grey91Color, Colors::Grey6EColor },
            PropertyColour { "SwitchDisabledTrack", Make<platform::Switch>(), "disabledOnColor",
                             Colors::GreyACColor, Colors::Grey40Color },
            PropertyColour { "SwitchDisabledThumb", Make<platform::Switch>(), "disabledThumbColor",
                             Colors::GreyACColor, Colors::Grey40Color },
            PropertyColour { "BorderStroke", Make<platform::RoundedBorder>(), "defaultStrokeColor",
                             Colors::GreyC8Color, Colors::Grey6EColor }),
        ::testing::Values(Theme::Light, Theme::Dark)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + ThemeName(std::get<1>(info.param));
    });

// A popup's card takes the theme's border colour and keeps its own rounded corners, whatever the
// theme's border style says.
class PopupCardStyleTest : public StyledTest, public ::testing::WithParamInterface<Theme>
{
};

TEST_P(PopupCardStyleTest, CardBorder_KeepsItsCornersAndTakesTheThemesStroke)
{
    UseSheet(GetParam());
    platform::PopupCardView card;
    card.CardBorder->ensurePolished();
    // Compared with the card's own constant, so a radius that the theme's border style forced on
    // the card would show up here.
    EXPECT_EQ(card.CardBorder->CornerRadius(), platform::PopupCardView::CornerRadius);
    EXPECT_EQ(card.CardBorder->DefaultStrokeColor(),
              GetParam() == Theme::Light ? Colors::GreyC8Color : Colors::Grey6EColor);
    // grab paints the card without showing it. The pixel at 0,0 lies outside a rounded outline and
    // the middle of the top row lies on it, so with square corners the two would be alike.
    const QImage image = card.grab().toImage();
    EXPECT_NE(image.pixelColor(0, 0), image.pixelColor(image.width() / 2, 0))
        << "the corner is not drawn as the edge is";
}

INSTANTIATE_TEST_SUITE_P(Themes, PopupCardStyleTest, ::testing::Values(Theme::Light, Theme::Dark),
                         [](const auto &info) { return ThemeName(info.param); });

// Renders `widget` alone inside a plain magenta backdrop, so that what it does not paint (its
// rounded corners, a missing background) shows magenta.
QImage RenderOnMagenta(QWidget *widget)
{
    QWidget backdrop;
    QPalette palette = backdrop.palette();
    palette.setColor(QPalette::Window, Qt::magenta);
    backdrop.setPalette(palette);
    // Makes the backdrop fill itself with the Window colour set above; this is the magenta that
    // shows through.
    backdrop.setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(&backdrop);
    // Without margins the image is as large as the widget, and its pixel at 0,0 is the widget's
    // own corner. The callers' measurements rest on this.
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the widget a child of the backdrop, which deletes it when the function
    // returns. The widget has to come from new, and a caller must not use it afterwards.
    layout->addWidget(widget);
    backdrop.adjustSize();
    return backdrop.grab().toImage();
}

// Makes a new button for each state, since RenderOnMagenta deletes the one it is given.
QImage RenderButton(bool enabled)
{
    auto *button = new QPushButton(QStringLiteral("OK"));
    button->setEnabled(enabled);
    return RenderOnMagenta(button);
}

class ButtonLookTest : public StyledTest, public ::testing::WithParamInterface<Theme>
{
};

TEST_P(ButtonLookTest, Button_IsRoundedAndPaintsTheThemesBackground)
{
    const Theme theme = GetParam();
    UseSheet(theme);
    const bool light = theme == Theme::Light;

    const QImage enabled = RenderButton(true);
    // 10 above and below the text and 14 beside it: 44 high, as the minimum asks.
    EXPECT_EQ(enabled.height(), 44);
    // Row 3 lies below the top edge and above the text, which begins 10 pixels down, so no letter
    // can colour this pixel.
    const QColor background = enabled.pixelColor(enabled.width() / 2, 3);
    EXPECT_EQ(background, light ? Colors::AccentColor : Colors::AccentLightColor);
    // Where the corner is rounded the backdrop shows through; a square one would have the button's
    // background here.
    EXPECT_NE(enabled.pixelColor(0, 0), background) << "corner not rounded";

    // The disabled background is read at the same place as the enabled one, so the two colours can
    // be compared directly.
    const QImage disabled = RenderButton(false);
    EXPECT_EQ(disabled.pixelColor(disabled.width() / 2, 3),
              light ? Colors::GreyC8Color : Colors::Grey40Color);
}

INSTANTIATE_TEST_SUITE_P(Themes, ButtonLookTest, ::testing::Values(Theme::Light, Theme::Dark),
                         [](const auto &info) { return ThemeName(info.param); });

struct InputKind
{
    const char *name;
    std::function<QWidget *()> make;
    // False leaves out the font check for this kind; it does not say which font is expected
    // instead.
    bool takesPrimaryFont;
    // Buttons and check marks keep the touch size inside a dense screen too.
    bool keepsTouchSizeWhenDense = false;
};

class InputKindTest : public StyledTest, public ::testing::WithParamInterface<InputKind>
{
};

TEST_P(InputKindTest, Input_IsAtLeast44By44)
{
    UseSheet(Theme::Light);
    const std::unique_ptr<QWidget> widget(GetParam().make());
    widget->ensurePolished();
    // Compared for equality: the sheet sets the minimum to exactly 44 by 44, and the input may
    // still grow beyond it.
    EXPECT_EQ(widget->minimumSize(), QSize(44, 44));
    if (GetParam().takesPrimaryFont) {
        EXPECT_EQ(widget->font().family(), TestFamily);
    }
    // An inner line edit must not add an entry's minimum inside the input around it.
    if (auto *inner = widget->findChild<QLineEdit *>()) {
        // Reached by the inputs that contain a line edit, such as the date, time and editable
        // pickers. The others find none and skip this check.
        inner->ensurePolished();
        EXPECT_LT(inner->minimumHeight(), 44);
    }
}

// The sheet sets no minimum on an input of a dense screen, so the size its screen gives it in
// code stays through a switch of theme; an input marked to keep the touch size keeps it.
TEST_P(InputKindTest, InsideADenseScreen_KeepsTheSizeOfItsCode_UnlessItKeepsTheTouchSize)
{
    UseSheet(Theme::Light);
    QWidget screen;
    widgets::UseDenseStyle(&screen);
    // Made on the heap and given to the screen as a child, which deletes it at the end of the
    // test.
    QWidget *sized = GetParam().make();
    sized->setParent(&screen);
    // A fixed size sets the minimum and the maximum alike, so both are checked after the switch.
    sized->setFixedSize(30, 20);
    QWidget *kept = GetParam().make();
    kept->setParent(&screen);
    // Marked before the first polish, so the sheet already sees the mark when it is first applied,
    // as it does the dense style of the screen.
    widgets::KeepTouchSize(kept);
    screen.ensurePolished();
    sized->ensurePolished();
    kept->ensurePolished();

    // The switch makes Qt apply a sheet to the existing widgets again. A rule with a minimum for
    // dense inputs would overwrite the 30 by 20 here.
    UseSheet(Theme::Dark);
    if (GetParam().keepsTouchSizeWhenDense) {
        // For these kinds the sheet's minimum wins over the smaller size set in code.
        EXPECT_EQ(sized->minimumSize(), QSize(44, 44));
    } else {
        EXPECT_EQ(sized->minimumSize(), QSize(30, 20));
        EXPECT_EQ(sized->maximumSize(), QSize(30, 20));
    }
    // This one was given no size in code, so its 44 by 44 comes from the sheet, for every kind in
    // the table.
    EXPECT_EQ(kept->minimumSize(), QSize(44, 44));
}

// The first flag asks for the font check, the second says that the kind keeps 44 by 44 in a dense
// screen. A row that gives just one flag takes false for the second.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InputKindTest,
    ::testing::Values(InputKind { "Button", Make<QPushButton>(), true, true },
                      InputKind { "Entry", Make<QLineEdit>(), true },
                      InputKind { "PlainEditor", Make<QPlainTextEdit>(), true },
                      InputKind { "RichEditor", Make<QTextEdit>(), true },
                      InputKind { "Picker", Make<QComboBox>(), true },
                      InputKind { "EditablePicker",
                                  [] {
                                      // A combo box gets its inner line edit when it is made
                                      // editable, so this row covers a case that the plain picker
                                      // does not.
                                      auto *combo = new QComboBox;
                                      combo->setEditable(true);
                                      return combo;
                                  },
                                  true },
                      InputKind { "DatePicker", Make<QDateEdit>(), true },
                      InputKind { "TimePicker", Make<QTimeEdit>(), true },
                      InputKind { "CheckBox", Make<QCheckBox>(), false, true },
                      InputKind { "RadioButton", Make<QRadioButton>(), true, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AppStyleResourcesTest, TitleLabelStyle_AppliesByKey)
{
    // Does here what TearDown does for StyledTest. As the first local it is destroyed last, after
    // the label is gone.
    const testing_support::AppearanceGuard appearance;
    qApp->setStyleSheet(AppStyleResources::StyleSheet(Theme::Light, TestFamily));
    QLabel title;
    // The style is chosen by a property on the label, which has to be set before polishing: Qt
    // does not restyle a widget just because a property changed later.
    title.setProperty(AppStyleResources::StyleKeyProperty,
                      QString::fromLatin1(AppStyleResources::LargeTitleLabelStyle));
    title.ensurePolished();
    EXPECT_EQ(title.palette().color(QPalette::WindowText), Colors::NavyColor);
    EXPECT_EQ(title.font().pixelSize(), 32);
    // The mask drops the vertical part of the alignment, which this test leaves open.
    EXPECT_EQ(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// The client keeps its own light look: applied under a dark desktop palette it is light, and the
// desktop turning dark or light while it runs changes nothing of it.
TEST(AppStyleResourcesTest, Apply_KeepsTheLightLookWhateverTheDesktopsPalette)
{
    const testing_support::AppearanceGuard appearance;
    const QPalette original = QGuiApplication::palette();
    const QString family = QStringLiteral("Backdesk Follow Sans");
    // Built before Apply, as the exact text that the application's sheet must have then and after
    // each change of palette.
    const QString lightSheet = AppStyleResources::StyleSheet(Theme::Light, family);
    QPalette dark = original;
    dark.setColor(QPalette::Window, Colors::NearBlackColor);
    dark.setColor(QPalette::WindowText, Colors::WhiteColor);
    dark.setColor(QPalette::Base, Colors::Grey21Color);
    dark.setColor(QPalette::Text, Colors::WhiteColor);

    // Set before Apply, so that a look derived from the palette in force would come out dark.
    QApplication::setPalette(dark);
    AppStyleResources::Apply(*qApp, family);
    EXPECT_EQ(qApp->styleSheet(), lightSheet);
    // Apply replaces the application's palette as well as the sheet; otherwise whatever the sheet
    // does not cover would stay dark.
    EXPECT_EQ(QGuiApplication::palette(), AppStyleResources::Palette());
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::PlaceholderText), Colors::GreyC8Color);
    EXPECT_EQ(QGuiApplication::font().family(), family);
    EXPECT_EQ(QGuiApplication::font().pixelSize(), AppStyleResources::PrimaryFontPixelSize);

    QPushButton button(QStringLiteral("OK"));
    QLineEdit entry;
    // The two text colours come from the sheet and are compared exactly. The backgrounds are only
    // asked to be light: lightness runs from 0 to 255, so above 200 leaves room for the precise
    // shade.
    const auto expectLight = [&] {
        button.ensurePolished();
        entry.ensurePolished();
        EXPECT_EQ(button.palette().color(QPalette::ButtonText), Colors::WhiteColor);
        EXPECT_EQ(entry.palette().color(QPalette::Text), Colors::BlackColor);
        EXPECT_GT(entry.palette().color(QPalette::Base).lightness(), 200);
        EXPECT_GT(QGuiApplication::palette().color(QPalette::Window).lightness(), 200);
    };
    expectLight();

    // The desktop turning light and dark again while the client runs.
    for (const QPalette &desktop : { original, dark }) {
        // Setting the palette from outside stands for the desktop's change, to light in the first
        // round and dark in the second.
        QApplication::setPalette(desktop);
        // The client's palette may come back only once events have been handled, so the test polls
        // for it before checking the widgets.
        EXPECT_TRUE(testing_support::WaitUntil(
            [&] { return QGuiApplication::palette() == AppStyleResources::Palette(); }));
        EXPECT_EQ(qApp->styleSheet(), lightSheet);
        expectLight();
    }
}

// Image buttons are tool buttons marked by platform::UseImageButtonStyle: the sheet gives them
// the touch minimum, or leaves the size their code gave them, through a switch of theme too.
TEST_F(StyledTest, ImageButton_TakesTheTouchMinimumOrKeepsItsOwnSize)
{
    UseSheet(Theme::Light);
    QToolButton touch;
    touch.setIconSize(QSize(20, 20));
    touch.ensurePolished();
    // This button was polished before it was marked, so the mark has to take effect on a widget
    // that already has its style. The other button is marked first and polished afterwards.
    platform::UseImageButtonStyle(&touch);
    EXPECT_EQ(touch.minimumSize(), QSize(44, 44));

    QToolButton own;
    // Sets the minimum and maximum height, while the next line sets just a minimum width. That is
    // why only the maximum height is checked at the end.
    own.setFixedHeight(150);
    own.setMinimumWidth(150);
    platform::UseImageButtonStyle(&own, platform::ImageButtonSize::Own);
    own.ensurePolished();
    EXPECT_EQ(own.minimumSize(), QSize(150, 150));

    // The second sheet is applied to both buttons anew, and neither the 44 nor the 150 may change
    // because of it.
    UseSheet(Theme::Dark);
    touch.ensurePolished();
    own.ensurePolished();
    EXPECT_EQ(touch.minimumSize(), QSize(44, 44));
    EXPECT_EQ(own.minimumSize(), QSize(150, 150));
    EXPECT_EQ(own.maximumHeight(), 150);
}

// A disabled image button paints no button background or border: only its icon shows.
TEST_F(StyledTest, DisabledImageButton_PaintsNoBackground)
{
    UseSheet(Theme::Light);
    // Comes from new because RenderOnMagenta passes it to the backdrop, which deletes it.
    auto *button = new QToolButton;
    platform::UseImageButtonStyle(button);
    button->setEnabled(false);
    const QImage image = RenderOnMagenta(button);
    // Makes sure that the button has its touch width, so that the points below are not taken from
    // an image of no size.
    ASSERT_GE(image.width(), 44);
    // The corners alone could be magenta through rounding, so the middle is read too. The button
    // was given no icon, so nothing should be painted there either.
    for (const QPoint point : { QPoint(0, 0), QPoint(image.width() / 2, image.height() / 2),
                                QPoint(image.width() - 1, image.height() - 1) }) {
        EXPECT_EQ(image.pixelColor(point), QColor(Qt::magenta)) << point.x() << "," << point.y();
    }
}

} // namespace
