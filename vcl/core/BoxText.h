#pragma once
// What a text box admits, whichever way text reaches it: the same rule for
// every back end, so that what a box shows is exactly what the program reads.

#include "System.h"
#include "Utf8.h"

#include <cstddef>
#include <string_view>

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

struct BoxRules {
    TEditCharCase charCase = ecNormal;
    int maxLength = 0; // in characters; 0 means no limit
};

struct AdmittedEdit {
    String text;        // what the box holds afterwards
    std::size_t cursor; // in characters: just after what was admitted of the change
};

// The text a box holds after an edit that would turn `before` into `after`
// (UTF-8). Only the changed part is looked at: characters nobody can see
// (control and format characters, zero-width spaces and joiners, direction
// marks, soft hyphens, byte order marks, line breaks) are dropped and case is
// applied; a character that would take the text past maxLength is refused with
// all that follows it in the change. Text outside the change is kept as it was.
AdmittedEdit admitEdit(std::string_view before, std::string_view after, const BoxRules& rules);

// The text a box holds when given `offered` in place of all it had.
String admitText(std::string_view offered, const BoxRules& rules);
