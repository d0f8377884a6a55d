#include "WebControl.h"

TWebControl::TWebControl(const char* tag, const char* className, const ControlSpec& spec, emscripten::val parent)
    : element_(dom::create(tag, parent, className))
{
    dom::place(element_, spec.left, spec.top, spec.width, spec.height);
    if (!spec.visible)
        dom::setStyle(element_, "display", "none");
}

TWebControl::~TWebControl()
{
    element_.call<void>("remove");
}
