#pragma once

#include "BoxText.h"
#include "WebControl.h"

// A one-line text box. What it holds is admitted under its rules (case, most
// characters, nothing invisible) whichever way the text came: typing, pasting,
// dropping, an input method once its composition ends, an on-screen keyboard,
// or the program.
class TEdit : public TWebControl {
public:
    static constexpr std::string_view Class = "TEdit";

    TEdit(const ControlSpec& spec, emscripten::val parent);
    ~TEdit() override;

    std::string_view ClassName() const override { return Class; }

    String Text() const;
    void setText(const String& text);

private:
    // Brings what the page's box shows under the rules, from what it held.
    void admit() const;
    void insertLines(emscripten::val event);

    BoxRules rules_;
    mutable String held_;
    bool composing_ = false;
    int listener_ = 0;
};
