#include "TBevel.h"

namespace {

// Lowered: shadow on the top and left edges, light on the bottom and right.
std::string frameCss(const ControlSpec& spec)
{
    const bool lowered = std::get<BevelSpec>(spec.kind).style == bsLowered;
    const std::string shadow = dom::cssColor(clBtnShadow);
    const std::string light = dom::cssColor(clBtnHighlight);
    return "border-color:" +
           (lowered ? shadow + " " + light + " " + light + " " + shadow
                    : light + " " + shadow + " " + shadow + " " + light) +
           ";";
}

} // namespace

TBevel::TBevel(const ControlSpec& spec, const WebParent& parent)
    : TWebControl("div", "vcl-bevel", spec, parent, frameCss(spec))
{}
