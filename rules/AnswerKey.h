#pragma once
// The rules of the exercise: which word belongs in which answer box, how a check
// scores the fourteen typed texts, and what a restart gives back. They know nothing
// of windows and keep no state between calls: a game lives in the boxes' texts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace frondivia {

inline constexpr std::size_t BoxCount = 14;

struct AnswerRow {
    int position;                  // 1 to 14, also the order of checking
    std::string_view box;          // "Edit1" to "Edit14"
    std::string_view expectedWord; // 4 to 10 capitals A to Z
};

inline constexpr std::array<AnswerRow, BoxCount> AnswerKey{{
    {1, "Edit1", "GUFO"},
    {2, "Edit2", "BACCHE"},
    {3, "Edit3", "PROCIONE"},
    {4, "Edit4", "GHIRO"},
    {5, "Edit5", "STREGA"},
    {6, "Edit6", "ALBERO"},
    {7, "Edit7", "CIVETTA"},
    {8, "Edit8", "FUNGHI"},
    {9, "Edit9", "MARMOTTA"},
    {10, "Edit10", "CORVO"},
    {11, "Edit11", "SCOIATTOLO"},
    {12, "Edit12", "PORCOSPINO"},
    {13, "Edit13", "PICCHIO"},
    {14, "Edit14", "GHIANDE"},
}};

using Score = std::int32_t;

// The fourteen box texts, in answer-key order (8-bit characters).
using BoxTexts = std::array<std::string, BoxCount>;

struct CheckResult {
    Score score = 0;                          // 0 to 14: boxes holding exactly their word
    std::array<bool, BoxCount> emptyBox = {}; // true where the box's text was wrong
};

// Compares each text with its expected word exactly: same length and the same
// character codes; no trimming, no case folding, no partial credit. An empty text
// is always wrong.
CheckResult checkAnswers(const BoxTexts& texts);

struct ClearedAnswers {
    BoxTexts texts;        // all empty
    std::string scoreText; // "0"
};

ClearedAnswers clearAnswers();

// Decimal digits, no sign, no leading zeros, no spaces.
std::string scoreText(Score score);

} // namespace frondivia
