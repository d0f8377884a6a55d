#include "WebControl.h"

TWebControl::TWebControl(const char* tag, const char* className, const ControlSpec& spec, const WebParent& parent,
                         const std::string& css, const std::string& attributes)
    // The part's name goes on its element, for finding it in the page (tests, style sheets).
    : element_(dom::create(tag, parent.element, className,
                           dom::placeCss(spec.left, spec.top, spec.width, spec.height) + css +
                               (spec.visible ? "" : "display:none;") + "z-index:" + std::to_string(parent.layer) + ";",
                           spec.name, attributes))
{}

TWebControl::~TWebControl()
{
    element_.remove();
}
