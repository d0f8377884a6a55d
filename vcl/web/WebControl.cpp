#include "WebControl.h"

TWebControl::TWebControl(const char* tag, const char* className, const ControlSpec& spec, emscripten::val parent)
    : element_(dom::create(tag, parent, className))
{
    // The part's name, for finding it in the page (tests, style sheets).
    element_.call<void>("setAttribute", std::string("data-vcl-name"), spec.name);
    dom::place(element_, spec.left, spec.top, spec.width, spec.height);
    if (!spec.visible)
        dom::setStyle(element_, "display", "none");
}

TWebControl::~TWebControl()
{
    element_.call<void>("remove");
}
