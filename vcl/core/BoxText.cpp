#include "BoxText.h"

#include "UnicodeTables.h"

#include <algorithm>
#include <vector>

namespace {

// Decodes UTF-8; malformed bytes become U+FFFD, so nothing can hide in them.
std::u32string decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, least = 0x10000;
        } else {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80)
                break;
            c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        if (j - i != std::size_t(extra) + 1 || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += U'\uFFFD';
            i = std::max(j, i + 1);
            continue;
        }
        out += c;
        i = j;
    }
    return out;
}

void encode(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text)
        encode(out, c);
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

std::size_t characterCount(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; }));
}

AdmittedEdit admitEdit(std::string_view before, std::string_view after, const BoxRules& rules)
{
    const std::u32string old = decode(before);
    const std::u32string offered = decode(after);

    // The change is what lies between the part both texts begin with and the
    // part both end with.
    const std::size_t most = std::min(old.size(), offered.size());
    std::size_t head = 0;
    while (head < most && old[head] == offered[head])
        ++head;
    std::size_t tail = 0;
    while (tail < most - head && old[old.size() - 1 - tail] == offered[offered.size() - 1 - tail])
        ++tail;

    std::u32string kept = offered.substr(0, head);
    const std::u32string_view rest = std::u32string_view(offered).substr(offered.size() - tail);
    const std::size_t limit = rules.maxLength > 0 ? std::size_t(rules.maxLength) : std::u32string::npos;
    std::size_t room = limit == std::u32string::npos ? limit : (limit > head + tail ? limit - head - tail : 0);

    for (std::size_t i = head; i < offered.size() - tail; ++i) {
        if (invisible(offered[i]))
            continue;
        const std::u32string_view shown = cased(offered[i], rules.charCase);
        if (shown.size() > room)
            break; // refused, with all that follows it
        kept += shown;
        if (room != std::u32string::npos)
            room -= shown.size();
    }
    const std::size_t cursor = kept.size();
    kept += rest;
    // Text that was already too long (the limit lowered later) is cut at the limit.
    if (kept.size() > limit)
        kept.resize(limit);
    return {encode(kept), std::min(cursor, kept.size())};
}

String admitText(std::string_view offered, const BoxRules& rules)
{
    return admitEdit({}, offered, rules).text;
}
