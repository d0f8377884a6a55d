// Any edit offered to a box, whatever its bytes and wherever it says the cursor
// is, leaves text that the box admits: within its limit, free of characters
// nobody can see, unchanged if offered again, and the same after a trip through
// UTF-16. Input: one byte of limit, one of cursor, then `before`, a 0 byte, `after`.
#include "BoxText.h"
#include "Utf16.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const BoxRules rules{static_cast<TEditCharCase>(data[0] % 3), data[0] / 3 % 16};
    const std::size_t cursor = data[1] == 0xFF ? unknownCursor : data[1];
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t split = rest.find('\0');
    const std::string_view before = rest.substr(0, split);
    const std::string_view after = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

    const String held = admitText(before, rules);
    const AdmittedEdit edited = admitEdit(held, after, rules, std::min(cursor, characterCount(after)));
    const std::size_t count = characterCount(edited.text);
    if (rules.maxLength > 0 && count > std::size_t(rules.maxLength))
        std::abort(); // past the limit
    if (edited.cursor > count)
        std::abort(); // cursor outside the text
    if (admitText(edited.text, rules) != edited.text)
        std::abort(); // it held something it would not admit
    if (fromUtf16(toUtf16(edited.text)).text != edited.text)
        std::abort(); // a character lost or changed on its way to Qt or the page
    return 0;
}
