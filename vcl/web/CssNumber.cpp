/*
 * Formats a number by rounding its magnitude to a whole count of its last decimal place, then
 * writing the whole part, the point and the decimals by hand.
 */
#include "CssNumber.h"

#include <cmath>
#include <cstdint>

std::string cssNumber(double value, int decimals)
{
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const auto scaled = static_cast<std::uint64_t>(std::llround(std::fabs(value) * static_cast<double>(scale)));
    // The decimals from the last, the trailing zeros left out.
    std::string fraction;
    std::uint64_t rest = scaled % scale;
    for (std::uint64_t place = scale; place > 1; place /= 10, rest /= 10)
        if (!fraction.empty() || rest % 10 != 0)
            fraction.insert(fraction.begin(), static_cast<char>('0' + rest % 10));
    // Only a value that stays nonzero after rounding takes a sign, so -0.0004 is written 0.
    std::string text = value < 0 && scaled != 0 ? "-" : "";
    text += std::to_string(scaled / scale);
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}
