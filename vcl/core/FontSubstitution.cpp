#include "FontSubstitution.h"

#include <algorithm>

String standInFontFamily(const String& describedName)
{
    static constexpr std::string_view msSansSerif = "ms sans serif";
    const bool isMsSansSerif =
        describedName.size() == msSansSerif.size() &&
        std::equal(describedName.begin(), describedName.end(), msSansSerif.begin(),
                   [](char a, char b) { return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b; });
    return isMsSansSerif ? String(MsSansSerifStandIn) : describedName;
}
