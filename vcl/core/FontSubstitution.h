#pragma once
// Which face draws a described font, the same in every back end.

#include "System.h"

// The family that stands in for a described one that free systems and browsers
// lack: "MS Sans Serif" (any case) is drawn in Liberation Sans, which is as
// wide as the faces it stands for; any other family is drawn as named.
String standInFontFamily(const String& describedName);

// The stand-in face that takes the place of "MS Sans Serif".
inline constexpr const char* MsSansSerifStandIn = "Liberation Sans";
