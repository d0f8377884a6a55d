#pragma once
// The real window's answer boxes, found by the names the answer key gives.

#include "AnswerKey.h"
#include "TEdit.h"

#include <QWidget>

#include <array>
#include <stdexcept>
#include <string>

// In answer-key order; throws if the window lacks one.
inline std::array<TEdit*, frondivia::BoxCount> answerBoxes(const QWidget& form)
{
    std::array<TEdit*, frondivia::BoxCount> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::string_view name = frondivia::AnswerKey[i].box;
        boxes[i] = form.findChild<TEdit*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        if (!boxes[i])
            throw std::runtime_error("the window has no answer box " + std::string(name));
    }
    return boxes;
}
