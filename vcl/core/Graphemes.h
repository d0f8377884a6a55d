#pragma once
// Characters as a reader sees them: a flag (two regional indicators), a letter
// with its combining accents, an emoji with its skin tone or the emoji it is
// joined to, a Hangul syllable made of jamo. These are the extended grapheme
// clusters of Unicode's text segmentation (UAX #29); a box takes or refuses
// each of them whole.

#include <cstddef>
#include <string_view>

// Fed one code point after another, tells where each cluster starts.
class GraphemeBreaker {
public:
    // Whether c starts a new cluster after the code points fed so far (the
    // first one always does). Feeds c.
    bool startsCluster(char32_t c);

private:
    unsigned char previous_ = 0; // the Grapheme_Cluster_Break of the last code point
    bool started_ = false;
    bool regionalOdd_ = false;  // an odd run of regional indicators ends the text so far
    bool pictographic_ = false; // an emoji, then only Extend, ends the text so far
    bool joinedEmoji_ = false;  // ... and then a zero width joiner
};

// The number of characters (code points) of UTF-8 text that lie in its first
// clusters, as many of them as fit in `characters` code points.
std::size_t wholeClusterPrefix(std::string_view utf8, std::size_t characters);
