#include "TEdit.h"

#include <cmath>

using emscripten::val;

TEdit::TEdit(const ControlSpec& spec, val parent) : TWebControl("input", "vcl-edit", spec, parent)
{
    const EditSpec& edit = std::get<EditSpec>(spec.kind);
    rules_ = edit.rules;
    element_.set("type", std::string("text"));
    // The box's own rules decide what it holds: nothing that the browser or an
    // on-screen keyboard would add or change by itself.
    for (const auto& [name, value] : {std::pair{"autocomplete", "off"},
                                      {"autocorrect", "off"},
                                      {"spellcheck", "false"},
                                      {"autocapitalize", rules_.charCase == ecUpperCase ? "characters" : "off"}})
        element_.call<void>("setAttribute", std::string(name), std::string(value));
    if (!spec.accessibleName.empty())
        element_.call<void>("setAttribute", std::string("aria-label"), spec.accessibleName);
    dom::applyFont(element_, spec.font);
    dom::setStyle(element_, "background-color", dom::cssColor(edit.color.value_or(clWindow)));
    if (edit.autoSize) // as high as a line of its font, with its frame
        dom::setStyle(element_, "height", dom::px(std::ceil(dom::measureText("", spec.font).height) + 6));

    // The page tells of every change after the fact, whatever made it; during
    // an input method's composition the text is the method's until it ends.
    listeners_.push_back(dom::listen(element_, "compositionstart", [this](val) { composing_ = true; }));
    listeners_.push_back(dom::listen(element_, "compositionend", [this](val) {
        composing_ = false;
        admit();
    }));
    // A text input turns line breaks into spaces before the box could drop
    // them: text with a line break is put in by the box itself.
    listeners_.push_back(dom::listen(element_, "beforeinput", [this](val event) { insertLines(event); }));
    listeners_.push_back(dom::listen(element_, "input", [this](val event) {
        if (!composing_ && !event["isComposing"].as<bool>())
            admit();
    }));
    setText(edit.text);
}

TEdit::~TEdit()
{
    for (const int id : listeners_)
        dom::forget(id);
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
