#pragma once
// What every control of the web back end has beside its core TControl: the
// element that shows it in the page.

#include "CustomForm.h"
#include "Dom.h"

class TWebControl : public TControl {
public:
    emscripten::val Element() const { return element_; }

protected:
    // Makes the control's element in parent and places it as described.
    TWebControl(const char* tag, const char* className, const ControlSpec& spec, emscripten::val parent);
    ~TWebControl() override;

    emscripten::val element_;
};
