/*
 * Checks the scoring of checkAnswers, clearAnswers and scoreText against hand-built sets of box
 * texts, and checks the AnswerKey table itself. The helpers start from the table's expected words
 * and change chosen boxes, which are given 1-based as a player counts them. Each case then
 * compares the score and the set of flagged boxes with what it expects. The cases expect an exact,
 * case-sensitive, whole-string match per box, one point for each right box, and every empty or
 * wrong box flagged in emptyBox.
 */
#include "AnswerKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace frondivia;

namespace {

BoxTexts rightAnswers()
{
    BoxTexts texts;
    // Copies each expected word into its box, so any case built from this starts at the full
    // score.
    for (std::size_t i = 0; i < BoxCount; ++i)
        texts[i] = std::string(AnswerKey[i].expectedWord);
    return texts;
}

// Right answers everywhere, then the given boxes (1-based) changed.
BoxTexts rightExcept(const std::map<int, std::string>& changes)
{
    BoxTexts texts = rightAnswers();
    // Box numbers are 1-based, so {7, "GUFO"} writes texts[6]; callers must keep every number
    // between 1 and the box count.
    for (const auto& [box, text] : changes)
        texts[box - 1] = text;
    return texts;
}

std::set<int> markedBoxes(const CheckResult& result)
{
    std::set<int> marked;
    // Turns the 0-based emptyBox flags into 1-based box numbers, so flags at indices 0 and 6 give
    // {1, 7} and compare directly with the numbers the cases list.
    for (std::size_t i = 0; i < BoxCount; ++i)
        if (result.emptyBox[i])
            marked.insert(static_cast<int>(i) + 1);
    return marked;
}

// Boxes first to the last one (1-based).
std::set<int> boxesFrom(int first)
{
    std::set<int> boxes;
    // boxesFrom(4) gives every box from 4 to the last, which are the boxes left empty when only
    // the first three are filled.
    for (int box = first; box <= static_cast<int>(BoxCount); ++box)
        boxes.insert(box);
    return boxes;
}

struct CheckCase {
    const char* name;
    BoxTexts texts;
    Score score;
    std::set<int> marked;
};

class CheckAnswers : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckAnswers, ScoresAndMarksWrongBoxes)
{
    const CheckCase& c = GetParam();
    const CheckResult result = checkAnswers(c.texts);
    EXPECT_EQ(result.score, c.score);
    EXPECT_EQ(markedBoxes(result), c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckAnswers,
    ::testing::Values(CheckCase{"AllEmpty", BoxTexts{}, 0, boxesFrom(1)}, CheckCase{"AllRight", rightAnswers(), 14, {}},
                      CheckCase{"FirstThreeRightRestEmpty",
                                [] {
                                    BoxTexts t;
                                    t[0] = "GUFO";
                                    t[1] = "BACCHE";
                                    t[2] = "PROCIONE";
                                    return t;
                                }(),
                                3, boxesFrom(4)},
                      CheckCase{"WordOfAnotherBox", rightExcept({{1, "CIVETTA"}}), 13, {1}},
                      CheckCase{"TwoWordsSwapped", rightExcept({{7, "GUFO"}, {1, "CIVETTA"}}), 12, {1, 7}},
                      CheckCase{"LeadingSpace", rightExcept({{1, " GUFO"}}), 13, {1}},
                      CheckCase{"TrailingSpace", rightExcept({{14, "GHIANDE "}}), 13, {14}},
                      CheckCase{"Prefix", rightExcept({{1, "GUF"}}), 13, {1}},
                      CheckCase{"Longer", rightExcept({{1, "GUFOO"}}), 13, {1}},
                      CheckCase{"LowerCase", rightExcept({{1, "gufo"}}), 13, {1}},
                      CheckCase{"MixedCase", rightExcept({{11, "Scoiattolo"}}), 13, {11}},
                      CheckCase{"EmbeddedNul", rightExcept({{1, std::string("GUFO\0", 5)}}), 13, {1}},
                      CheckCase{"EightBitLookalike", rightExcept({{6, "ALB\xC8RO"}}), 13, {6}},
                      CheckCase{"AllWrong",
                                BoxTexts{"X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X"}, 0,
                                boxesFrom(1)}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(CheckAnswersTwice, SecondCheckWithoutTypingGivesTheSameScore)
{
    // Boxes 2, 5 and 9 are wrong or empty, so 14 - 3 = 11; clearing the flagged boxes and checking
    // again must neither lose nor regain points.
    BoxTexts texts = rightExcept({{2, "BACCA"}, {5, ""}, {9, "marmotta"}});
    const CheckResult first = checkAnswers(texts);
    for (std::size_t i = 0; i < BoxCount; ++i)
        if (first.emptyBox[i])
            texts[i].clear();
    const CheckResult second = checkAnswers(texts);
    EXPECT_EQ(first.score, 11);
    EXPECT_EQ(second.score, first.score);
    // After the first check every box that still holds text is right.
    for (std::size_t i = 0; i < BoxCount; ++i)
        EXPECT_EQ(second.emptyBox[i], texts[i].empty()) << "box " << i + 1;
}

TEST(ClearAnswers, GivesFourteenEmptyTextsAndScoreZero)
{
    const ClearedAnswers cleared = clearAnswers();
    for (const std::string& text : cleared.texts)
        EXPECT_TRUE(text.empty());
    EXPECT_EQ(cleared.scoreText, "0");
}

TEST(ScoreText, IsPlainDecimal)
{
    // Two-digit scores must come out as plain digits, with no padding or separators.
    const std::pair<Score, const char*> cases[] = {{0, "0"}, {1, "1"}, {9, "9"}, {10, "10"}, {14, "14"}};
    for (const auto& [score, text] : cases)
        EXPECT_EQ(scoreText(score), text);
}

TEST(AnswerKeyTable, HasDistinctCapitalWordsThatFitABox)
{
    std::set<std::string_view> words;
    for (const AnswerRow& row : AnswerKey) {
        // Each word must be 4 to 10 capital ASCII letters; the set drops duplicates, so its size
        // equals BoxCount only when all the words differ.
        EXPECT_GE(row.expectedWord.size(), 4u);
        EXPECT_LE(row.expectedWord.size(), 10u);
        EXPECT_TRUE(std::all_of(row.expectedWord.begin(), row.expectedWord.end(), [](char c) {
            return c >= 'A' && c <= 'Z';
        })) << row.expectedWord;
        words.insert(row.expectedWord);
    }
    EXPECT_EQ(words.size(), BoxCount);
}

} // namespace
