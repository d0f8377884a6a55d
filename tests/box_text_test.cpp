// What a text box admits, as every back end applies it: the rule alone, no GUI.
#include "BoxText.h"
#include "Captions.h"
#include "Graphemes.h"
#include "Utf16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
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

// The fields of a line of a Unicode Character Database file, without its comment.
std::vector<std::string> ucdFields(std::string line)
{
    if (const auto comment = line.find('#'); comment != std::string::npos)
        line.erase(comment);
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ';');) {
        const auto first = field.find_first_not_of(' ');
        fields.push_back(first == std::string::npos ? ""
                                                    : field.substr(first, field.find_last_not_of(' ') - first + 1));
    }
    return fields;
}

std::u32string codePoints(const std::string& hex)
{
    std::u32string text;
    std::istringstream words(hex);
    for (std::string word; words >> word;)
        text += static_cast<char32_t>(std::stoul(word, nullptr, 16));
    return text;
}

std::string utf8(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text)
        appendUtf8(out, c);
    return out;
}

// What Unicode says a box does to each character, read straight from Debian's
// unicode-data: the full case mappings (UnicodeData's simple ones, fields 12
// and 13, and SpecialCasing's unconditional ones where they change the
// character), and the characters nobody can see, which a box drops.
struct UnicodeReference {
    std::map<char32_t, std::u32string> upper, lower;
    std::set<char32_t> invisible;
};

UnicodeReference readUnicodeReference()
{
    UnicodeReference ref;
    std::ifstream data(UNICODE_DATA_DIR "/UnicodeData.txt");
    EXPECT_TRUE(data) << "needs Debian's unicode-data (scripts/install-deps test)";
    char32_t rangeFirst = 0;
    for (std::string line; std::getline(data, line);) {
        const std::vector<std::string> f = ucdFields(line);
        const char32_t code = codePoints(f[0])[0];
        if (f[1].ends_with(", First>")) {
            rangeFirst = code;
            continue;
        }
        const char32_t first = f[1].ends_with(", Last>") ? rangeFirst : code;
        if (f[2] == "Cc" || f[2] == "Cf" || f[2] == "Zl" || f[2] == "Zp" || f[2] == "Cs")
            for (char32_t c = first; c <= code; ++c)
                ref.invisible.insert(c);
        if (!f[12].empty())
            ref.upper[code] = codePoints(f[12]);
        if (!f[13].empty())
            ref.lower[code] = codePoints(f[13]);
    }
    std::ifstream properties(UNICODE_DATA_DIR "/DerivedCoreProperties.txt");
    EXPECT_TRUE(properties);
    for (std::string line; std::getline(properties, line);) {
        const std::vector<std::string> f = ucdFields(line);
        if (f.size() < 2 || f[1] != "Default_Ignorable_Code_Point")
            continue;
        const auto dots = f[0].find("..");
        const char32_t first = codePoints(f[0].substr(0, dots))[0];
        const char32_t last = dots == std::string::npos ? first : codePoints(f[0].substr(dots + 2))[0];
        for (char32_t c = first; c <= last; ++c)
            ref.invisible.insert(c);
    }
    std::ifstream special(UNICODE_DATA_DIR "/SpecialCasing.txt");
    EXPECT_TRUE(special);
    for (std::string line; std::getline(special, line);) {
        const std::vector<std::string> f = ucdFields(line);
        if (f.size() < 4 || (f.size() > 4 && !f[4].empty()))
            continue; // a blank line, or a mapping under a condition
        const std::u32string code = codePoints(f[0]);
        if (const std::u32string lower = codePoints(f[1]); lower != code)
            ref.lower[code[0]] = lower;
        if (const std::u32string upper = codePoints(f[3]); upper != code)
            ref.upper[code[0]] = upper;
    }
    return ref;
}

// Every code point from 0 to 10FFFF, typed into an upper-case and a lower-case
// box: the ones Unicode maps become their mapping (ß becomes SS), every other
// one (also those between a mapped run's steps, as Ā ā Ă ă alternate) stays as
// it is, and the invisible ones are dropped.
TEST(CharCase, EveryCodePointIsCasedAsUnicodeSays)
{
    const UnicodeReference ref = readUnicodeReference();
    ASSERT_GT(ref.upper.size(), 1400U);
    ASSERT_GT(ref.lower.size(), 1400U);
    for (const auto& [charCase, mappings] : {std::pair{ecUpperCase, &ref.upper}, std::pair{ecLowerCase, &ref.lower}}) {
        int wrong = 0;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            std::u32string expected(1, c);
            if (ref.invisible.contains(c))
                expected.clear();
            else if (const auto mapped = mappings->find(c); mapped != mappings->end())
                expected = mapped->second;
            const String got = admitText(utf8(std::u32string(1, c)), BoxRules{charCase, 0});
            if (got != utf8(expected) && ++wrong <= 10)
                ADD_FAILURE() << (charCase == ecUpperCase ? "upper" : "lower") << " case of U+" << std::hex
                              << std::uppercase << std::uint32_t(c) << ": got \"" << got << "\", expected \""
                              << utf8(expected) << '"';
        }
        EXPECT_EQ(wrong, 0) << (charCase == ecUpperCase ? "upper" : "lower") << " case";
    }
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
