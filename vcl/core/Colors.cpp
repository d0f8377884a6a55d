/*
 * Maps a description's colour names to values through one fixed table, and decides whether a
 * description's number is a colour: any 24-bit value, or exactly one of the system colours that
 * table names.
 */
#include "Colors.h"

#include <array>
#include <climits>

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

} // namespace

std::optional<TColor> colorFromName(std::string_view name)
{
    // Linear scan with an exact, case-sensitive match, so "clred" finds nothing.
    for (const auto& entry : namedColors)
        if (entry.name == name)
            return entry.color;
    return std::nullopt;
}

bool isKnownColor(std::int64_t value)
{
    if (value >= 0 && value <= 0xFFFFFF)
        return true;
    // System colours pass only when named in the table and only as signed TColor values: clBtnFace
    // passes as -16777201, not as 4278190095.
    for (const auto& entry : namedColors)
        if (isSystemColor(entry.color) && entry.color == value)
            return true;
    return false;
}
