#include "TButton.h"

TButton::TButton(const ControlSpec& spec, emscripten::val parent)
    : TWebControl("button", "vcl-button", spec, parent, dom::fontCss(spec.font))
{
    const ButtonSpec& button = std::get<ButtonSpec>(spec.kind);
    // Not a form's submit button: Enter elsewhere presses nothing.
    dom::setAttributes(element_, {"type", "button"});
    OnClick = button.onClickHandler;
    listener_ = dom::listen(element_, "click", [this](emscripten::val) {
        if (OnClick)
            OnClick(this);
    });
    setCaption(button.caption);
}

TButton::~TButton()
{
    dom::forget(listener_);
}

void TButton::setCaption(const String& caption)
{
    caption_ = caption;
    element_.set("textContent", caption_);
}
