#pragma once
// What every control of the web back end has beside its core TControl: the
// element that shows it in the page.

#include "CustomForm.h"
#include "Dom.h"

// Where a control's element goes: in its form's element, on one of its layers
// (its stacking order there).
struct WebParent {
    const dom::Element& element;
    int layer;
};

class TWebControl : public TControl {
public:
    const dom::Element& Element() const { return element_; }

protected:
    // Makes the control's element in parent, placed as described, with more
    // inline style and attributes (see dom::create) if given.
    TWebControl(const char* tag, const char* className, const ControlSpec& spec, const WebParent& parent,
                const std::string& css = {}, const std::string& attributes = {});
    ~TWebControl() override;

    dom::Element element_;
};
