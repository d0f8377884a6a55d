#pragma once

#include "BoxText.h"
#include "WebControl.h"

#include <string>
#include <vector>

// A one-line text box. What it holds is admitted under its rules (case, most
// characters, nothing invisible) whichever way the text came: typing, pasting,
// dropping, an input method once its composition ends, an on-screen keyboard,
// or the program. Its edits are undone and redone from its own history, as on
// the desktop, by keys and by the browser's menus alike: the browser's own
// would replay the raw edits, before the box admitted them.
class TEdit : public TWebControl {
public:
    static constexpr std::string_view Class = "TEdit";

    TEdit(const ControlSpec& spec, const WebParent& parent);
    ~TEdit() override;

    std::string_view ClassName() const override { return Class; }

    String Text() const;
    void setText(const String& text);

private:
    struct State {
        String text;
        std::size_t cursor; // in characters
    };

    void handle(const dom::Event& event);
    // Brings what the page's box shows under the rules, from what it held; the
    // change is one step of the history unless it goes on with the typing before it.
    void admit(bool typing = false);
    void insertLines(const dom::Event& event);
    void dropWhileAnotherComposes(const dom::Event& event);
    void undo();
    void redo();
    // Back (or forward) one step: from one history to the other.
    void step(std::vector<State>& from, std::vector<State>& to);
    void show(const State& state) const;
    State current() const;
    std::size_t caret() const;

    BoxRules rules_;
    String held_;
    std::size_t heldCursor_ = 0;
    std::vector<State> undo_;
    std::vector<State> redo_;
    bool typingGoesOn_ = false; // the last step was typing that ended at heldCursor_
    bool typingAtHeld_ = false; // the edit under way is typed at heldCursor_
    bool composing_ = false;
    int listener_ = 0;
};
