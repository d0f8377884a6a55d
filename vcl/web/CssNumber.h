#pragma once
// Numbers as CSS writes them, without the C library's formatting (which would
// weigh more in the page's program than everything else it formats).

#include <string>

// value in fixed notation (CSS has no exponents), rounded to the given number
// of decimals, without trailing zeros: 13.5, 0.063, -2, 11.
std::string cssNumber(double value, int decimals = 3);
