#include "TEdit.h"

#include "Utf16.h"

#include <cmath>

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

} // namespace

TEdit::TEdit(const ControlSpec& spec, const WebParent& parent)
    : TWebControl("input", "vcl-edit", spec, parent, boxCss(spec), boxAttributes(spec)),
      rules_(std::get<EditSpec>(spec.kind).rules)
{
    listener_ = dom::listen(element_, "compositionstart compositionend beforeinput input keydown mousedown focus drop",
                            [this](const dom::Event& event) { handle(event); });
    // A new box is empty already: nothing to tell the page.
    if (const String& text = std::get<EditSpec>(spec.kind).text; !text.empty())
        setText(text);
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

void TEdit::handle(const dom::Event& event)
{
    // The page tells of every change after the fact, whatever made it; during
    // an input method's composition the text is the method's until it ends.
    const std::string type = event.text("type");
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
        const std::string key = event.text("key");
        if (key.size() > 1 && key != "Shift" && key != "Process" && key != "Dead" && key != "Unidentified")
            typingGoesOn_ = false;
        // Undo and redo by keys (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y; Cmd on a Mac).
        const bool command = event.is("ctrlKey") || event.is("metaKey");
        if (!command || event.is("altKey") || composing_)
            return;
        if (key == "z" || key == "Z") {
            event.preventDefault();
            event.is("shiftKey") ? redo() : undo();
        } else if ((key == "y" || key == "Y") && !event.is("shiftKey")) {
            event.preventDefault();
            redo();
        }
    } else if (type == "drop") {
        dropWhileAnotherComposes(event);
    } else if (type == "beforeinput") {
        const std::string inputType = event.text("inputType");
        if (inputType == "historyUndo" || inputType == "historyRedo") {
            // From the browser's menus. Where the browser lets it, its own
            // undo is replaced by the box's; where not, what it did is put
            // right once it is done (below).
            if (event.is("cancelable"))
                event.preventDefault();
            inputType == "historyUndo" ? undo() : redo();
            return;
        }
        typingAtHeld_ = inputType == "insertText" && dom::selectionStart(element_) == dom::selectionEnd(element_) &&
                        caret() == heldCursor_;
        insertLines(event);
    } else if (!composing_ && !event.is("isComposing")) {
        const std::string inputType = event.text("inputType");
        if (inputType.rfind("history", 0) == 0) {
            show(current()); // the browser's own undo or redo, put right
            return;
        }
        admit(inputType == "insertText" && typingAtHeld_);
        typingAtHeld_ = false;
    }
}

void TEdit::insertLines(const dom::Event& event)
{
    // A text input turns line breaks into spaces before the box could drop
    // them: text with a line break is put in by the box itself.
    if (composing_ || event.is("isComposing") || !event.is("cancelable") || !event.insertsLineBreak())
        return;
    event.preventDefault();
    event.insertInto(element_);
    admit();
}

void TEdit::dropWhileAnotherComposes(const dom::Event& event)
{
    // A browser would put the drop where the other box's composition is; a
    // drop goes in the box it is dropped on, at the place it is dropped (and
    // the box takes the focus, as a drop does: the other's composition ends).
    if (!composingBox || composingBox == this || !event.is("dataTransfer"))
        return;
    event.preventDefault();
    event.dropInto(element_);
    admit();
}

std::size_t TEdit::caret() const
{
    const int end = dom::selectionEnd(element_);
    if (end < 0)
        return heldCursor_;
    return fromUtf16(dom::value(element_), static_cast<std::size_t>(end)).position;
}

TEdit::State TEdit::current() const
{
    return {held_, heldCursor_};
}

void TEdit::admit(bool typing)
{
    const std::u16string shown = dom::value(element_);
    const bool focused = element_.focused();
    const int end = dom::selectionEnd(element_);
    const Utf16Text offered = fromUtf16(shown, focused && end >= 0 ? static_cast<std::size_t>(end) : shown.size());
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
    element_.set("value", state.text);
    if (element_.focused())
        dom::setCursor(element_, static_cast<unsigned>(utf16Length(state.text, state.cursor)));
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
