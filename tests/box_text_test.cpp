// What a text box admits, as every back end applies it: the rule alone, no GUI.
#include "BoxText.h"
#include "Captions.h"
#include "Graphemes.h"
#include "Utf16.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const BoxRules Capitals10{ecUpperCase, 10};

struct EditCase {
    const char* name;
    std::string before;
    std::string after; // what the edit would make of the text
    BoxRules rules;
    std::string held;
    std::size_t cursor;                      // in characters
    std::size_t afterCursor = unknownCursor; // where the edit left the cursor, if known
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class Admit : public ::testing::TestWithParam<EditCase> {};

TEST_P(Admit, KeepsWhatTheBoxAdmitsAndLeavesTheRestAlone)
{
    const EditCase& c = GetParam();
    const AdmittedEdit admitted = admitEdit(c.before, c.after, c.rules, c.afterCursor);
    EXPECT_EQ(admitted.text, c.held);
    EXPECT_EQ(admitted.cursor, c.cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, Admit,
    ::testing::Values(
        EditCase{"LowerCaseTypedAtTheEnd", "GUF", "GUFo", Capitals10, "GUFO", 4},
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
        EditCase{"InvisiblesDoNotUseUpTheLimit", "", "a\u200Bb\u200Bc\u200Bd\u200Be\u200Bf\u200Bg\u200Bh\u200Bi\u200Bj",
                 Capitals10, "ABCDEFGHIJ", 10},
        EditCase{"CharacterOutsideTheBasicPlaneCountsOnce", "", "aaaaaaaaa\U0001F989", Capitals10,
                 "AAAAAAAAA\U0001F989", 10},
        EditCase{"MalformedBytesShowAsReplacement", "", "g\xFFu", Capitals10, "G\uFFFDU", 3},
        // A character as a reader sees it goes in whole or not at all.
        EditCase{"FlagAfterNineLettersRefusedWhole", "ABCDEFGHI", "ABCDEFGHI\U0001F1EE\U0001F1F9", Capitals10,
                 "ABCDEFGHI", 9},
        EditCase{"FlagAfterEightLettersKept", "ABCDEFGH", "ABCDEFGH\U0001F1EE\U0001F1F9", Capitals10,
                 "ABCDEFGH\U0001F1EE\U0001F1F9", 10},
        EditCase{"FlagCompletedByItsSecondHalf", "ABCDEFGH\U0001F1EE", "ABCDEFGH\U0001F1EE\U0001F1F9", Capitals10,
                 "ABCDEFGH\U0001F1EE\U0001F1F9", 10},
        EditCase{"PasteStopsBeforeAFlagThatDoesNotFit", "GU", "GUabcdefg\U0001F1EE\U0001F1F9xyz", Capitals10,
                 "GUABCDEFG", 9},
        EditCase{"CombiningAccentAtTheLimit", "ABCDEFGHI", "ABCDEFGHIe\u0301", Capitals10, "ABCDEFGHI", 9},
        EditCase{"CombiningAccentTypedAfterItsLetter", "ABCDE", "ABCDE\u0301", Capitals10, "ABCDE\u0301", 6},
        EditCase{"SkinToneAtTheLimit", "ABCDEFGHI", "ABCDEFGHI\U0001F44D\U0001F3FD", Capitals10, "ABCDEFGHI", 9},
        EditCase{"HangulJamoSyllableAtTheLimit", "ABCDEFGH", "ABCDEFGH\u1100\u1161\u11A8", Capitals10, "ABCDEFGH", 8},
        // The joiner is dropped: what is left are whole emoji, each counted on its own.
        EditCase{"JoinedEmojiTooLongRefusedWhole", "ABCDEFGHI", "ABCDEFGHI\U0001F468\u200D\U0001F469", Capitals10,
                 "ABCDEFGHI", 9},
        EditCase{"JoinedEmojiLoseTheirJoiner", "", "\U0001F468\u200D\U0001F469", Capitals10, "\U0001F468\U0001F469", 2},
        // Text from UTF-16 with a lone surrogate: the surrogate goes, nothing joins it.
        EditCase{"LoneHighSurrogateDropped", "", "\xED\xA0\xBDgufo", Capitals10, "GUFO", 4},
        EditCase{"LoneSurrogatesAroundALetterDropped", "",
                 "\xED\xA0\x80"
                 "A\xED\xB0\x80",
                 Capitals10, "A", 1},
        // A deletion never leaves half of a flag; a letter may lose its accent.
        EditCase{"BackspaceOnAFlagTakesAllOfIt", "AB\U0001F1EE\U0001F1F9C", "AB\U0001F1EEC", Capitals10, "ABC", 2, 3},
        EditCase{"DeletingTheFirstHalfOfAFlagTakesAllOfIt", "\U0001F1EE\U0001F1F9\U0001F1EA\U0001F1F8",
                 "\U0001F1F9\U0001F1EA\U0001F1F8", Capitals10, "\U0001F1EA\U0001F1F8", 0, 0},
        EditCase{"DeletingAnAccentKeepsItsLetter", "ABE\u0301", "ABE", Capitals10, "ABE", 3, 3},
        // Where the cursor is known, the change ends at it.
        EditCase{"PasteRepeatingTheTextAfterIt", "GUFO", "GUFO\u200BGUFO", Capitals10, "GUFOGUFO", 4, 5},
        EditCase{"LetterTypedBeforeTheSameLetter", "GOO", "GOOO", Capitals10, "GOOO", 2, 2},
        EditCase{"LetterDeletedBeforeTheSameLetter", "GOO", "GO", Capitals10, "GO", 1, 1},
        EditCase{"SelectionReplacedByTheSameText", "GUFO", "GUFO", Capitals10, "GUFO", 4, 4},
        EditCase{"LowerCaseBox", "", "GUFO", BoxRules{ecLowerCase, 10}, "gufo", 4},
        EditCase{"NormalCaseNoLimit", "", "Gufo e Civetta, insieme", BoxRules{ecNormal, 0}, "Gufo e Civetta, insieme",
                 23}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(AdmitText, TextAlreadyPastALowerLimitIsCut)
{
    EXPECT_EQ(admitEdit("ABCDEFGHIJ", "ABCDEFGHIJ", BoxRules{ecUpperCase, 4}).text, "ABCD");
    EXPECT_EQ(admitText("scoiattolone", Capitals10), "SCOIATTOLO");
}

TEST(AdmitText, TextPastALowerLimitIsCutBeforeACharacterItWouldSplit)
{
    EXPECT_EQ(admitEdit("AB\U0001F1EE\U0001F1F9", "AB\U0001F1EE\U0001F1F9", BoxRules{ecUpperCase, 3}).text, "AB");
    EXPECT_EQ(admitText("abcdefghie\u0301", Capitals10), "ABCDEFGHI");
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

TEST(AdmitText, AMegabyteOfAccentsOnOneLetterIsRefusedWithoutKeepingIt)
{
    std::string huge = "a";
    while (huge.size() < (1 << 20))
        huge += "\u0301";
    EXPECT_EQ(admitText("gufo" + huge, Capitals10), "GUFO");
}

// Unicode's own test of cluster boundaries (Debian's unicode-data), every line:
// "÷ 0061 × 0308 ÷ 0062 ÷" has boundaries where ÷ stands.
TEST(Graphemes, BoundariesAsUnicodesOwnTestFindsThem)
{
    std::ifstream file(UNICODE_DATA_DIR "/auxiliary/GraphemeBreakTest.txt");
    ASSERT_TRUE(file) << "needs Debian's unicode-data (scripts/install-deps test)";
    int cases = 0;
    for (std::string line; std::getline(file, line);) {
        if (const auto comment = line.find('#'); comment != std::string::npos)
            line.erase(comment);
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::vector<char32_t> text;
        std::vector<bool> expected; // a boundary before each code point
        bool boundary = false;
        for (std::string word; words >> word;) {
            if (word == "\u00F7")
                boundary = true;
            else if (word == "\u00D7")
                boundary = false;
            else {
                text.push_back(static_cast<char32_t>(std::stoul(word, nullptr, 16)));
                expected.push_back(boundary);
            }
        }
        GraphemeBreaker breaker;
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(breaker.startsCluster(text[i]), expected[i]) << line << " at " << i;
        ++cases;
    }
    EXPECT_GT(cases, 500);
}

TEST(Graphemes, WholeClusterPrefixNeverEndsInsideOne)
{
    EXPECT_EQ(wholeClusterPrefix("ABC", 2), 2u);
    EXPECT_EQ(wholeClusterPrefix("ABC", 5), 3u);
    EXPECT_EQ(wholeClusterPrefix("A\U0001F1EE\U0001F1F9B", 2), 1u);
    EXPECT_EQ(wholeClusterPrefix("A\U0001F1EE\U0001F1F9B", 3), 3u);
    EXPECT_EQ(wholeClusterPrefix("e\u0301\u0302", 2), 0u);
}

TEST(Utf16, PositionsAndLoneSurrogates)
{
    // "G", an owl (a surrogate pair), "U": positions in code units become characters.
    const std::u16string owl = u"G\U0001F989U";
    EXPECT_EQ(fromUtf16(owl, 0).position, 0u);
    EXPECT_EQ(fromUtf16(owl, 1).position, 1u);
    EXPECT_EQ(fromUtf16(owl, 3).position, 2u);
    EXPECT_EQ(fromUtf16(owl, 4).position, 3u);
    EXPECT_EQ(fromUtf16(owl).text, "G\U0001F989U");
    EXPECT_EQ(toUtf16("G\U0001F989U"), owl);
    EXPECT_EQ(utf16Length("G\U0001F989U", 2), 3u);
    EXPECT_EQ(utf16Length("PERCHÉ", 6), 6u);
    // A lone surrogate stays a code point of its own: never joined to the letter after it.
    const std::u16string lone{0xD83D, u'g', u'u'};
    const Utf16Text text = fromUtf16(lone, 2);
    EXPECT_EQ(text.text, "\xED\xA0\xBDgu");
    EXPECT_EQ(text.position, 2u);
    EXPECT_EQ(admitEdit("", text.text, Capitals10, text.position).text, "GU");
}

struct CaptionCase {
    const char* caption;
    const char* shown;
};

TEST(Captions, EveryKindOfLineBreakEndsALine)
{
    for (const CaptionCase& c :
         {CaptionCase{"one\r\ntwo", "one\ntwo"}, CaptionCase{"one\rtwo", "one\ntwo"},
          CaptionCase{"one\ntwo", "one\ntwo"}, CaptionCase{"one\r\rtwo", "one\n\ntwo"},
          CaptionCase{"one\n\rtwo", "one\n\ntwo"}, CaptionCase{"end\r", "end\n"}, CaptionCase{"plain", "plain"}})
        EXPECT_EQ(captionLines(c.caption), c.shown) << c.caption;
}

} // namespace
