#pragma once

#include <QPalette>
#include <QString>

class QApplication;

/// The look of every standard control kind in the light and the dark theme, as one Qt style
/// sheet per theme built from the colours of AppColorResources.
///
/// The client applies the light one on every screen, with a light palette of its own, whatever
/// the desktop's palette: its screens give many of their parts fixed light colours (the sign-in
/// card, the home page's panels, the record form's chosen background, the lists' row colours, the
/// summary tiles' colours from the back office), and a dark look for the standard controls alone
/// would put dark entries and lilac buttons on those light screens. The dark sheet stays
/// available for a dark look that gives every screen dark colours of its own.
///
/// Each control kind of the implicit styles maps to the Qt widget classes that stand in
/// for it (label: QLabel, entry: QLineEdit, button: QPushButton, picker: QComboBox, ...) and to
/// the platform's own widgets by their style sheet names (`platform--Page`, `platform--Switch`).
/// The platform widgets that paint themselves read their style colours from properties the
/// sheet sets:
///
/// - `platform::Switch`: `onColor` and `onThumbColor` (the track and the thumb while on and
///   enabled), `offThumbColor` (off and enabled), `disabledOnColor` (the track while on and
///   disabled), `disabledThumbColor` (disabled). The track of a switch that is off keeps the
///   widget's own colour.
/// - `platform::RoundedBorder`: `defaultStrokeColor`, used while the border has no stroke colour
///   of its own.
/// - `platform::ActivityIndicator` (should one be added): its palette's window text colour.
///
/// A style sheet outranks colours and fonts that code sets on a widget with setPalette() or
/// setFont() when the widget is polished, and again at every theme switch. A screen that gives a
/// control a colour of its own sets it with the control's own style sheet, which cascades over
/// this one. Font sizes are therefore not in the sheet (but for the keyed title styles): Apply()
/// makes the primary font at 14 pixels the application font, so a font set in code still wins.
///
/// Inputs have a touch minimum of 44 by 44 pixels, except inside a screen that opts into the
/// dense style (widgets::UseDenseStyle), where the sheet sets no minimum size on them.
///
/// Use it on the GUI thread, after the application's widget style is chosen: the minimum sizes
/// allow for the frame widths of the current style.
class AppStyleResources
{
public:
    AppStyleResources() = delete;

    enum class Theme { Light, Dark };

    /// The dynamic property that selects a keyed label style: set it to LargeTitleLabelStyle or
    /// MediumTitleLabelStyle on a QLabel before the label is first shown.
    static constexpr const char *StyleKeyProperty = "styleKey";
    static constexpr const char *LargeTitleLabelStyle = "LargeTitleLabelStyle";
    static constexpr const char *MediumTitleLabelStyle = "MediumTitleLabelStyle";

    /// The pixel size of the primary font that Apply() makes the application font.
    static constexpr int PrimaryFontPixelSize = 14;

    /// The style sheet of `theme`. `primaryFontFamily` is the family registered for the primary
    /// font alias; an empty family leaves the font family to the application font.
    static QString StyleSheet(Theme theme, const QString &primaryFontFamily);

    /// The client's own palette: the widget style's light palette with every role set (so the
    /// desktop's palette shows through none of them) and the entries' placeholder colour, which
    /// style sheets cannot set.
    static QPalette Palette();

    /// Gives the application the client's light look: Palette(), the light style sheet and the
    /// application font (the primary family at PrimaryFontPixelSize pixels). Whenever the
    /// application palette changes afterwards (the desktop switched between light and dark), the
    /// look is put back on the next pass of the event loop. Calling it again replaces the font
    /// family.
    static void Apply(QApplication &app, const QString &primaryFontFamily);
};
