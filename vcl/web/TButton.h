#pragma once

#include "WebControl.h"

// A push button. A click, a tap, or Enter or Space while it has the focus
// presses it; no button of a form is a default one.
class TButton : public TWebControl {
public:
    static constexpr std::string_view Class = "TButton";

    TButton(const ControlSpec& spec, const WebParent& parent);
    ~TButton() override;

    std::string_view ClassName() const override { return Class; }

    const String& Caption() const { return caption_; }
    void setCaption(const String& caption);

    TNotifyEvent OnClick;

private:
    String caption_;
    int listener_;
};
