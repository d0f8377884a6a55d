/*
 * Rewrites caption line breaks as single LFs and copies every other byte as it is.
 */
#include "Captions.h"

String captionLines(std::string_view caption)
{
    String lines;
    lines.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '\r') {
            lines += caption[i];
            continue;
        }
        lines += '\n';
        // A CR followed by LF swallows the LF, so "a\r\nb" gives "a\nb" and "a\rb" also gives
        // "a\nb".
        if (i + 1 < caption.size() && caption[i + 1] == '\n')
            ++i;
    }
    return lines;
}
