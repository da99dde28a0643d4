/*
 * Converts a colour option to JSON text and back, and separately reads colours out of back-office
 * texts. ToJson and FromJson share the channel names and the 0 to 1 range, so a change to one
 * needs the same change in the other. ParseColorText takes no part in that exchange.
 */
#include "color_option.h"

#include <nlohmann/json.hpp>

QString ColorOption::ToJson() const
{
    nlohmann::ordered_json json;
    json["Color"] = { { "Red", Color.redF() },
                      { "Green", Color.greenF() },
                      { "Blue", Color.blueF() },
                      { "Alpha", Color.alphaF() } };
    json["Name"] = Name.toStdString();
    return QString::fromStdString(json.dump());
}

std::optional<ColorOption> ColorOption::FromJson(const QString &text)
{
    // The last argument turns exceptions off: malformed text gives a discarded value, tested
    // below.
    const auto json = nlohmann::json::parse(text.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("Color")) {
        return std::nullopt;
    }
    const auto &color = json["Color"];
    const auto channel = [&color](const char *name) -> std::optional<float> {
        if (!color.is_object() || !color.contains(name) || !color[name].is_number()) {
            return std::nullopt;
        }
        const double value = color[name].get<double>();
        // An out-of-range channel counts as missing: red 1.2 rejects the whole option, while alpha
        // 1.2 falls back to opaque.
        if (value < 0 || value > 1) {
            return std::nullopt;
        }
        return static_cast<float>(value);
    };
    const auto red = channel("Red"), green = channel("Green"), blue = channel("Blue");
    if (!red || !green || !blue) {
        return std::nullopt;
    }
    ColorOption option;
    option.Color = QColor::fromRgbF(*red, *green, *blue, channel("Alpha").value_or(1.0f));
    // A missing or non-text name leaves Name empty and keeps the colour.
    if (json.contains("Name") && json["Name"].is_string()) {
        option.Name = QString::fromStdString(json["Name"].get<std::string>());
    }
    return option;
}

QColor ParseColorText(const QString &text)
{
    static const QString hexPrefix = QStringLiteral("0x");
    const QString trimmed = text.trimmed();
    // "0x80FF0000" becomes "#80FF0000", a half-transparent red.
    if (trimmed.startsWith(hexPrefix, Qt::CaseInsensitive)) {
        // QColor reads "#AARRGGBB" as alpha first.
        return QColor::fromString(QLatin1Char('#') + trimmed.mid(hexPrefix.size()));
    }
    return QColor::fromString(trimmed);
}
