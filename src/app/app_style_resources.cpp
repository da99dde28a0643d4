#include "app_style_resources.h"

#include "app_color_resources.h"

#include "platform/image_button.h"
#include "widgets/dense_style.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStringList>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Theme = AppStyleResources::Theme;
using Colors = AppColorResources;

QString Hex(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// The family comes from a font file; quotes and backslashes in it are escaped rather than
// allowed to end the string early.
QString QuotedFamily(const QString &family)
{
    if (family.isEmpty()) {
        return {};
    }
    QString escaped;
    for (const QChar c : family) {
        if (c == u'"' || c == u'\\') {
            escaped += u'\\';
        }
        if (c.isPrint()) {
            escaped += c;
        }
    }
    return u'"' + escaped + u'"';
}

QColor PlaceholderColor(Theme theme)
{
    return theme == Theme::Light ? Colors::GreyC8Color : Colors::Grey6EColor;
}

struct Declaration
{
    const char *property = nullptr;
    QString value;
};

// Collects the rules of one theme's sheet.
class SheetWriter
{
public:
    explicit SheetWriter(Theme theme)
        : theme(theme)
    {
    }

    // A theme pair: the first colour in the light theme, the second in the dark one.
    QString Pair(const QColor &light, const QColor &dark) const
    {
        return Hex(theme == Theme::Light ? light : dark);
    }

    void Section(const QString &title) { text += u"\n/* "_s + title + u" */\n"_s; }

    // A declaration with an empty value (a font family that was not given) is left out.
    void Rule(const QString &selectors, std::initializer_list<Declaration> declarations)
    {
        text += selectors + u" {\n"_s;
        for (const Declaration &declaration : declarations) {
            if (!declaration.value.isEmpty()) {
                text += u"    "_s + QLatin1String(declaration.property) + u": "_s
                    + declaration.value + u";\n"_s;
            }
        }
        text += u"}\n"_s;
    }

    QString Text() const { return text; }

private:
    Theme theme = Theme::Light;
    QString text;
};

// Sizes are in device-independent pixels, which is what "px" means in a Qt style sheet.
constexpr int MinimumSide = 44;
const QString Transparent = u"transparent"_s;

QString Pixels(int pixels)
{
    return QString::number(pixels) + u"px"_s;
}

// Qt measures min-height and min-width inside the frame that the style draws around an input
// with a native border, and that frame's width depends on the style (1 px for a line edit and
// 3 px for a spin box in Fusion). Taking the current style's frame off keeps the whole input at
// 44 by 44.
QString MinimumInsideFrame(QStyle::PixelMetric frameMetric)
{
    const bool hasWidgets = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    const int frame = hasWidgets ? QApplication::style()->pixelMetric(frameMetric) : 0;
    return Pixels(std::max(0, MinimumSide - 2 * frame));
}

// Keeps the application in its own light look: the desktop switching between light and dark
// (or anything else) changing the application palette is answered by putting the client's palette
// back, and Qt 6.4 has no other signal for it than the palette change itself.
class LookKeeper : public QObject
{
public:
    explicit LookKeeper(QApplication &app)
        : QObject(&app)
        , app(app)
    {
        app.installEventFilter(this);
    }

    void SetFontFamily(const QString &family) { fontFamily = family; }

    // Brings palette, font and sheet in line with the client's look, touching only what differs.
    // The palette and style changes it makes itself then find nothing left to do, so they settle
    // instead of looping.
    void Refresh()
    {
        const QScopedValueRollback guard(refreshing, true);
        const QPalette palette = AppStyleResources::Palette();
        if (QGuiApplication::palette() != palette) {
            QApplication::setPalette(palette);
        }

        QFont font = QGuiApplication::font();
        if (!fontFamily.isEmpty()) {
            font.setFamily(fontFamily);
        }
        font.setPixelSize(AppStyleResources::PrimaryFontPixelSize);
        if (font != QGuiApplication::font()) {
            QApplication::setFont(font);
        }

        const QString sheet = AppStyleResources::StyleSheet(Theme::Light, fontFamily);
        if (app.styleSheet() != sheet) {
            app.setStyleSheet(sheet);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &app && event->type() == QEvent::ApplicationPaletteChange && !refreshing
            && !refreshQueued) {
            // Restyling from inside the palette broadcast would re-polish every widget while Qt
            // is still telling them about the change; one pass later it also coalesces bursts.
            refreshQueued = true;
            QTimer::singleShot(0, this, [this] {
                refreshQueued = false;
                Refresh();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QApplication &app;
    QString fontFamily;
    bool refreshing = false;
    bool refreshQueued = false;
};

} // namespace

QString AppStyleResources::StyleSheet(Theme theme, const QString &primaryFontFamily)
{
    SheetWriter s(theme);
    const QString font = QuotedFamily(primaryFontFamily);
    const QString minimumSide = Pixels(MinimumSide);
    const QString minimumInsideLineEdit = MinimumInsideFrame(QStyle::PM_DefaultFrameWidth);
    const QString minimumInsideSpinBox = MinimumInsideFrame(QStyle::PM_SpinBoxFrameWidth);
    const QString minimumInsideComboBox = MinimumInsideFrame(QStyle::PM_ComboBoxFrameWidth);

    s.Section(u"Activity indicator: Qt has none; the platform's paints in its text colour"_s);
    s.Rule(u"platform--ActivityIndicator"_s,
           { { "color", s.Pair(Colors::AccentColor, Colors::WhiteColor) } });

    // A border is a plain rectangle with a 1 px stroke unless it sets its own shape; those are
    // the widget's defaults, so only the themed stroke colour is set here.
    s.Section(u"Border"_s);
    s.Rule(
        u"platform--RoundedBorder"_s,
        { { "qproperty-defaultStrokeColor", s.Pair(Colors::GreyC8Color, Colors::Grey6EColor) } });

    // The pointer-over state changes nothing, so there is no :hover rule.
    s.Section(u"Button"_s);
    s.Rule(u"QPushButton"_s,
           {
               { "color", s.Pair(Colors::WhiteColor, Colors::AccentDarkTextColor) },
               { "background-color", s.Pair(Colors::AccentColor, Colors::AccentLightColor) },
               { "font-family", font },
               { "border", u"none"_s },
               { "border-radius", u"8px"_s },
               { "padding", u"10px 14px"_s },
               // Qt's minimum sizes measure the box inside the padding; these make 44 x 44
               // overall.
               { "min-height", u"24px"_s },
               { "min-width", u"16px"_s },
           });
    s.Rule(u"QPushButton:disabled"_s,
           {
               { "color", s.Pair(Colors::Grey14Color, Colors::GreyC8Color) },
               { "background-color", s.Pair(Colors::GreyC8Color, Colors::Grey40Color) },
           });

    // The design colours the box itself; Qt's styles draw the check mark in the text colour,
    // the nearest they offer (check boxes here carry no text of their own).
    s.Section(u"Check box"_s);
    s.Rule(u"QCheckBox"_s,
           {
               { "color", s.Pair(Colors::AccentColor, Colors::WhiteColor) },
               { "min-height", minimumSide },
               { "min-width", minimumSide },
           });
    s.Rule(u"QCheckBox:disabled"_s,
           { { "color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });

    // The inputs' transparent background is left to the style: Qt's styles draw an input's
    // frame from its background, so a transparent one loses the frame (and Fusion paints combo
    // and spin boxes black). The style's base colour is the nearest: white, like the page.
    s.Section(u"Date and time pickers"_s);
    s.Rule(u"QDateEdit, QTimeEdit"_s,
           {
               { "color", s.Pair(Colors::Grey21Color, Colors::WhiteColor) },
               { "font-family", font },
               { "min-height", minimumInsideSpinBox },
               { "min-width", minimumInsideSpinBox },
           });
    s.Rule(u"QDateEdit:disabled"_s,
           { { "color", s.Pair(Colors::GreyC8Color, Colors::Grey6EColor) } });
    s.Rule(u"QTimeEdit:disabled"_s,
           { { "color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });

    // A text edit's frame is a plain frame of the default width.
    s.Section(u"Editor"_s);
    s.Rule(u"QPlainTextEdit, QTextEdit"_s,
           {
               { "color", s.Pair(Colors::BlackColor, Colors::WhiteColor) },
               { "font-family", font },
               { "min-height", minimumInsideLineEdit },
               { "min-width", minimumInsideLineEdit },
           });
    s.Rule(u"QPlainTextEdit:disabled, QTextEdit:disabled"_s,
           { { "color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });

    // The placeholder colour is not a style sheet property in Qt 6.4; Apply() puts it in the
    // application palette.
    s.Section(u"Entry"_s);
    s.Rule(u"QLineEdit"_s,
           {
               { "color", s.Pair(Colors::BlackColor, Colors::WhiteColor) },
               { "font-family", font },
               { "min-height", minimumInsideLineEdit },
               { "min-width", minimumInsideLineEdit },
           });
    s.Rule(u"QLineEdit:disabled"_s,
           { { "color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });

    // Spin boxes, date and time edits and editable pickers draw their text through an inner
    // line edit: it must not grow to an entry's size inside them, and it takes the colours of
    // the input around it.
    s.Section(u"Line edits inside other inputs"_s);
    s.Rule(u"QAbstractSpinBox > QLineEdit, QComboBox > QLineEdit"_s,
           {
               { "min-height", u"0px"_s },
               { "min-width", u"0px"_s },
           });
    s.Rule(u"QDateEdit > QLineEdit, QTimeEdit > QLineEdit"_s,
           { { "color", s.Pair(Colors::Grey21Color, Colors::WhiteColor) } });
    s.Rule(u"QDateEdit > QLineEdit:disabled"_s,
           { { "color", s.Pair(Colors::GreyC8Color, Colors::Grey6EColor) } });
    s.Rule(u"QTimeEdit > QLineEdit:disabled"_s,
           { { "color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });
    s.Rule(u"QComboBox > QLineEdit"_s,
           { { "color", s.Pair(Colors::Grey21Color, Colors::WhiteColor) } });
    s.Rule(u"QComboBox > QLineEdit:disabled"_s,
           { { "color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });

    // Image buttons are tool buttons marked by platform::UseImageButtonStyle. A style sheet has
    // no opacity; the disabled image button's half opacity is the widget's to paint (its icon's
    // disabled mode). The :disabled rule keeps it from taking a button's disabled background.
    // One that keeps its own size gets no minimum: the sheet's would replace the one its code set.
    s.Section(u"Image button"_s);
    const QString imageButton =
        u"QToolButton["_s + QLatin1String(platform::ImageButtonProperty) + u"=\"%1\"]"_s;
    const QString touchImageButton = imageButton.arg(u"touch"_s);
    const QString ownSizeImageButton = imageButton.arg(u"own"_s);
    s.Rule(touchImageButton + u", "_s + ownSizeImageButton,
           {
               { "background-color", Transparent },
               { "border", u"none"_s },
               { "border-radius", u"0px"_s },
               { "padding", u"0px"_s },
           });
    s.Rule(touchImageButton, { { "min-height", minimumSide }, { "min-width", minimumSide } });
    s.Rule(touchImageButton + u":disabled, "_s + ownSizeImageButton + u":disabled"_s,
           { { "background-color", Transparent } });

    // A label paints no background unless asked, which is the transparent the design asks for;
    // setting it here would only override a background that a screen gives one of its labels. Spans
    // (runs of rich text) take the label's colour.
    s.Section(u"Label"_s);
    s.Rule(u"QLabel"_s,
           {
               { "color", s.Pair(Colors::BlackColor, Colors::WhiteColor) },
               { "font-family", font },
           });
    s.Rule(u"QLabel:disabled"_s, { { "color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });

    // The keyed styles replace the label style, so they follow its disabled rule and win over
    // it. Centring the label in its parent is its layout's business; a sheet centres the text.
    s.Section(u"Title labels (by key)"_s);
    for (const auto &[key, pixels] :
         { std::pair { AppStyleResources::LargeTitleLabelStyle, u"32px"_s },
           std::pair { AppStyleResources::MediumTitleLabelStyle, u"24px"_s } }) {
        s.Rule(u"QLabel["_s + QLatin1String(AppStyleResources::StyleKeyProperty) + u"=\""_s
                   + QLatin1String(key) + u"\"]"_s,
               {
                   { "color", s.Pair(Colors::NavyColor, Colors::WhiteColor) },
                   { "font-size", pixels },
                   { "qproperty-alignment", u"AlignHCenter"_s },
               });
    }

    // Of the list's colours only the separators have a Qt counterpart: a table's grid lines.
    s.Section(u"Lists"_s);
    s.Rule(u"QTableView"_s,
           { { "gridline-color", s.Pair(Colors::GreyC8Color, Colors::Grey6EColor) } });

    // The picker's title is a combo box's placeholder; Qt draws it in the palette's placeholder
    // colour, which is the entry's (see Apply()).
    s.Section(u"Picker"_s);
    s.Rule(u"QComboBox"_s,
           {
               { "color", s.Pair(Colors::Grey21Color, Colors::WhiteColor) },
               { "font-family", font },
               { "min-height", minimumInsideComboBox },
               { "min-width", minimumInsideComboBox },
           });
    s.Rule(u"QComboBox:disabled"_s,
           { { "color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });

    s.Section(u"Progress bar"_s);
    s.Rule(u"QProgressBar::chunk"_s,
           { { "background-color", s.Pair(Colors::AccentColor, Colors::WhiteColor) } });
    s.Rule(u"QProgressBar::chunk:disabled"_s,
           { { "background-color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });

    s.Section(u"Radio button"_s);
    s.Rule(u"QRadioButton"_s,
           {
               { "color", s.Pair(Colors::BlackColor, Colors::WhiteColor) },
               { "font-family", font },
               { "min-height", minimumSide },
               { "min-width", minimumSide },
           });
    s.Rule(u"QRadioButton:disabled"_s,
           { { "color", s.Pair(Colors::GreyACColor, Colors::Grey40Color) } });

    // Styling one part of a Qt slider means styling them all, so the groove and handle get
    // sizes of ours. In a vertical slider the minimum lies below the handle: Qt calls that part
    // the add-page there.
    s.Section(u"Slider"_s);
    const QString minimumTrack = s.Pair(Colors::AccentColor, Colors::WhiteColor);
    const QString maximumTrack = s.Pair(Colors::GreyC8Color, Colors::Grey40Color);
    const QString thumb = s.Pair(Colors::AccentColor, Colors::WhiteColor);
    const QString disabled = s.Pair(Colors::GreyACColor, Colors::Grey40Color);
    s.Rule(u"QSlider::groove:horizontal"_s,
           { { "height", u"4px"_s },
             { "border-radius", u"2px"_s },
             { "background-color", maximumTrack } });
    s.Rule(u"QSlider::groove:vertical"_s,
           { { "width", u"4px"_s },
             { "border-radius", u"2px"_s },
             { "background-color", maximumTrack } });
    s.Rule(u"QSlider::sub-page:horizontal, QSlider::add-page:vertical"_s,
           { { "border-radius", u"2px"_s }, { "background-color", minimumTrack } });
    s.Rule(u"QSlider::add-page:horizontal, QSlider::sub-page:vertical"_s,
           { { "border-radius", u"2px"_s }, { "background-color", maximumTrack } });
    s.Rule(u"QSlider::handle:horizontal"_s,
           { { "width", u"16px"_s },
             { "margin", u"-6px 0px"_s },
             { "border-radius", u"8px"_s },
             { "background-color", thumb } });
    s.Rule(u"QSlider::handle:vertical"_s,
           { { "height", u"16px"_s },
             { "margin", u"0px -6px"_s },
             { "border-radius", u"8px"_s },
             { "background-color", thumb } });
    s.Rule(u"QSlider::groove:disabled, QSlider::sub-page:disabled, QSlider::add-page:disabled, "
           u"QSlider::handle:disabled"_s,
           { { "background-color", disabled } });

    // A switch is always on, off or disabled, and each state sets its own colours, so the
    // style's base colours never show. Qt applies qproperty values only from rules without
    // pseudo-states, so each state's colour is a property of its own that the switch picks
    // while painting. On, the track is the accent's in both themes, so that on never looks like
    // off or disabled; in the dark theme a muted accent, that the white thumb stands out on.
    s.Section(u"Switch"_s);
    s.Rule(u"platform--Switch"_s,
           {
               { "qproperty-onColor", s.Pair(Colors::AccentPaleColor, Colors::AccentMutedColor) },
               { "qproperty-onThumbColor", s.Pair(Colors::AccentColor, Colors::WhiteColor) },
               { "qproperty-offThumbColor", s.Pair(Colors::Grey91Color, Colors::Grey6EColor) },
               { "qproperty-disabledOnColor", disabled },
               { "qproperty-disabledThumbColor", disabled },
           });

    // Data screens opt into a dense style (widgets::UseDenseStyle): their inputs drop the touch
    // minimum for their compact desktop size. A minimum of -1 is Qt's "not set", so the sheet
    // sets no minimum size on them at all and leaves alone the sizes that the screen's code
    // gives them, at every restyle. A control marked to keep the touch size keeps it.
    s.Section(u"Dense screens"_s);
    const QString property = QLatin1String(widgets::DenseStyleProperty);
    const QString inDenseScreen = u"*["_s + property + u"=\"true\"] "_s;
    const QString keepsTouchSize = u"["_s + property + u"=\"false\"]"_s;
    const std::initializer_list<std::pair<QStringList, QString>> inputs = {
        { { u"QLineEdit"_s, u"QPlainTextEdit"_s, u"QTextEdit"_s }, minimumInsideLineEdit },
        { { u"QDateEdit"_s, u"QTimeEdit"_s }, minimumInsideSpinBox },
        { { u"QComboBox"_s }, minimumInsideComboBox },
    };
    QStringList denseInputs;
    for (const auto &[classes, minimum] : inputs) {
        for (const QString &name : classes) {
            denseInputs.append(inDenseScreen + name);
        }
    }
    s.Rule(denseInputs.join(u", "_s), { { "min-height", u"-1px"_s }, { "min-width", u"-1px"_s } });
    for (const auto &[classes, minimum] : inputs) {
        QStringList touchInputs;
        for (const QString &name : classes) {
            touchInputs.append(inDenseScreen + name + keepsTouchSize);
        }
        s.Rule(touchInputs.join(u", "_s), { { "min-height", minimum }, { "min-width", minimum } });
    }

    // The home page is light in both themes: its picture, or one of the light colours of its
    // settings panel, under a white tab strip, settings panel, chat panel and information
    // strip. So its focus rings are the deep accent in both themes, and its switches and its
    // picker keep the light theme's colours. The controls that show a ring carry a transparent
    // border of the ring's width without the focus, so that the focus moves nothing.
    s.Section(u"Home page"_s);
    const QString ring = u"2px solid "_s + Hex(Colors::AccentDeepColor);
    const QString homeImageButtons =
        u"HomePage "_s + touchImageButton + u", HomePage "_s + ownSizeImageButton;
    const QString homeTapLabels = u"HomePage #ChangePasswordLink, HomePage #BackToUsersLabel, "
                                  u"HomePage #ReconnectLabel, HomePage #ChatCloseLabel, "
                                  u"HomePage #SendLabel, HomePage #NewMessageIndicator"_s;
    s.Rule(homeImageButtons + u", #TabStrip QPushButton, "_s + homeTapLabels,
           { { "border", u"2px solid transparent"_s }, { "border-radius", u"6px"_s } });
    s.Rule(u"HomePage "_s + touchImageButton + u":focus, HomePage "_s + ownSizeImageButton
               + u":focus, #TabStrip QPushButton:focus, "_s
               + QString(homeTapLabels).replace(u", "_s, u":focus, "_s) + u":focus"_s,
           { { "border", ring } });
    s.Rule(u"HomePage platform--Switch"_s,
           {
               { "qproperty-onColor", Hex(Colors::AccentPaleColor) },
               { "qproperty-onThumbColor", Hex(Colors::AccentColor) },
               { "qproperty-offThumbColor", Hex(Colors::Grey6EColor) },
               { "qproperty-focusColor", Hex(Colors::AccentDeepColor) },
           });
    s.Rule(u"#SettingsPanel QComboBox"_s,
           {
               { "color", Hex(Colors::Grey21Color) },
               { "background-color", Hex(Colors::WhiteColor) },
               { "border", u"1px solid "_s + Hex(Colors::Grey6EColor) },
               { "border-radius", u"4px"_s },
               { "padding", u"2px 8px"_s },
           });
    s.Rule(u"#SettingsPanel QComboBox:focus"_s, { { "border", ring } });
    // Styled, the drop-down part loses the style's arrow, which would otherwise draw its frame
    // over the picker's border; the home page's resources hold a dark one.
    s.Rule(u"#SettingsPanel QComboBox::drop-down"_s,
           { { "border", u"none"_s }, { "width", u"20px"_s } });
    s.Rule(u"#SettingsPanel QComboBox::down-arrow"_s,
           { { "image", u"url(:/home/picker_arrow.png)"_s },
             { "width", u"10px"_s },
             { "height", u"6px"_s } });
    s.Rule(u"#ChatPanel QPlainTextEdit"_s,
           {
               { "color", Hex(Colors::BlackColor) },
               { "background-color", Hex(Colors::WhiteColor) },
               { "border", u"1px solid "_s + Hex(Colors::Grey6EColor) },
               { "border-radius", u"4px"_s },
           });
    s.Rule(u"#ChatPanel QPlainTextEdit:focus"_s, { { "border", ring } });
    s.Rule(u"#SettingsPanel QComboBox QAbstractItemView"_s,
           {
               { "color", Hex(Colors::Grey21Color) },
               { "background-color", Hex(Colors::WhiteColor) },
               { "selection-color", Hex(Colors::WhiteColor) },
               { "selection-background-color", Hex(Colors::AccentColor) },
           });

    // Pages lay their content out without margins themselves; a sheet cannot set a layout's
    // margins. A page that sets its own background colour paints that instead.
    s.Section(u"Pages and the shell window"_s);
    s.Rule(u"platform--Page, platform--Window"_s,
           { { "background-color", s.Pair(Colors::WhiteColor, Colors::NearBlackColor) } });

    // Not carried over, for want of a Qt counterpart: page indicators, box views, frames,
    // shadows, swipe items, refresh views, search bars and handlers, and the shell's, the
    // navigation page's and the tabbed page's bars (the window system draws the title).
    return s.Text();
}

QPalette AppStyleResources::Palette()
{
    // The widget style's own light palette, whatever the desktop's is, with the entries'
    // placeholder colour, which a style sheet cannot set. Every role of every group is set, so
    // none is taken from the desktop's palette.
    const bool hasWidgets = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    const QPalette standard = hasWidgets ? QApplication::style()->standardPalette() : QPalette();
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = QPalette::ColorRole(role);
        if (colorRole == QPalette::NoRole) {
            continue;
        }
        for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            palette.setBrush(group, colorRole, standard.brush(group, colorRole));
        }
    }
    palette.setColor(QPalette::PlaceholderText, PlaceholderColor(Theme::Light));
    return palette;
}

void AppStyleResources::Apply(QApplication &app, const QString &primaryFontFamily)
{
    // One keeper per application; a second call only changes the family and restyles.
    static QPointer<LookKeeper> keeper;
    if (!keeper || keeper->parent() != &app) {
        keeper = new LookKeeper(app);
    }
    keeper->SetFontFamily(primaryFontFamily);
    keeper->Refresh();
}
