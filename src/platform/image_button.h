#pragma once

class QToolButton;

namespace platform {

/// The dynamic property that the application's style sheet selects image buttons on: "touch"
/// for one that takes the touch minimum from the sheet, "own" for one that keeps its own size.
inline constexpr const char *ImageButtonProperty = "imageButton";

/// How the application's style sheet sizes an image button.
enum class ImageButtonSize {
    /// At least 44 by 44 pixels, the touch minimum.
    Touch,
    /// The size that the button's code gives it. A minimum from the sheet would replace the
    /// minimum set in code, so the sheet sets none.
    Own,
};

/// Shows `button` as an image button: its icon alone, with no button background, border or
/// padding, disabled too (the icon's disabled mode fades it). A button that is already polished
/// is styled again at once.
void UseImageButtonStyle(QToolButton *button, ImageButtonSize size = ImageButtonSize::Touch);

} // namespace platform
