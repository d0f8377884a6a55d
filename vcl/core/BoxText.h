#pragma once
// What a text box admits, whichever way text reaches it: the same rule for
// every back end, so that what a box shows is exactly what the program reads.

#include "System.h"
#include "Utf8.h"

#include <cstddef>
#include <string_view>

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The limit counts characters as Unicode numbers them (code points), as the
// box holds them: after case is applied, without the invisible ones. So "È" is
// one, "SS" for ß two, and a flag (two regional indicators) two. Whatever its
// unit, a box never holds part of a character as a reader sees it (see
// Graphemes.h): a flag, or a letter with its combining accent, goes in whole or
// not at all. Code points keep the text short: a reader's character can be
// made of any number of them.
struct BoxRules {
    TEditCharCase charCase = ecNormal;
    int maxLength = 0; // in characters; 0 means no limit
    bool operator==(const BoxRules&) const = default;
};

struct AdmittedEdit {
    String text;        // what the box holds afterwards
    std::size_t cursor; // in characters: just after what was admitted of the change
};

inline constexpr std::size_t unknownCursor = std::size_t(-1);

// The text a box holds after an edit that would turn `before` into `after`
// (UTF-8). Only the changed part is looked at: characters nobody can see
// (control and format characters, zero-width spaces and joiners, direction
// marks, soft hyphens, byte order marks, line breaks, lone surrogates) are
// dropped and case is applied; a character as a reader sees it that would take
// the text past maxLength is refused, whole, with all that follows it in the
// change. Text outside the change is kept as it was.
// `cursor` is where the edit left the cursor in `after` (in characters), if
// known: the change ends there, so that text that repeats around an insertion
// is not taken for part of it.
AdmittedEdit admitEdit(std::string_view before, std::string_view after, const BoxRules& rules,
                       std::size_t cursor = unknownCursor);

// The text a box holds when given `offered` in place of all it had.
String admitText(std::string_view offered, const BoxRules& rules);
