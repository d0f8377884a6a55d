/*
 * Makes the button's element, passes each page click to OnClick, keeps the caption and the shown
 * text together, and stops listening when destroyed.
 */
#include "TButton.h"

TButton::TButton(const ControlSpec& spec, const WebParent& parent)
    // Not a form's submit button: Enter elsewhere presses nothing.
    : TWebControl("button", "vcl-button", spec, parent, dom::fontCss(spec.font), dom::attributes({"type", "button"}))
{
    const ButtonSpec& button = std::get<ButtonSpec>(spec.kind);
    OnClick = button.onClickHandler;
    listener_ = dom::listen(element_, "click", [this](const dom::Event&) {
        // OnClick is read at each click, so a handler assigned after construction is the one
        // called.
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
