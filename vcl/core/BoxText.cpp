#include "BoxText.h"

#include "UnicodeTables.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Decoded {
    char32_t character;
    std::size_t length; // bytes it took
};

// Decodes the character that starts text; a malformed byte is U+FFFD, so
// nothing can hide in it.
Decoded decodeOne(std::string_view text)
{
    const auto b = static_cast<unsigned char>(text[0]);
    if (b < 0x80)
        return {b, 1};
    int extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((b & 0xE0) == 0xC0)
        extra = 1, c = b & 0x1F, least = 0x80;
    else if ((b & 0xF0) == 0xE0)
        extra = 2, c = b & 0x0F, least = 0x800;
    else if ((b & 0xF8) == 0xF0)
        extra = 3, c = b & 0x07, least = 0x10000;
    else
        return {U'\uFFFD', 1};
    std::size_t j = 1;
    for (; j <= std::size_t(extra); ++j) {
        if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80)
            return {U'\uFFFD', j};
        c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {U'\uFFFD', j};
    return {c, j};
}

// Well-formed UTF-8 as a box holds it: every malformed byte made U+FFFD.
std::string wellFormed(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Decoded d = decodeOne(text);
        appendUtf8(out, d.character);
        text.remove_prefix(d.length);
    }
    return out;
}

bool invisible(char32_t c)
{
    const auto* end = unicode::invisibleRanges + unicode::invisibleRangeCount;
    const auto* range = std::upper_bound(unicode::invisibleRanges, end, c,
                                         [](char32_t value, const unicode::CodeRange& r) { return value < r.first; });
    return range != unicode::invisibleRanges && c <= (range - 1)->last;
}

// The character as the box's case shows it: one to three characters.
std::u32string_view cased(const char32_t& c, TEditCharCase charCase)
{
    if (charCase == ecNormal)
        return {&c, 1};
    const bool upper = charCase == ecUpperCase;
    const auto* table = upper ? unicode::upperMappings : unicode::lowerMappings;
    const auto* end = table + (upper ? unicode::upperMappingCount : unicode::lowerMappingCount);
    const auto* found =
        std::lower_bound(table, end, c, [](const unicode::CaseMapping& m, char32_t value) { return m.code < value; });
    if (found == end || found->code != c)
        return {&c, 1};
    return {found->mapped, found->length};
}

} // namespace

AdmittedEdit admitEdit(std::string_view before, std::string_view after, const BoxRules& rules)
{
    // The change is what lies between the part both texts begin with and the
    // part both end with, cut at whole characters. Worked out on the bytes, so
    // that a huge paste costs no memory beyond what the box keeps of it.
    const std::size_t most = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < most && before[head] == after[head])
        ++head;
    while (head > 0 && head < after.size() && isUtf8Continuation(after[head]))
        --head;
    std::size_t tail = 0;
    while (tail < most - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    while (tail > 0 && isUtf8Continuation(after[after.size() - tail]))
        --tail;

    std::string kept = wellFormed(after.substr(0, head));
    const std::string rest = wellFormed(after.substr(after.size() - tail));
    const std::size_t keptCount = characterCount(kept);
    const std::size_t restCount = characterCount(rest);
    const std::size_t limit = rules.maxLength > 0 ? std::size_t(rules.maxLength) : SIZE_MAX;
    std::size_t room = limit == SIZE_MAX ? limit : (limit > keptCount + restCount ? limit - keptCount - restCount : 0);

    std::size_t cursor = keptCount;
    std::string_view change = after.substr(head, after.size() - tail - head);
    while (!change.empty()) {
        const Decoded d = decodeOne(change);
        change.remove_prefix(d.length);
        if (invisible(d.character))
            continue;
        const std::u32string_view shown = cased(d.character, rules.charCase);
        if (shown.size() > room)
            break; // refused, with all that follows it
        for (const char32_t c : shown)
            appendUtf8(kept, c);
        cursor += shown.size();
        if (room != SIZE_MAX)
            room -= shown.size();
    }
    kept += rest;
    // Text that was already too long (the limit lowered later) is cut at the limit.
    if (limit != SIZE_MAX && cursor + restCount > limit) {
        std::size_t characters = 0;
        std::size_t end = 0;
        while (end < kept.size() && characters < limit) {
            ++end;
            while (end < kept.size() && isUtf8Continuation(kept[end]))
                ++end;
            ++characters;
        }
        kept.resize(end);
        cursor = std::min(cursor, limit);
    }
    return {std::move(kept), cursor};
}

String admitText(std::string_view offered, const BoxRules& rules)
{
    return admitEdit({}, offered, rules).text;
}
