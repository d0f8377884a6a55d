#pragma once

#include "WebControl.h"

#include <string>

// A picture pane. Its picture, and the picture's drawing if it has one, are
// the page's own, named in the description, and decoded by the browser;
// stretched, it fills the pane without keeping its aspect ratio.
class TImage : public TWebControl {
public:
    static constexpr std::string_view Class = "TImage";

    TImage(const ControlSpec& spec, const FormSpec& form, const WebParent& parent);

    std::string_view ClassName() const override { return Class; }
};
