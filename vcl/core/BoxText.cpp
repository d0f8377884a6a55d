#include "BoxText.h"

#include "Graphemes.h"
#include "UnicodeTables.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// Well-formed UTF-8 as a box holds it: every malformed byte made U+FFFD.
std::string wellFormed(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Character d = decodeUtf8(text);
        appendUtf8(out, isSurrogate(d.character) ? U'\uFFFD' : d.character);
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

// The character as the box's case shows it: one to three characters, held by
// value, since a mapping to one character is worked out from its run and is
// nowhere in the tables to point at.
struct CasedCharacter {
    char32_t characters[3];
    std::size_t length;
    std::u32string_view view() const { return {characters, length}; }
};

CasedCharacter cased(char32_t c, TEditCharCase charCase)
{
    if (charCase == ecNormal)
        return {{c}, 1};
    const bool upper = charCase == ecUpperCase;
    // The last run that starts at or before c, if c is one of its steps: most
    // letters are, so the runs are searched first.
    const auto* runs = upper ? unicode::upperRuns : unicode::lowerRuns;
    const auto* runsEnd = runs + (upper ? unicode::upperRunCount : unicode::lowerRunCount);
    const auto* run =
        std::upper_bound(runs, runsEnd, c, [](char32_t value, const unicode::CaseRun& r) { return value < r.first; });
    if (run != runs) {
        --run;
        const char32_t offset = c - run->first;
        if (offset <= run->span && offset % run->stride == 0)
            return {{static_cast<char32_t>(static_cast<std::int32_t>(c) + run->delta)}, 1};
    }
    const auto* expansions = upper ? unicode::upperExpansions : unicode::lowerExpansions;
    const auto* expansionsEnd = expansions + (upper ? unicode::upperExpansionCount : unicode::lowerExpansionCount);
    const auto* expansion = std::lower_bound(
        expansions, expansionsEnd, c, [](const unicode::CaseExpansion& e, char32_t value) { return e.code < value; });
    if (expansion != expansionsEnd && expansion->code == c)
        return {{expansion->mapped[0], expansion->mapped[1], expansion->mapped[2]},
                expansion->mapped[2] != 0 ? 3U : 2U};
    return {{c}, 1};
}

// Where the edit's change lies: `head` bytes at the start and `tail` bytes at
// the end of `after` are as they were in `before`. Cut at whole characters.
struct Change {
    std::size_t head, tail;
};

std::size_t byteOffset(std::string_view utf8, std::size_t characters)
{
    std::size_t offset = 0;
    for (std::size_t seen = 0; offset < utf8.size(); ++offset) {
        if (!isUtf8Continuation(utf8[offset]) && seen++ == characters)
            break;
    }
    return offset;
}

Change findChange(std::string_view before, std::string_view after, std::size_t cursor)
{
    // Worked out on the bytes, so that a huge paste costs no memory beyond what
    // the box keeps of it. Where the cursor is known, the change ends at it.
    const std::size_t most = std::min(before.size(), after.size());
    const std::size_t cursorByte = cursor == unknownCursor ? after.size() : byteOffset(after, cursor);
    const std::size_t tailMost = cursor == unknownCursor ? most : std::min(most, after.size() - cursorByte);
    std::size_t tail = 0;
    if (cursor != unknownCursor) {
        while (tail < tailMost && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        while (tail > 0 && isUtf8Continuation(after[after.size() - tail]))
            --tail;
    }
    const std::size_t headMost = std::min(most - tail, cursor == unknownCursor ? most : cursorByte);
    std::size_t head = 0;
    while (head < headMost && before[head] == after[head])
        ++head;
    while (head > 0 && head < after.size() && isUtf8Continuation(after[head]))
        --head;
    if (cursor == unknownCursor) {
        while (tail < most - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        while (tail > 0 && isUtf8Continuation(after[after.size() - tail]))
            --tail;
    }
    return {head, tail};
}

bool regionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// A removal of before's bytes [start, end) that would leave half of a flag
// (two regional indicators, which alone show as a boxed letter) takes all of it:
// returns the bytes removed. A letter may lose its accent, an emoji its skin
// tone: what is left is a character in its own right.
Change wholeFlagsRemoved(std::string_view before, std::size_t start, std::size_t end)
{
    GraphemeBreaker breaker;
    std::size_t clusterStart = 0;
    bool flag = true; // the cluster read so far is all regional indicators
    std::size_t newStart = start, newEnd = end;
    const auto close = [&](std::size_t clusterEnd) {
        if (flag && clusterStart < start && start < clusterEnd)
            newStart = clusterStart;
        if (flag && clusterStart < end && end < clusterEnd)
            newEnd = clusterEnd;
    };
    for (std::size_t at = 0; at < before.size() && clusterStart <= end;) {
        const Utf8Character d = decodeUtf8(before.substr(at));
        if (breaker.startsCluster(d.character) && at > 0) {
            close(at);
            clusterStart = at;
            flag = true;
        }
        flag = flag && regionalIndicator(d.character);
        at += d.length;
    }
    close(before.size());
    return {newStart, before.size() - newEnd};
}

} // namespace

AdmittedEdit admitEdit(std::string_view before, std::string_view after, const BoxRules& rules, std::size_t cursor)
{
    Change change = findChange(before, after, cursor);
    std::string widened;
    if (after.size() - change.tail == change.head && before.size() - change.tail > change.head) {
        const Change removed = wholeFlagsRemoved(before, change.head, before.size() - change.tail);
        if (removed.head != change.head || removed.tail != change.tail) {
            widened = std::string(before.substr(0, removed.head)) += before.substr(before.size() - removed.tail);
            after = widened;
            change = removed;
        }
    }
    std::string kept = wellFormed(after.substr(0, change.head));
    const std::string rest = wellFormed(after.substr(after.size() - change.tail));
    const std::size_t keptCount = characterCount(kept);
    const std::size_t restCount = characterCount(rest);
    const std::size_t limit = rules.maxLength > 0 ? std::size_t(rules.maxLength) : SIZE_MAX;
    std::size_t room = limit == SIZE_MAX ? limit : (limit > keptCount + restCount ? limit - keptCount - restCount : 0);

    // The change goes in one reader's character (cluster) at a time, each
    // whole or, with all that follows, not at all. Clusters are found in the
    // text as it was offered, after what is kept before it.
    GraphemeBreaker breaker;
    for (std::string_view text = kept; !text.empty();) {
        const Utf8Character d = decodeUtf8(text);
        text.remove_prefix(d.length);
        breaker.startsCluster(d.character);
    }
    std::size_t admittedCount = keptCount;
    std::string cluster; // what the box would show of the cluster being read
    std::size_t clusterCount = 0;
    bool refused = false;
    std::string_view offered = after.substr(change.head, after.size() - change.tail - change.head);
    while (!offered.empty() && !refused) {
        const Utf8Character d = decodeUtf8(offered);
        offered.remove_prefix(d.length);
        if (breaker.startsCluster(d.character)) {
            kept += cluster;
            admittedCount += clusterCount;
            room -= room == SIZE_MAX ? 0 : clusterCount;
            cluster.clear();
            clusterCount = 0;
        }
        if (invisible(d.character))
            continue;
        const CasedCharacter shown = cased(d.character, rules.charCase);
        for (const char32_t c : shown.view())
            appendUtf8(cluster, c);
        clusterCount += shown.length;
        refused = clusterCount > room; // refused, with all that follows it
    }
    if (!refused) {
        kept += cluster;
        admittedCount += clusterCount;
    }
    kept += rest;
    // Text that was already too long (the limit lowered later) is cut at the
    // limit, before any character it would cut in two.
    if (limit != SIZE_MAX && admittedCount + restCount > limit) {
        const std::size_t whole = wholeClusterPrefix(kept, limit);
        kept.resize(byteOffset(kept, whole));
        admittedCount = std::min(admittedCount, whole);
    }
    return {std::move(kept), admittedCount};
}

String admitText(std::string_view offered, const BoxRules& rules)
{
    // Nothing offered, nothing to admit: every box starts so, and the page
    // then compiles the rules only when a child first types.
    if (offered.empty())
        return {};
    return admitEdit({}, offered, rules).text;
}
