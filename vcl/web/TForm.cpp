#include "TForm.h"

#include "Shell.h"
#include "TApplication.h"
#include "TBevel.h"
#include "TButton.h"
#include "TEdit.h"
#include "TImage.h"
#include "TLabel.h"
#include "WebControl.h"

#include <utility>
#include <vector>

namespace {

// What screen readers are told of a part beyond what its kind says: a picture's
// name, and any part's description, read from an element of the form's own.
void describe(const ControlSpec& spec, const dom::Element& element, const dom::Element& form)
{
    if (std::holds_alternative<ImageSpec>(spec.kind) && !spec.accessibleName.empty())
        element.setAttributes({"role", "img", "aria-label", spec.accessibleName});
    if (spec.accessibleDescription.empty())
        return;
    const std::string id = "vcl-description-" + spec.name;
    dom::create("span", form, "", "", "", dom::attributes({"id", id, "hidden", ""}), spec.accessibleDescription);
    element.setAttributes({"aria-describedby", id});
}

} // namespace

TForm::TForm() : element_(dom::create("div", dom::windowParent(), "vcl-form"))
{
    // Made while hidden, and shown whole.
    element_.setAttributes({"hidden", ""});
}

TForm::~TForm()
{
    controls_.clear();
    element_.remove();
}

void TForm::setCaption(const String& caption)
{
    caption_ = caption;
    if (!element_.is("hidden"))
        dom::setTitle(caption_);
}

void TForm::Build(const FormSpec& spec)
{
    dom::mark("vcl-description-read");
    first_ = nullptr; // an element of the controls going now
    controls_.clear();
    width_ = spec.width;
    height_ = spec.height;
    caption_ = spec.caption;
    color_ = spec.color;
    element_.set("style", "width:" + dom::px(width_) + ";height:" + dom::px(height_) +
                              ";background-color:" + dom::cssColor(spec.color) + ";" + dom::fontCss(spec.font));

    // Graphic controls paint in the order described, and boxes and buttons lie
    // above them all, in the order described too: the layers say so. The page
    // holds them in the order screen readers read them, boxes and buttons in
    // tab order, which the keyboard follows.
    std::vector<int> layers(spec.controls.size());
    int layer = 1;
    for (const bool windowed : {false, true})
        for (std::size_t i = 0; i < spec.controls.size(); ++i)
            if (spec.controls[i].windowed() == windowed)
                layers[i] = layer++;
    std::vector<std::unique_ptr<TControl>> made(spec.controls.size());
    for (const std::size_t i : readingOrder(spec)) {
        const ControlSpec& c = spec.controls[i];
        const WebParent parent{element_, layers[i]};
        if (std::holds_alternative<LabelSpec>(c.kind))
            made[i] = std::make_unique<TLabel>(c, spec, parent);
        else if (std::holds_alternative<ImageSpec>(c.kind))
            made[i] = std::make_unique<TImage>(c, spec, parent);
        else if (std::holds_alternative<BevelSpec>(c.kind))
            made[i] = std::make_unique<TBevel>(c, parent);
        else if (std::holds_alternative<EditSpec>(c.kind))
            made[i] = std::make_unique<TEdit>(c, parent);
        else
            made[i] = std::make_unique<TButton>(c, parent);
        describe(c, static_cast<TWebControl*>(made[i].get())->Element(), element_);
    }
    for (std::size_t i = 0; i < spec.controls.size(); ++i)
        AddPart(spec.controls[i].name, made[i].get());
    if (!spec.tabOrder.empty())
        first_ = &static_cast<TWebControl*>(made[spec.tabOrder.front()].get())->Element();
    controls_ = std::move(made);
    dom::mark("vcl-parts-built");
}

void TForm::Show()
{
    element_.removeAttribute("hidden");
    // Labels are condensed to their places from the window's first layout:
    // every width read before any label changes, so that it is laid out once.
    std::vector<std::pair<TLabel*, double>> labels;
    for (const auto& control : controls_)
        if (control->ClassName() == TLabel::Class) {
            auto* label = static_cast<TLabel*>(control.get());
            labels.emplace_back(label, label->condensingAsLaidOut());
        }
    for (const auto& [label, factor] : labels)
        label->condense(factor);
    dom::setTitle(caption_);
    // The page around the window is the window's extra area: its colour too.
    dom::setPageColor(dom::cssColor(color_));
    shell::fit(element_, width_, height_);
    // Unless the player has already gone somewhere else in the page.
    if (first_)
        first_->focusUnlessElsewhere();
}

void TForm::Close()
{
    element_.setAttributes({"hidden", ""});
    TApplication::FormClosed(this);
}
