#pragma once
// The parts of the Unicode Character Database that text boxes need, made by
// buildtools/make-unicode-tables. Every table is sorted by code point.

#include <cstddef>

namespace unicode {

struct CodeRange {
    char32_t first, last;
};

struct CaseMapping {
    char32_t code;
    unsigned char length; // 1 to 3
    char32_t mapped[3];
};

// Characters nobody can see: control and format characters, line and paragraph
// separators, surrogates, and the default ignorable code points.
extern const CodeRange invisibleRanges[];
extern const std::size_t invisibleRangeCount;

// Full case mappings: simple ones and those of SpecialCasing without conditions.
extern const CaseMapping upperMappings[];
extern const std::size_t upperMappingCount;
extern const CaseMapping lowerMappings[];
extern const std::size_t lowerMappingCount;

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
