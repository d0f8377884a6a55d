#pragma once
// UTF-8, the toolkit's text encoding, one character at a time.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Appends the UTF-8 bytes of one character (a code point that is no surrogate).
inline void appendUtf8(std::string& out, char32_t c)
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

// Whether a byte continues a character begun before it.
inline bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

struct Utf8Character {
    char32_t character;
    std::size_t length; // bytes it took
};

// Decodes the character that starts text (none, of length 0, in empty text).
// A malformed byte is U+FFFD, so nothing can hide in it; a surrogate code point
// (as text made from UTF-16 with a lone surrogate carries it) is decoded as
// that surrogate, which no box admits.
inline Utf8Character decodeUtf8(std::string_view text)
{
    if (text.empty())
        return {0, 0};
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
    if (c < least || c > 0x10FFFF)
        return {U'\uFFFD', j};
    return {c, j};
}

inline bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Number of characters (code points) in UTF-8 text.
inline std::size_t characterCount(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char b) { return !isUtf8Continuation(b); }));
}
