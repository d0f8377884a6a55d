#include "TLabel.h"

namespace {

// The caption as the page shows it: CR LF (and a lone CR) break the line.
std::string shownText(const String& caption)
{
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\r') {
            shown += '\n';
            if (i + 1 < caption.size() && caption[i + 1] == '\n')
                ++i;
        } else {
            shown += caption[i];
        }
    }
    return shown;
}

} // namespace

namespace {

std::string labelCss(const ControlSpec& spec, const FormSpec& form)
{
    const LabelSpec& label = std::get<LabelSpec>(spec.kind);
    return dom::fontCss(spec.font) + "background-color:" +
           (label.transparent ? std::string("transparent") : dom::cssColor(label.color.value_or(form.color))) + ";";
}

} // namespace

TLabel::TLabel(const ControlSpec& spec, const FormSpec& form, emscripten::val parent)
    : TWebControl("div", "vcl-label", spec, parent, labelCss(spec, form)), font_(spec.font),
      autoSize_(std::get<LabelSpec>(spec.kind).autoSize), live_(std::get<LabelSpec>(spec.kind).accessibleLive)
{
    const LabelSpec& label = std::get<LabelSpec>(spec.kind);
    if (autoSize_) {
        const double drawn = dom::measureText(shownText(label.caption), font_).width;
        if (drawn > spec.width && drawn > 0)
            condense_ = spec.width / drawn;
    }
    text_ = dom::create("span", element_, "vcl-label-text",
                        condense_ < 1.0 ? "transform:scaleX(" + std::to_string(condense_) + ");" : std::string());
    if (live_) {
        // Screen readers read the announcer, which is given every caption anew,
        // so the same score twice is announced twice; the drawn text is hidden
        // from them so that it is not read twice.
        dom::setAttributes(text_, {"aria-hidden", "true"});
        announcer_ = dom::create("span", element_, "vcl-announcer");
        dom::setAttributes(announcer_, {"aria-live", "polite", "aria-atomic", "true"});
    }
    setCaption(label.caption);
}

void TLabel::setCaption(const String& caption)
{
    caption_ = caption;
    text_.set("textContent", shownText(caption));
    if (live_) {
        // A new node each time: screen readers announce an addition even when
        // its text is the same as before.
        emscripten::val said = dom::create("span", emscripten::val::null(), "");
        said.set("textContent", caption_);
        announcer_.call<void>("replaceChildren", said);
    }
    fitToText();
}

void TLabel::fitToText()
{
    if (!autoSize_)
        return;
    const dom::TextSize size = dom::measureText(shownText(caption_), font_);
    dom::setStyle(element_, "width", dom::px(size.width * condense_));
    dom::setStyle(element_, "height", dom::px(size.height));
}
