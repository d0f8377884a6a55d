// What a text box admits, as every back end applies it: the rule alone, no GUI.
#include "BoxText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const BoxRules Capitals10{ecUpperCase, 10};

struct EditCase {
    const char* name;
    std::string before;
    std::string after; // what the edit would make of the text
    BoxRules rules;
    std::string held;
    std::size_t cursor; // in characters
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class Admit : public ::testing::TestWithParam<EditCase> {};

TEST_P(Admit, KeepsWhatTheBoxAdmitsAndLeavesTheRestAlone)
{
    const EditCase& c = GetParam();
    const AdmittedEdit admitted = admitEdit(c.before, c.after, c.rules);
    EXPECT_EQ(admitted.text, c.held);
    EXPECT_EQ(admitted.cursor, c.cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, Admit,
    ::testing::Values(EditCase{"LowerCaseTypedAtTheEnd", "GUF", "GUFo", Capitals10, "GUFO", 4},
                      EditCase{"LowerCaseTypedMidText", "GFO", "GuFO", Capitals10, "GUFO", 2},
                      EditCase{"AccentsKeptAndCapitalised", "", "perché", Capitals10, "PERCHÉ", 6},
                      EditCase{"SharpSBecomesTwoCapitals", "", "straße", Capitals10, "STRASSE", 7},
                      // A capital that would pass the limit is refused; nothing typed before is lost.
                      EditCase{"SharpSBeforeNineLettersRefused", "ABCDEFGHI", "ßABCDEFGHI", Capitals10, "ABCDEFGHI", 0},
                      EditCase{"SharpSAfterNineLettersRefused", "ABCDEFGHI", "ABCDEFGHIß", Capitals10, "ABCDEFGHI", 9},
                      EditCase{"EleventhCharacterRefused", "PORCOSPINO", "PORCOSPINOx", Capitals10, "PORCOSPINO", 10},
                      EditCase{"PasteCutWhereItStopsFitting", "GU", "GUfoabcdefghij", Capitals10, "GUFOABCDEF", 10},
                      EditCase{"PasteIntoTheMiddleKeepsTheTail", "AB", "AxyzB", Capitals10, "AXYZB", 4},
                      EditCase{"DeletionPassesUntouched", "GUFO", "GFO", Capitals10, "GFO", 1},
                      // Characters nobody can see never enter: what the box shows is what is checked.
                      EditCase{"ZeroWidthSpace", "", "gu\u200Bfo", Capitals10, "GUFO", 4},
                      EditCase{"SoftHyphen", "", "bac\u00ADche", Capitals10, "BACCHE", 6},
                      // A direction override on purpose: the box must drop it.
                      // NOLINTNEXTLINE(misc-misleading-bidirectional)
                      EditCase{"RightToLeftOverride", "", "\u202Eenoicorp", Capitals10, "ENOICORP", 8},
                      EditCase{"ByteOrderMarkAndJoiners", "", "\uFEFFg\u200Du\u200Cf\u2060o", Capitals10, "GUFO", 4},
                      EditCase{"DirectionMarks", "", "\u200Egufo\u200F", Capitals10, "GUFO", 4},
                      EditCase{"VariationSelector", "", "gufo\uFE0F", Capitals10, "GUFO", 4},
                      EditCase{"TabsAndLineBreaks", "", "gu\tfo\r\n\u2028", Capitals10, "GUFO", 4},
                      EditCase{"SpacesAreSeenAndKept", "", " gufo ", Capitals10, " GUFO ", 6},
                      EditCase{"InvisiblesDoNotUseUpTheLimit", "",
                               "a\u200Bb\u200Bc\u200Bd\u200Be\u200Bf\u200Bg\u200Bh\u200Bi\u200Bj", Capitals10,
                               "ABCDEFGHIJ", 10},
                      EditCase{"CharacterOutsideTheBasicPlaneCountsOnce", "", "aaaaaaaaa\U0001F989", Capitals10,
                               "AAAAAAAAA\U0001F989", 10},
                      EditCase{"MalformedBytesShowAsReplacement", "", "g\xFFu", Capitals10, "G\uFFFDU", 3},
                      EditCase{"LowerCaseBox", "", "GUFO", BoxRules{ecLowerCase, 10}, "gufo", 4},
                      EditCase{"NormalCaseNoLimit", "", "Gufo e Civetta, insieme", BoxRules{ecNormal, 0},
                               "Gufo e Civetta, insieme", 23}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(AdmitText, TextAlreadyPastALowerLimitIsCut)
{
    EXPECT_EQ(admitEdit("ABCDEFGHIJ", "ABCDEFGHIJ", BoxRules{ecUpperCase, 4}).text, "ABCD");
    EXPECT_EQ(admitText("scoiattolone", Capitals10), "SCOIATTOLO");
}

TEST(AdmitText, AMegabyteIsCutToTheLimit)
{
    const std::string huge(1 << 20, 'q');
    EXPECT_EQ(admitText(huge, Capitals10), "QQQQQQQQQQ");
}

TEST(CharacterCount, CountsCodePointsNotBytes)
{
    EXPECT_EQ(characterCount(""), 0u);
    EXPECT_EQ(characterCount("GUFO"), 4u);
    EXPECT_EQ(characterCount("PERCHÉ"), 6u);
    EXPECT_EQ(characterCount("\U0001F989"), 1u);
}

} // namespace
