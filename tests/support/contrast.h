#pragma once

// Colour checks that a screen's test runs over the colours its polished widgets show: WCAG's
// contrast ratio, a translucent colour over what lies below it, and the palette of a dark desktop
// to apply in place of the light one.

#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace testing_support {

/// WCAG's relative luminance of an opaque colour.
inline double RelativeLuminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

/// WCAG's contrast ratio of two opaque colours: 1 (the same) to 21 (black on white). Text asks
/// 4.5 of it, other marks (a focus ring, the thumb of a switch) 3.
inline double ContrastRatio(const QColor &one, const QColor &other)
{
    const double a = RelativeLuminance(one);
    const double b = RelativeLuminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// A translucent colour as it shows over the opaque `background`.
inline QColor Over(const QColor &color, const QColor &background)
{
    const QColor top = color.toRgb();
    const QColor below = background.toRgb();
    const double alpha = top.alphaF();
    const auto mix = [alpha](double front, double back) {
        return front * alpha + back * (1 - alpha);
    };
    return QColor::fromRgbF(float(mix(top.redF(), below.redF())),
                            float(mix(top.greenF(), below.greenF())),
                            float(mix(top.blueF(), below.blueF())));
}

/// A dark desktop's palette (the colours of a common dark theme).
inline QPalette DarkDesktopPalette()
{
    QPalette palette(QColor(49, 54, 59), QColor(42, 46, 50));
    palette.setColor(QPalette::Base, QColor(27, 30, 32));
    palette.setColor(QPalette::AlternateBase, QColor(35, 38, 41));
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                             QPalette::HighlightedText }) {
        palette.setColor(role, QColor(252, 252, 252));
    }
    palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
    return palette;
}

} // namespace testing_support
