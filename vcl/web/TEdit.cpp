#include "TEdit.h"

#include <cmath>

using emscripten::val;

namespace {

std::string boxCss(const ControlSpec& spec)
{
    const EditSpec& edit = std::get<EditSpec>(spec.kind);
    std::string css =
        dom::fontCss(spec.font) + "background-color:" + dom::cssColor(edit.color.value_or(clWindow)) + ";";
    if (edit.autoSize) // as high as a line of its font, with its frame
        css += "height:" + dom::px(std::ceil(dom::lineHeight(spec.font)) + 6) + ";";
    return css;
}

// The box's own rules decide what it holds: nothing that the browser or an
// on-screen keyboard would add or change by itself.
std::string boxAttributes(const ControlSpec& spec)
{
    const bool upper = std::get<EditSpec>(spec.kind).rules.charCase == ecUpperCase;
    std::string list = dom::attributes({"type", "text", "autocomplete", "off", "autocorrect", "off", "spellcheck",
                                        "false", "autocapitalize", upper ? "characters" : "off"});
    if (!spec.accessibleName.empty())
        list += "\x1f" + dom::attributes({"aria-label", spec.accessibleName});
    return list;
}

} // namespace

TEdit::TEdit(const ControlSpec& spec, val parent)
    : TWebControl("input", "vcl-edit", spec, parent, boxCss(spec), boxAttributes(spec)),
      rules_(std::get<EditSpec>(spec.kind).rules)
{
    // The page tells of every change after the fact, whatever made it; during
    // an input method's composition the text is the method's until it ends.
    // A text input turns line breaks into spaces before the box could drop
    // them: text with a line break is put in by the box itself.
    listener_ = dom::listen(element_, "compositionstart compositionend beforeinput input", [this](val event) {
        const std::string type = event["type"].as<std::string>();
        if (type == "compositionstart") {
            composing_ = true;
        } else if (type == "compositionend") {
            composing_ = false;
            admit();
        } else if (type == "beforeinput") {
            insertLines(event);
        } else if (!composing_ && !event["isComposing"].as<bool>()) {
            admit();
        }
    });
    setText(std::get<EditSpec>(spec.kind).text);
}

TEdit::~TEdit()
{
    dom::forget(listener_);
}

String TEdit::Text() const
{
    if (!composing_)
        admit();
    return held_;
}

void TEdit::setText(const String& text)
{
    held_ = admitText(text, rules_);
    element_.set("value", held_);
}

void TEdit::insertLines(val event)
{
    if (composing_ || event["isComposing"].as<bool>() || !event["cancelable"].as<bool>())
        return;
    val data = event["data"];
    if (data.isNull() || data.isUndefined()) {
        const val transfer = event["dataTransfer"];
        if (transfer.isNull() || transfer.isUndefined())
            return;
        data = transfer.call<val>("getData", std::string("text/plain"));
    }
    const std::string inserted = data.as<std::string>();
    if (inserted.find_first_of("\r\n") == std::string::npos)
        return;
    event.call<void>("preventDefault");
    // The text as the insertion leaves it, in place of the selection.
    const val shown = element_["value"];
    const std::string offered = shown.call<std::string>("slice", 0, element_["selectionStart"]) + inserted +
                                shown.call<std::string>("slice", element_["selectionEnd"]);
    element_.set("value", offered);
    admit();
}

void TEdit::admit() const
{
    val box = element_;
    const String shown = box["value"].as<std::string>();
    if (shown == held_)
        return;
    const AdmittedEdit admitted = admitEdit(held_, shown, rules_);
    held_ = admitted.text;
    if (admitted.text != shown) {
        const bool focused = dom::document()["activeElement"].strictlyEquals(box);
        box.set("value", admitted.text);
        if (focused) {
            const unsigned cursor = dom::utf16Length(admitted.text, admitted.cursor);
            box.call<void>("setSelectionRange", cursor, cursor);
        }
    }
}
