#pragma once
// Colours and fonts as window descriptions name them.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

// A colour: 0x00BBGGRR for a fixed colour, or a system colour whose value the
// desktop's palette decides (high byte 0xFF, low byte the system colour's index).
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;

// clRed, clBtnFace, ... by name; nothing for an unknown name.
std::optional<TColor> colorFromName(std::string_view name);

// A number from a description: a fixed colour, or one of the system colours above.
bool isKnownColor(std::int64_t value);

// The colour to paint with: system colours come from the given palette.
QColor toQColor(TColor color, const QPalette& system);

// The family that draws a described font on this machine: "MS Sans Serif" is not
// found on free desktops, so it maps to a metric-friendly sans serif we install.
QString screenFontFamily(const QString& describedName);

// A described font height: negative is the character height in pixels, positive
// the cell height (which includes the internal leading), 0 the default.
void applyFontHeight(QFont& font, int height);

// Brings a font whose family and size are both set to the widths its layout was
// drawn with, where the stand-in family draws wider than the described one.
void matchDescribedWidths(QFont& font);
