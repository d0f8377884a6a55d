#include "TLabel.h"

#include "Captions.h"
#include "CssNumber.h"

#include <cmath>

namespace {

// A label's colours, and with AutoSize the size of its text.
std::string labelCss(const ControlSpec& spec, const FormSpec& form)
{
    const LabelSpec& label = std::get<LabelSpec>(spec.kind);
    std::string css =
        dom::fontCss(spec.font) + "background-color:" +
        (label.transparent ? std::string("transparent") : dom::cssColor(label.color.value_or(form.color))) + ";";
    if (label.autoSize)
        css += "width:max-content;height:auto;";
    else
        css += "overflow:hidden;";
    return css;
}

} // namespace

TLabel::TLabel(const ControlSpec& spec, const FormSpec& form, const WebParent& parent)
    : TWebControl("div", "vcl-label", spec, parent, labelCss(spec, form)), spec_(std::get<LabelSpec>(spec.kind)),
      live_(spec_.accessibleLive), describedWidth_(spec.width), condensed_(!spec_.autoSize)
{
    if (live_) {
        // Screen readers read the announcer, which is given every caption anew,
        // so the same score twice is announced twice; the drawn text is hidden
        // from them so that it is not read twice.
        text_ = dom::create("span", element_, "", "", "", dom::attributes({"aria-hidden", "true"}));
        announcer_ = dom::create("span", element_, "vcl-announcer", "", "",
                                 dom::attributes({"aria-live", "polite", "aria-atomic", "true"}));
    }
    setCaption(std::get<LabelSpec>(spec.kind).caption);
}

// How much the page's font must be condensed to draw the caption within the
// described width, read from the window's first layout: measuring text apart
// costs a slow computer more than the layout it comes with.
double TLabel::condensingAsLaidOut() const
{
    if (condensed_)
        return 1.0;
    // Layout rounds widths up to sixty-fourths of a pixel.
    const double drawn = std::ceil(dom::laidOutWidth(element_) * 64) / 64;
    // The page always draws in its own face, so a caption wider than described
    // by more than a pixel of rounding is the engine's doing (WebKit rounds each
    // glyph's advance at small sizes, a few per cent in all): condensed to its
    // place, the text and its background alike.
    return drawn > describedWidth_ + 1 ? describedWidth_ / drawn : 1.0;
}

void TLabel::condense(double factor)
{
    condensed_ = true;
    if (factor < 1.0)
        element_.setStyle("transform", "scaleX(" + cssNumber(factor, 6) + ")");
}

void TLabel::setCaption(const String& caption)
{
    caption_ = caption;
    (text_ ? text_ : element_).set("textContent", captionLines(caption));
    if (live_) {
        // A new node each time: screen readers announce an addition even when
        // its text is the same as before.
        announcer_.replaceChildren(dom::create("span", {}, "", "", "", "", accessibleText(spec_, caption_)));
    }
}
