/*
 * Checking starts at full marks and takes one point off, marking the box, for each text that
 * differs from its word; a restart gives empty texts and "0".
 */
#include "AnswerKey.h"

namespace frondivia {

CheckResult checkAnswers(const BoxTexts& texts)
{
    CheckResult result;
    result.score = static_cast<Score>(BoxCount);
    for (std::size_t i = 0; i < BoxCount; ++i) {
        if (texts[i] != AnswerKey[i].expectedWord) {
            --result.score;
            result.emptyBox[i] = true;
        }
    }
    return result;
}

ClearedAnswers clearAnswers()
{
    return {BoxTexts{}, scoreText(0)};
}

std::string scoreText(Score score)
{
    return std::to_string(score);
}

} // namespace frondivia
