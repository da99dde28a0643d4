#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

/// The application's palette: 19 opaque colours and 13 solid brushes, each under a key of its
/// own. The style resources take every colour they use from here; the values do not depend on
/// the theme (the styles pick one colour per theme).
class AppColorResources
{
public:
    AppColorResources() = delete;

    static constexpr QColor AccentColor { 81, 43, 212 };
    static constexpr QColor AccentLightColor { 172, 153, 234 };
    static constexpr QColor AccentDarkTextColor { 36, 36, 36 };
    static constexpr QColor AccentPaleColor { 223, 216, 247 };
    static constexpr QColor AccentMutedColor { 152, 128, 229 };
    static constexpr QColor AccentDeepColor { 43, 11, 152 };
    static constexpr QColor WhiteColor { 255, 255, 255 };
    static constexpr QColor BlackColor { 0, 0, 0 };
    static constexpr QColor MagentaColor { 214, 0, 170 };
    static constexpr QColor NavyColor { 25, 6, 73 };
    static constexpr QColor NearBlackColor { 31, 31, 31 };
    // The greys, light to dark, named after the hex value of their equal channels.
    static constexpr QColor GreyE1Color { 225, 225, 225 };
    static constexpr QColor GreyC8Color { 200, 200, 200 };
    static constexpr QColor GreyACColor { 172, 172, 172 };
    static constexpr QColor Grey91Color { 145, 145, 145 };
    static constexpr QColor Grey6EColor { 110, 110, 110 };
    static constexpr QColor Grey40Color { 64, 64, 64 };
    static constexpr QColor Grey21Color { 33, 33, 33 };
    static constexpr QColor Grey14Color { 20, 20, 20 };

    /// One entry of the palette: its key and its colour.
    struct Entry
    {
        QString Key;
        QColor Color;
    };

    /// The 19 colours under their keys, in table order.
    static const QList<Entry> &Colors();

    /// The 13 brushes under their keys, in table order; each holds the colour of the colour
    /// key it is named after.
    static const QList<Entry> &Brushes();

    /// Every key, colours first, then brushes, in table order (32 keys).
    static QList<QString> Keys();

    /// The colour under `key`, or an invalid QColor when no colour has that key.
    static QColor Color(QStringView key);

    /// The solid brush under `key`, or Qt::NoBrush when no brush has that key.
    static QBrush Brush(QStringView key);
};
