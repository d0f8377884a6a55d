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

// A row's place in AnswerKey is its position: the order of checking.
struct AnswerRow {
    std::string_view box;          // the window's answer box that takes the word, by name
    std::string_view expectedWord; // 4 to 10 capitals A to Z
};

inline constexpr std::array<AnswerRow, BoxCount> AnswerKey{{
    {"Edit1", "GUFO"},
    {"Edit2", "BACCHE"},
    {"Edit3", "PROCIONE"},
    {"Edit4", "GHIRO"},
    {"Edit5", "STREGA"},
    {"Edit6", "ALBERO"},
    {"Edit7", "CIVETTA"},
    {"Edit8", "FUNGHI"},
    {"Edit9", "MARMOTTA"},
    {"Edit10", "CORVO"},
    {"Edit11", "SCOIATTOLO"},
    {"Edit12", "PORCOSPINO"},
    {"Edit13", "PICCHIO"},
    {"Edit14", "GHIANDE"},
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
