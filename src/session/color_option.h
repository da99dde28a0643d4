#pragma once

#include <QColor>
#include <QString>

#include <optional>

/// A background colour the user can choose: the colour and the name the picker shows. The
/// background-colour preference holds one as JSON, written by the home page and read by the
/// sign-in page.
struct ColorOption
{
    QColor Color;
    QString Name;

    /// `{"Color":{"Red":r,"Green":g,"Blue":b,"Alpha":a},"Name":"..."}`, channels from 0 to 1.
    QString ToJson() const;
    /// The option that `json` holds, or nothing when it is not such a text.
    static std::optional<ColorOption> FromJson(const QString &json);

    friend bool operator==(const ColorOption &, const ColorOption &) = default;
};

/// The colour a back-office text names: "0xAARRGGBB", "#RRGGBB" (or "#AARRGGBB"), or a colour
/// name ("AliceBlue"). Invalid when the text is none of these.
QColor ParseColorText(const QString &text);
