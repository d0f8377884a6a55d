#include "TEdit.h"

#include "Utf16.h"

#include <algorithm>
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

// The box whose input method is composing, if any: one at a time in a page.
const TEdit* composingBox = nullptr;

std::u16string shownText(const val& box)
{
    return box["value"].as<std::u16string>();
}

bool isSet(const val& value)
{
    return !value.isNull() && !value.isUndefined();
}

} // namespace

TEdit::TEdit(const ControlSpec& spec, val parent)
    : TWebControl("input", "vcl-edit", spec, parent, boxCss(spec), boxAttributes(spec)),
      rules_(std::get<EditSpec>(spec.kind).rules)
{
    listener_ = dom::listen(element_, "compositionstart compositionend beforeinput input keydown mousedown focus drop",
                            [this](val event) { handle(event); });
    setText(std::get<EditSpec>(spec.kind).text);
}

TEdit::~TEdit()
{
    dom::forget(listener_);
    if (composingBox == this)
        composingBox = nullptr;
}

// What the box holds: every change the page makes is admitted as it tells of it.
String TEdit::Text() const
{
    return held_;
}

void TEdit::setText(const String& text)
{
    // As on the desktop, text the program sets starts the box's history afresh.
    held_ = admitText(text, rules_);
    heldCursor_ = characterCount(held_);
    undo_.clear();
    redo_.clear();
    typingGoesOn_ = false;
    element_.set("value", held_);
}

void TEdit::handle(val event)
{
    // The page tells of every change after the fact, whatever made it; during
    // an input method's composition the text is the method's until it ends.
    const std::string type = event["type"].as<std::string>();
    if (type == "compositionstart") {
        composing_ = true;
        composingBox = this;
    } else if (type == "compositionend") {
        composing_ = false;
        if (composingBox == this)
            composingBox = nullptr;
        admit();
    } else if (type == "mousedown" || type == "focus") {
        typingGoesOn_ = false; // the cursor may move: typing there is a new step
    } else if (type == "keydown") {
        // A key that types nothing (an arrow, Home, Backspace...) ends a run of
        // typing, as on the desktop.
        const std::string key = event["key"].as<std::string>();
        if (key.size() > 1 && key != "Shift" && key != "Process" && key != "Dead" && key != "Unidentified")
            typingGoesOn_ = false;
        // Undo and redo by keys (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y; Cmd on a Mac).
        const bool command = event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>();
        if (!command || event["altKey"].as<bool>() || composing_)
            return;
        if (key == "z" || key == "Z") {
            event.call<void>("preventDefault");
            event["shiftKey"].as<bool>() ? redo() : undo();
        } else if ((key == "y" || key == "Y") && !event["shiftKey"].as<bool>()) {
            event.call<void>("preventDefault");
            redo();
        }
    } else if (type == "drop") {
        dropWhileAnotherComposes(event);
    } else if (type == "beforeinput") {
        const std::string inputType = event["inputType"].as<std::string>();
        if (inputType == "historyUndo" || inputType == "historyRedo") {
            // From the browser's menus. Where the browser lets it, its own
            // undo is replaced by the box's; where not, what it did is put
            // right once it is done (below).
            if (event["cancelable"].as<bool>())
                event.call<void>("preventDefault");
            inputType == "historyUndo" ? undo() : redo();
            return;
        }
        const val box = element_;
        typingAtHeld_ = inputType == "insertText" && box["selectionStart"].strictlyEquals(box["selectionEnd"]) &&
                        caret() == heldCursor_;
        insertLines(event);
    } else if (!composing_ && !event["isComposing"].as<bool>()) {
        const val inputType = event["inputType"];
        if (isSet(inputType) && inputType.as<std::string>().rfind("history", 0) == 0) {
            show(current()); // the browser's own undo or redo, put right
            return;
        }
        admit(isSet(inputType) && inputType.as<std::string>() == "insertText" && typingAtHeld_);
        typingAtHeld_ = false;
    }
}

