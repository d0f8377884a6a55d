#include "TForm.h"

#include "TApplication.h"
#include "TBevel.h"
#include "TButton.h"
#include "TEdit.h"
#include "TImage.h"
#include "TLabel.h"
#include "WebControl.h"

using emscripten::val;

namespace {

// A window goes into the page's main landmark where the page has one.
val windowParent()
{
    const val main = dom::document().call<val>("getElementById", std::string("vcl-main"));
    return main.isNull() ? dom::document()["body"] : main;
}

} // namespace

TForm::TForm() : element_(dom::create("div", windowParent(), "vcl-form"))
{
    // Made while hidden, and shown whole.
    dom::setAttributes(element_, {"hidden", ""});
}

TForm::~TForm()
{
    controls_.clear();
    element_.call<void>("remove");
}

void TForm::setCaption(const String& caption)
{
    caption_ = caption;
    if (!element_["hidden"].as<bool>())
        dom::document().set("title", caption_);
}

void TForm::Build(const FormSpec& spec)
{
    controls_.clear();
    width_ = spec.width;
    height_ = spec.height;
    caption_ = spec.caption;
    color_ = spec.color;
    element_["style"].set("cssText", "width:" + dom::px(width_) + ";height:" + dom::px(height_) + ";background-color:" +
                                         dom::cssColor(spec.color) + ";" + dom::fontCss(spec.font));

    // Graphic controls paint in the order described, and boxes and buttons lie
    // above them all, in the order described too. Pictures are made first, so
    // that the browser decodes them while the rest is made; boxes and buttons
    // come in the page in tab order, which the keyboard follows.
    std::vector<std::unique_ptr<TControl>> made(spec.controls.size());
    const auto make = [&](std::size_t i) {
        const ControlSpec& c = spec.controls[i];
        if (std::holds_alternative<LabelSpec>(c.kind))
            made[i] = std::make_unique<TLabel>(c, spec, element_);
        else if (std::holds_alternative<ImageSpec>(c.kind))
            made[i] = std::make_unique<TImage>(c, spec, element_);
        else if (std::holds_alternative<BevelSpec>(c.kind))
            made[i] = std::make_unique<TBevel>(c, element_);
        else if (std::holds_alternative<EditSpec>(c.kind))
            made[i] = std::make_unique<TEdit>(c, element_);
        else
            made[i] = std::make_unique<TButton>(c, element_);
    };
    for (std::size_t i = 0; i < spec.controls.size(); ++i)
        if (std::holds_alternative<ImageSpec>(spec.controls[i].kind))
            make(i);
    for (std::size_t i = 0; i < spec.controls.size(); ++i)
        if (!spec.controls[i].windowed() && !made[i])
            make(i);
    for (const std::size_t i : spec.tabOrder)
        make(i);
    int layer = 1;
    for (std::size_t i = 0; i < spec.controls.size(); ++i) {
        if (!spec.controls[i].windowed())
            dom::addStyle(static_cast<TWebControl*>(made[i].get())->Element(), "z-index:" + std::to_string(layer++));
    }
    for (std::size_t i = 0; i < spec.controls.size(); ++i) {
        if (spec.controls[i].windowed())
            dom::addStyle(static_cast<TWebControl*>(made[i].get())->Element(), "z-index:" + std::to_string(layer++));
        AddPart(spec.controls[i].name, made[i].get());
    }
    controls_ = std::move(made);
}

void TForm::Show()
{
    element_.call<void>("removeAttribute", std::string("hidden"));
    dom::document().set("title", caption_);
    // The page around the window is the window's extra area: its colour too.
    dom::setStyle(dom::document()["body"], "background-color", dom::cssColor(color_));
    val::module_property("vclFit")(element_, width_, height_);
}

void TForm::Close()
{
    element_.call<void>("setAttribute", std::string("hidden"), std::string());
    TApplication::FormClosed(this);
}
