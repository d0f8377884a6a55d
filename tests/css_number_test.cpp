// The web page's numbers in CSS, formatted by hand (vcl/web/CssNumber.cpp).
#include "CssNumber.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A row of the table: value formatted with decimals places must give exactly text.
struct Case {
    double value;
    int decimals;
    const char* text;
};

// Names a failing row by its value and decimals.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.value << " to " << c.decimals << " decimals";
}

class CssNumberTest : public testing::TestWithParam<Case> {};

TEST_P(CssNumberTest, IsFixedRoundedAndTrimmed)
{
    const Case& c = GetParam();
    EXPECT_EQ(cssNumber(c.value, c.decimals), c.text);
}

// The rows fix the rules. Rounding: 0.0625 to 3 places is 0.063, and 9.9996 is "10". Trailing
// zeros and a bare point go: 2.0401 is 2.040, trimmed to "2.04". A value that rounds to zero loses
// its minus sign: -0.0004 gives "0". No exponent appears: 1e7 gives "10000000".
INSTANTIATE_TEST_SUITE_P(Numbers, CssNumberTest,
                         testing::Values(Case{0, 3, "0"}, Case{11, 3, "11"}, Case{120, 3, "120"}, Case{13.5, 3, "13.5"},
                                         Case{0.0625, 3, "0.063"}, Case{2.0401, 3, "2.04"}, Case{1.001, 3, "1.001"},
                                         Case{9.9996, 3, "10"}, Case{0.0004, 3, "0"}, Case{-2.25, 3, "-2.25"},
                                         Case{-0.0004, 3, "0"}, Case{1e7, 3, "10000000"},
                                         Case{0.9512344, 6, "0.951234"}, Case{0.5, 6, "0.5"}, Case{7.25, 0, "7"},
                                         Case{0.000001, 6, "0.000001"}));

} // namespace