void TEdit::insertLines(val event)
{
    // A text input turns line breaks into spaces before the box could drop
    // them: text with a line break is put in by the box itself.
    if (composing_ || event["isComposing"].as<bool>() || !event["cancelable"].as<bool>())
        return;
    val data = event["data"];
    if (!isSet(data)) {
        const val transfer = event["dataTransfer"];
        if (!isSet(transfer))
            return;
        data = transfer.call<val>("getData", std::string("text/plain"));
    }
    const std::string inserted = data.as<std::string>();
    if (inserted.find_first_of("\r\n") == std::string::npos)
        return;
    event.call<void>("preventDefault");
    // The text as the insertion leaves it, in place of the selection.
    const val shown = element_["value"];
    const val offered = shown.call<val>("slice", 0, element_["selectionStart"])
                            .call<val>("concat", data, shown.call<val>("slice", element_["selectionEnd"]));
    const unsigned end = element_["selectionStart"].as<unsigned>() + data["length"].as<unsigned>();
    element_.set("value", offered);
    element_.call<void>("setSelectionRange", end, end);
    admit();
}

void TEdit::dropWhileAnotherComposes(val event)
{
    // A browser would put the drop where the other box's composition is; a
    // drop goes in the box it is dropped on, at the place it is dropped.
    if (!composingBox || composingBox == this)
        return;
    const val transfer = event["dataTransfer"];
    if (!isSet(transfer))
        return;
    event.call<void>("preventDefault");
    const val data = transfer.call<val>("getData", std::string("text/plain"));
    val box = element_;
    unsigned at = box["value"]["length"].as<unsigned>();
    const val document = dom::document();
    if (isSet(document["caretPositionFromPoint"])) {
        const val place = document.call<val>("caretPositionFromPoint", event["clientX"], event["clientY"]);
        if (isSet(place) && place["offsetNode"].strictlyEquals(box))
            at = std::min(at, place["offset"].as<unsigned>());
    }
    box.call<void>("focus"); // as a drop does: the other box's composition ends
    const val shown = box["value"];
    box.set("value", shown.call<val>("slice", 0, at).call<val>("concat", data, shown.call<val>("slice", at)));
    const unsigned end = at + data["length"].as<unsigned>();
    box.call<void>("setSelectionRange", end, end);
    admit();
}

std::size_t TEdit::caret() const
{
    const val end = element_["selectionEnd"];
    if (!isSet(end))
        return heldCursor_;
    return fromUtf16(shownText(element_), end.as<std::size_t>()).position;
}

TEdit::State TEdit::current() const
{
    return {held_, heldCursor_};
}

void TEdit::admit(bool typing)
{
    const std::u16string shown = shownText(element_);
    const bool focused = dom::document()["activeElement"].strictlyEquals(element_);
    const val end = element_["selectionEnd"];
    const Utf16Text offered = fromUtf16(shown, focused && isSet(end) ? end.as<std::size_t>() : shown.size());
    if (offered.text == held_)
        return;
    const AdmittedEdit admitted = admitEdit(held_, offered.text, rules_, focused ? offered.position : unknownCursor);
    if (admitted.text != held_) {
        if (!(typing && typingGoesOn_))
            undo_.push_back(current());
        redo_.clear();
        held_ = admitted.text;
    }
    heldCursor_ = admitted.cursor;
    typingGoesOn_ = typing;
    if (toUtf16(admitted.text) != shown)
        show(current());
}

void TEdit::show(const State& state) const
{
    val box = element_;
    box.set("value", state.text);
    if (dom::document()["activeElement"].strictlyEquals(box)) {
        const auto cursor = static_cast<unsigned>(utf16Length(state.text, state.cursor));
        box.call<void>("setSelectionRange", cursor, cursor);
    }
}

void TEdit::undo()
{
    step(undo_, redo_);
}

void TEdit::redo()
{
    step(redo_, undo_);
}

void TEdit::step(std::vector<State>& from, std::vector<State>& to)
{
    admit(); // anything the page changed and has not told yet
    typingGoesOn_ = false;
    if (from.empty())
        return;
    to.push_back(current());
    const State next = from.back();
    from.pop_back();
    held_ = next.text;
    heldCursor_ = next.cursor;
    show(next);
}
