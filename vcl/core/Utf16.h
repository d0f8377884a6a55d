#pragma once
// UTF-16, in which Qt and the browser hold text and count positions in it,
// against the toolkit's UTF-8 counted in characters: one conversion for every
// back end.

#include "System.h"

#include <cstddef>
#include <string>
#include <string_view>

struct Utf16Text {
    String text;          // UTF-8
    std::size_t position; // the given position, in characters of text
};

// UTF-16 text as UTF-8, with a position in it (in code units) as one in
// characters. A lone surrogate, which is no character, is kept as its own code
// point (so that the box rule sees it and drops it), never joined to what
// follows it.
Utf16Text fromUtf16(std::u16string_view text, std::size_t position = 0);

// UTF-8 text as UTF-16.
std::u16string toUtf16(std::string_view utf8);

// Number of UTF-16 code units in the first `characters` characters of UTF-8 text.
std::size_t utf16Length(std::string_view utf8, std::size_t characters);
