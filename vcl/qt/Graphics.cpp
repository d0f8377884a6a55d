#include "Graphics.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace {

struct NamedColor {
    std::string_view name;
    TColor color;
};

constexpr std::array<NamedColor, 22> namedColors{{
    {"clBlack", clBlack},     {"clMaroon", clMaroon},
    {"clGreen", clGreen},     {"clOlive", clOlive},
    {"clNavy", clNavy},       {"clPurple", clPurple},
    {"clTeal", clTeal},       {"clGray", clGray},
    {"clSilver", clSilver},   {"clRed", clRed},
    {"clLime", clLime},       {"clYellow", clYellow},
    {"clBlue", clBlue},       {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},       {"clWhite", clWhite},
    {"clWindow", clWindow},   {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText}, {"clBtnHighlight", clBtnHighlight},
}};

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

std::optional<TColor> colorFromName(std::string_view name)
{
    for (const auto& entry : namedColors)
        if (entry.name == name)
            return entry.color;
    return std::nullopt;
}

bool isKnownColor(std::int64_t value)
{
    if (value >= 0 && value <= 0xFFFFFF)
        return true;
    return value >= INT32_MIN && value <= INT32_MAX && systemRole(static_cast<TColor>(value)).has_value();
}

QColor toQColor(TColor color, const QPalette& system)
{
    if (const auto role = systemRole(color))
        return system.color(QPalette::Active, *role);
    const auto bgr = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QString screenFontFamily(const QString& describedName)
{
    if (describedName.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return describedName;
}

void applyFontHeight(QFont& font, int height)
{
    // Worked out in 64 bits: the most negative height has no positive int, and
    // four times a large one overflows.
    const std::int64_t wide = height;
    if (wide < 0)
        font.setPixelSize(static_cast<int>(std::min<std::int64_t>(-wide, INT_MAX)));
    else if (wide > 0)
        // Sans serif faces spend about a fifth of the cell on internal leading.
        font.setPixelSize(static_cast<int>(std::max<std::int64_t>(1, wide * 4 / 5)));
}

void matchDescribedWidths(QFont& font)
{
    // At 24 pixels the old bitmap sans serif is narrower than its free stand-in,
    // and layouts drawn for it leave only that much room (a title on a picture's
    // white patch): condense the stand-in slightly to about the same widths.
    const bool standIn = font.families().value(0) == QLatin1String("Liberation Sans");
    font.setStretch(standIn && font.pixelSize() == 24 ? 92 : int(QFont::AnyStretch));
}
