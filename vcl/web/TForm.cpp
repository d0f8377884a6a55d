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

// What screen readers are told of a part beyond what its kind says: a picture's
// name, and any part's description, read from an element of the form's own.
void describe(const ControlSpec& spec, val element)
{
    if (std::holds_alternative<ImageSpec>(spec.kind) && !spec.accessibleName.empty())
        dom::setAttributes(element, {"role", "img", "aria-label", spec.accessibleName});
    if (spec.accessibleDescription.empty())
        return;
    const std::string id = "vcl-description-" + spec.name;
    dom::create("span", element["parentNode"], "", "", "", dom::attributes({"id", id, "hidden", ""}),
                spec.accessibleDescription);
    dom::setAttributes(element, {"aria-describedby", id});
}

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
    dom::mark("vcl-description-read");
    controls_.clear();
    width_ = spec.width;
    height_ = spec.height;
    caption_ = spec.caption;
    color_ = spec.color;
    element_["style"].set("cssText", "width:" + dom::px(width_) + ";height:" + dom::px(height_) + ";background-color:" +
                                         dom::cssColor(spec.color) + ";" + dom::fontCss(spec.font));

    // Graphic controls paint in the order described, and boxes and buttons lie
    // above them all, in the order described too: the layers say so. The page
    // holds them in the order screen readers read them, boxes and buttons in
    // tab order, which the keyboard follows.
    std::vector<std::unique_ptr<TControl>> made(spec.controls.size());
    for (const std::size_t i : readingOrder(spec)) {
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
        describe(c, static_cast<TWebControl*>(made[i].get())->Element());
    }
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
    if (!spec.tabOrder.empty())
        first_ = static_cast<TWebControl*>(made[spec.tabOrder.front()].get())->Element();
    controls_ = std::move(made);
    dom::mark("vcl-parts-built");
}

void TForm::Show()
{
    element_.call<void>("removeAttribute", std::string("hidden"));
    dom::document().set("title", caption_);
    // The page around the window is the window's extra area: its colour too.
    dom::setStyle(dom::document()["body"], "background-color", dom::cssColor(color_));
    val::module_property("vclFit")(element_, width_, height_);
    // Unless the player has already gone somewhere else in the page.
    const val active = dom::document()["activeElement"];
    if (!first_.isNull() && (active.isNull() || active.strictlyEquals(dom::document()["body"])))
        first_.call<void>("focus");
}

void TForm::Close()
{
    element_.call<void>("setAttribute", std::string("hidden"), std::string());
    TApplication::FormClosed(this);
}
