#pragma once
// The parts of the Unicode Character Database that text boxes need, made by
// buildtools/make-unicode-tables. Every table is sorted by code point.

#include <cstddef>
#include <cstdint>

namespace unicode {

struct CodeRange {
    char32_t first, last;
};

// Mappings to one character, as runs: every code first, first + stride, ...
// first + span maps to itself plus delta (a stride of 2 serves the blocks
// where capitals and small letters alternate). The codes between a run's steps,
// and those in no run, map to themselves. Runs do not overlap. The tool checks
// that every value fits its field.
struct CaseRun {
    std::uint32_t first : 21;
    std::uint32_t span : 11; // last - first
    std::int32_t delta : 30;
    std::uint32_t stride : 2; // 1 or 2
};
static_assert(sizeof(CaseRun) == 8);

// A mapping to two or three characters (ß to SS), the unused one 0.
struct CaseExpansion {
    char32_t code;
    char32_t mapped[3];
};

// Characters nobody can see: control and format characters, line and paragraph
// separators, surrogates, and the default ignorable code points.
extern const CodeRange invisibleRanges[];
extern const std::size_t invisibleRangeCount;

// Full case mappings: the simple ones of UnicodeData and those of SpecialCasing
// without conditions, which hold where they change the character. A code point
// in an expansion table is in no run.
extern const CaseRun upperRuns[];
extern const std::size_t upperRunCount;
extern const CaseExpansion upperExpansions[];
extern const std::size_t upperExpansionCount;
extern const CaseRun lowerRuns[];
extern const std::size_t lowerRunCount;
extern const CaseExpansion lowerExpansions[];
extern const std::size_t lowerExpansionCount;

// Grapheme_Cluster_Break values of UAX #29 (Other for every code point not listed).
enum class GraphemeBreak : unsigned char {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    LV,
    LVT,
};

struct GraphemeRange {
    char32_t first;
    unsigned short span; // last - first
    GraphemeBreak value;
};

// Every value but LV and LVT, which Hangul syllables have by their place.
extern const GraphemeRange graphemeRanges[];
extern const std::size_t graphemeRangeCount;

// Extended_Pictographic (emoji data): what emoji ZWJ sequences join.
extern const CodeRange pictographicRanges[];
extern const std::size_t pictographicRangeCount;

} // namespace unicode
