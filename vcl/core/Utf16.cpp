/*
 * Converts between UTF-16 and the toolkit's UTF-8 and between positions counted in code units and
 * in characters. A lone surrogate survives both directions as its own code point instead of being
 * replaced or joined.
 */
#include "Utf16.h"

#include "Utf8.h"

namespace {

bool isHigh(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLow(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Like appendUtf8, for a surrogate code point too.
void appendCodePoint(std::string& out, char32_t c)
{
    if (!isSurrogate(c)) {
        appendUtf8(out, c);
        return;
    }
    // The three-byte form that appendUtf8 gives other code points below U+10000, which decodeUtf8
    // reads back as the same surrogate.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

} // namespace

Utf16Text fromUtf16(std::u16string_view text, std::size_t position)
{
    Utf16Text result{{}, 0};
    result.text.reserve(text.size());
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        // The position becomes the number of characters that start before the given unit. For "a",
        // U+1F600, "b" and position 2, which falls inside the pair, it is 2: a place inside a pair
        // moves past it.
        if (i < position)
            result.position = characters + 1;
        char32_t c = text[i];
        if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        ++i;
        appendCodePoint(result.text, c);
    }
    return result;
}

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Character next = decodeUtf8(utf8);
        utf8.remove_prefix(next.length);
        // A lone surrogate kept by fromUtf16 is below U+10000 and so goes back out as one unit.
        if (next.character >= 0x10000) {
            const char32_t c = next.character - 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(next.character);
        }
    }
    return out;
}

std::size_t utf16Length(std::string_view utf8, std::size_t characters)
{
    std::size_t units = 0;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size() && seen < characters; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (isUtf8Continuation(utf8[i]))
            continue;
        ++seen;
        // Only bytes that begin a character are counted, and only the first `characters` of them;
        // a lead byte of 0xF0 or above begins a four-byte sequence.
        units += b >= 0xF0 ? 2 : 1; // beyond the basic plane: a surrogate pair
    }
    return units;
}
