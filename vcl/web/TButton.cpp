#include "TButton.h"

TButton::TButton(const ControlSpec& spec, emscripten::val parent)
    // Not a form's submit button: Enter elsewhere presses nothing.
    : TWebControl("button", "vcl-button", spec, parent, dom::fontCss(spec.font), dom::attributes({"type", "button"}))
{
    const ButtonSpec& button = std::get<ButtonSpec>(spec.kind);
    OnClick = button.onClickHandler;
    // Pressed, it takes the focus, as on the desktop: WebKit leaves a clicked
    // button unfocused, and Tab would then go on from somewhere else.
    listener_ = dom::listen(element_, "click", [this](emscripten::val) {
        element_.call<void>("focus");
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
