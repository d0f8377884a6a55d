#include "Graphics.h"

#include "FontSubstitution.h"

#include <optional>

namespace {

// Which palette entry stands for each system colour we know.
std::optional<QPalette::ColorRole> systemRole(TColor color)
{
    switch (color) {
    case clWindow:
        return QPalette::Base;
    case clWindowText:
        return QPalette::WindowText;
    case clBtnFace:
        return QPalette::Button;
    case clBtnShadow:
        return QPalette::Dark;
    case clBtnText:
        return QPalette::ButtonText;
    case clBtnHighlight:
        return QPalette::Light;
    default:
        return std::nullopt;
    }
}

} // namespace

QColor toQColor(TColor color, const QPalette& system)
{
    if (const auto role = systemRole(color))
        return system.color(QPalette::Active, *role);
    const Rgb rgb = fixedRgb(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QString screenFontFamily(const String& describedName)
{
    return toQString(standInFontFamily(describedName));
}

QFont toQFont(const TFontSpec& spec)
{
    QFont font;
    font.setFamilies({screenFontFamily(spec.name)});
    // A zero result leaves QFont's default size in place.
    if (const int pixels = fontPixelSize(spec.height))
        font.setPixelSize(pixels);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikeOut);
    return font;
}
