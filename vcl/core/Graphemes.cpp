/*
 * Finds where extended grapheme clusters begin in a run of code points. breakProperty and
 * pictographic look each code point up in the sorted Unicode tables, boundaryBetween applies the
 * segmentation rules to one pair, and GraphemeBreaker keeps between calls only the state those
 * rules need beyond the pair.
 */
#include "Graphemes.h"

#include "UnicodeTables.h"
#include "Utf8.h"

#include <algorithm>

namespace {

using unicode::GraphemeBreak;

GraphemeBreak breakProperty(char32_t c)
{
    // Precomposed Hangul syllables are in no table: every 28th from U+AC00 has no final jamo and
    // is LV, the rest are LVT, so U+AC00 is LV, U+AC01 LVT and U+AC1C LV again.
    constexpr char32_t firstSyllable = 0xAC00, lastSyllable = 0xD7A3, syllablesPerLead = 28;
    if (c >= firstSyllable && c <= lastSyllable)
        return (c - firstSyllable) % syllablesPerLead == 0 ? GraphemeBreak::LV : GraphemeBreak::LVT;
    const auto* end = unicode::graphemeRanges + unicode::graphemeRangeCount;
    // Takes the last range whose first code point is at most c; c belongs to it only if it lies
    // within span of that first, else it is Other.
    const auto* range =
        std::upper_bound(unicode::graphemeRanges, end, c,
                         [](char32_t value, const unicode::GraphemeRange& r) { return value < r.first; });
    if (range == unicode::graphemeRanges || c - (range - 1)->first > (range - 1)->span)
        return GraphemeBreak::Other;
    return (range - 1)->value;
}

bool pictographic(char32_t c)
{
    const auto* end = unicode::pictographicRanges + unicode::pictographicRangeCount;
    const auto* range = std::upper_bound(unicode::pictographicRanges, end, c,
                                         [](char32_t value, const unicode::CodeRange& r) { return value < r.first; });
    return range != unicode::pictographicRanges && c <= (range - 1)->last;
}

bool anyOf(GraphemeBreak value, std::initializer_list<GraphemeBreak> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The rules of UAX #29 between two code points, given what came before.
bool boundaryBetween(GraphemeBreak before, GraphemeBreak after, bool regionalOdd, bool joinedEmoji,
                     bool afterPictographic)
{
    using enum GraphemeBreak;
    if (before == CR && after == LF)
        return false; // GB3
    // The rules are tried in order and the first that matches decides, which keeps CR LF together
    // before GB4 and GB5 split controls off.
    if (anyOf(before, {Control, CR, LF}) || anyOf(after, {Control, CR, LF}))
        return true; // GB4, GB5
    if (before == L && anyOf(after, {L, V, LV, LVT}))
        return false; // GB6
    if (anyOf(before, {LV, V}) && anyOf(after, {V, T}))
        return false; // GB7
    if (anyOf(before, {LVT, T}) && after == T)
        return false; // GB8
    if (anyOf(after, {Extend, ZWJ, SpacingMark}) || before == Prepend)
        return false; // GB9, GB9a, GB9b
    if (joinedEmoji && afterPictographic)
        return false; // GB11
    if (before == RegionalIndicator && after == RegionalIndicator && regionalOdd)
        return false; // GB12, GB13
    return true;      // GB999
}

} // namespace

bool GraphemeBreaker::startsCluster(char32_t c)
{
    const GraphemeBreak property = breakProperty(c);
    const bool isPictographic = pictographic(c);
    const bool starts = !started_ || boundaryBetween(static_cast<GraphemeBreak>(previous_), property, regionalOdd_,
                                                     joinedEmoji_, isPictographic);
    // Along a run of regional indicators this is true after the first, false after the second
    // (which joined it), and true after the third, so flags pair up two by two; any other code
    // point clears it.
    regionalOdd_ = property == GraphemeBreak::RegionalIndicator && !(regionalOdd_ && !starts);
    // Reads pictographic_ before the next line updates it for c, so it holds only for a ZWJ that
    // follows a pictographic code point and its Extend characters.
    joinedEmoji_ = pictographic_ && property == GraphemeBreak::ZWJ;
    pictographic_ = isPictographic || (pictographic_ && property == GraphemeBreak::Extend);
    previous_ = static_cast<unsigned char>(property);
    started_ = true;
    return starts;
}

std::size_t wholeClusterPrefix(std::string_view utf8, std::size_t characters)
{
    GraphemeBreaker breaker;
    std::size_t whole = 0;
    std::size_t seen = 0;
    while (!utf8.empty()) {
        const Utf8Character next = decodeUtf8(utf8);
        utf8.remove_prefix(next.length);
        if (breaker.startsCluster(next.character))
            whole = seen;
        // whole is set before seen counts c, so it holds the code points before the latest cluster
        // start. For "ab" and 1 this returns 1; for e plus a combining accent it returns 0.
        if (++seen > characters)
            return whole;
    }
    return seen;
}
