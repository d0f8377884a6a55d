#pragma once

#include "WebControl.h"

#include <string>

// A picture pane. Its picture comes from a stored picture record and is drawn
// by the browser's own decoder; stretched, it fills the pane without keeping
// its aspect ratio.
class TImage : public TWebControl {
public:
    static constexpr std::string_view Class = "TImage";

    TImage(const ControlSpec& spec, const FormSpec& form, emscripten::val parent);

    std::string_view ClassName() const override { return Class; }
};
