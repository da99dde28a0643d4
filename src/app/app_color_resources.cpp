/*
 * Builds the palette's two keyed tables on first use and answers lookups by key from them. The
 * brush table takes its colours through Color(), so making it makes the colour table first,
 * whichever of the two a caller asks for. Neither table changes after that, and lookups walk them
 * in order for an exact, case-sensitive match.
 */
#include "app_color_resources.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const QList<AppColorResources::Entry> &AppColorResources::Colors()
{
    // A colour needs a row here besides its constant in the class: without one, Color() and Keys()
    // do not know it.
    static const QList<Entry> colors {
        { u"AccentColor"_s, AccentColor },
        { u"AccentLightColor"_s, AccentLightColor },
        { u"AccentDarkTextColor"_s, AccentDarkTextColor },
        { u"AccentPaleColor"_s, AccentPaleColor },
        { u"AccentMutedColor"_s, AccentMutedColor },
        { u"AccentDeepColor"_s, AccentDeepColor },
        { u"WhiteColor"_s, WhiteColor },
        { u"BlackColor"_s, BlackColor },
        { u"MagentaColor"_s, MagentaColor },
        { u"NavyColor"_s, NavyColor },
        { u"NearBlackColor"_s, NearBlackColor },
        { u"GreyE1Color"_s, GreyE1Color },
        { u"GreyC8Color"_s, GreyC8Color },
        { u"GreyACColor"_s, GreyACColor },
        { u"Grey91Color"_s, Grey91Color },
        { u"Grey6EColor"_s, Grey6EColor },
        { u"Grey40Color"_s, Grey40Color },
        { u"Grey21Color"_s, Grey21Color },
        { u"Grey14Color"_s, Grey14Color },
    };
    return colors;
}

const QList<AppColorResources::Entry> &AppColorResources::Brushes()
{
    // Each brush takes the colour of the key it is named after, looked up in the colour list
    // so that the pairing cannot drift from it.
    static const QList<Entry> brushes = [] {
        static constexpr QStringView brushKeys[] = {
            u"AccentBrush", u"AccentPaleBrush", u"AccentDeepBrush", u"WhiteBrush",  u"BlackBrush",
            u"GreyE1Brush", u"GreyC8Brush",     u"GreyACBrush",     u"Grey91Brush", u"Grey6EBrush",
            u"Grey40Brush", u"Grey21Brush",     u"Grey14Brush",
        };
        QList<Entry> list;
        for (const QStringView key : brushKeys) {
            // Chopping the five letters of "Brush" leaves the stem: GreyE1Brush gives GreyE1, then
            // GreyE1Color. So a brush key has to end in Brush and share its stem with a colour
            // key; otherwise Color() returns an invalid QColor and the entry is appended with it
            // all the same.
            const QString colorKey = key.chopped(5).toString() + u"Color"_s;
            list.append({ key.toString(), Color(colorKey) });
        }
        return list;
    }();
    return brushes;
}

QList<QString> AppColorResources::Keys()
{
    QList<QString> keys;
    for (const Entry &entry : Colors()) {
        keys.append(entry.Key);
    }
    for (const Entry &entry : Brushes()) {
        keys.append(entry.Key);
    }
    return keys;
}

// Searches the colours alone: a brush key such as AccentBrush finds nothing here.
QColor AppColorResources::Color(QStringView key)
{
    const QList<Entry> &colors = Colors();
    const auto found = std::find_if(colors.begin(), colors.end(),
                                    [key](const Entry &entry) { return entry.Key == key; });
    return found == colors.end() ? QColor() : found->Color;
}

QBrush AppColorResources::Brush(QStringView key)
{
    const QList<Entry> &brushes = Brushes();
    const auto found = std::find_if(brushes.begin(), brushes.end(),
                                    [key](const Entry &entry) { return entry.Key == key; });
    return found == brushes.end() ? QBrush() : QBrush(found->Color, Qt::SolidPattern);
}
