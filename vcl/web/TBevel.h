#pragma once

#include "WebControl.h"

// A frame: a lowered or raised box outline with no fill.
class TBevel : public TWebControl {
public:
    static constexpr std::string_view Class = "TBevel";

    TBevel(const ControlSpec& spec, const WebParent& parent);

    std::string_view ClassName() const override { return Class; }
};
