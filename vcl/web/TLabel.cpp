#include "TLabel.h"

#include "Captions.h"
#include "CssNumber.h"

#include <cmath>

namespace {

// A label's colours, and with AutoSize the size of its text, condensed (text and
// background alike) by the given factor.
std::string labelCss(const ControlSpec& spec, const FormSpec& form, double condense)
{
    const LabelSpec& label = std::get<LabelSpec>(spec.kind);
    std::string css =
        dom::fontCss(spec.font) + "background-color:" +
        (label.transparent ? std::string("transparent") : dom::cssColor(label.color.value_or(form.color))) + ";";
    if (label.autoSize)
        css += "width:max-content;height:auto;";
    else
        css += "overflow:hidden;";
    if (condense < 1.0)
        css += "transform:scaleX(" + cssNumber(condense, 6) + ");";
    return css;
}

// How much the page's font must be condensed to draw the described caption
// within the described width: 1 where it fits.
double condensing(const ControlSpec& spec)
{
    const LabelSpec& label = std::get<LabelSpec>(spec.kind);
    if (!label.autoSize)
        return 1.0;
    // Layout rounds widths up to sixty-fourths of a pixel.
    const double drawn = std::ceil(dom::textWidth(captionLines(label.caption), spec.font) * 64) / 64;
    // The page always draws in its own face, so a caption wider than described
    // by more than a pixel of rounding is the engine's doing (WebKit rounds each
    // glyph's advance at small sizes, a few per cent in all): condensed to its place.
    return drawn > spec.width + 1 ? spec.width / drawn : 1.0;
}

} // namespace

TLabel::TLabel(const ControlSpec& spec, const FormSpec& form, const WebParent& parent, double condense)
    : TWebControl("div", "vcl-label", spec, parent, labelCss(spec, form, condense)),
      spec_(std::get<LabelSpec>(spec.kind)), live_(spec_.accessibleLive)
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

TLabel::TLabel(const ControlSpec& spec, const FormSpec& form, const WebParent& parent)
    : TLabel(spec, form, parent, condensing(spec))
{}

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
