#pragma once
// The page's document as the web back end uses it: elements, their places and
// styles, colours and fonts in CSS, and events that call back into the program.
// The page's side is page/dom.js: the program holds each element as a handle
// into a table there, and passes text as UTF-8.

#include "Colors.h"
#include "FormModel.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dom {

// An element of the page that the program holds. Moving it passes the hold
// on; letting it go leaves the element in the page (remove() takes it out).
class Element {
public:
    Element() = default;
    explicit Element(int handle) : handle_(handle) {}
    Element(Element&& other) noexcept : handle_(other.handle_) { other.handle_ = 0; }
    Element& operator=(Element&& other) noexcept;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    ~Element();

    // The handle the page knows the element by; 0 for none.
    int handle() const { return handle_; }
    explicit operator bool() const { return handle_ != 0; }

    void setAttributes(std::initializer_list<std::string> namesAndValues) const;
    void addClass(const char* name) const;
    // Sets a text property ("textContent", "value"...).
    void set(const char* property, std::string_view text) const;
    // Sets one property of its inline style ("transform"...).
    void setStyle(const char* property, std::string_view value) const;
    // Whether a property is true ("hidden"...).
    bool is(const char* property) const;
    void remove() const;
    // Takes its children out and puts child in their place.
    void replaceChildren(const Element& child) const;
    void removeAttribute(const char* name) const;
    // Focuses it unless the player has already gone somewhere in the page.
    void focusUnlessElsewhere() const;
    bool focused() const;

private:
    int handle_ = 0;
};

// The element that holds the program's windows.
Element windowParent();

// A new element of the given tag with its class, inline style and part name,
// appended to parent (if any): one call into the page for all of it, as a form
// makes dozens of them before it shows.
// Attributes are given as "name\x1fvalue\x1fname\x1fvalue...".
Element create(const char* tag, const Element& parent, const char* className, std::string_view css = {},
               std::string_view name = {}, std::string_view attributes = {}, std::string_view text = {});

// Attributes for create() or setAttributes(): name, value, name, value...
std::string attributes(std::initializer_list<std::string> namesAndValues);

void setTitle(std::string_view title);

// The colour of the page around the windows.
void setPageColor(std::string_view css);

std::string px(double pixels);

// The inline style that places an element at left, top with the given size, in CSS pixels.
std::string placeCss(int left, int top, int width, int height);

// The CSS colour of a fixed colour or of one of the system colours.
std::string cssColor(TColor color);

// The family that draws a described font in the page: "MS Sans Serif" is found
// on no browser's machine; its stand-in (standInFontFamily) is the font the page carries.
std::string cssFontFamily(const String& describedName);

// The inline style of a described font: family, size, weight, style, decoration and colour.
std::string fontCss(const TFontSpec& font);

// The CSS font shorthand of a described font, for measuring text.
std::string cssFont(const TFontSpec& font);

// The event being dispatched to a listener; valid while the listener runs.
class Event {
public:
    // A text property ("type", "key", "inputType"...); empty where it has none.
    std::string text(const char* property) const;
    // Whether a property is set and true ("ctrlKey", "cancelable", "dataTransfer"...).
    bool is(const char* property) const;
    void preventDefault() const;
    // Whether the text an input event inserts (its data, or what it drops or
    // pastes) holds a line break.
    bool insertsLineBreak() const;
    // Puts that text in box in place of its selection, the cursor after it.
    void insertInto(const Element& box) const;
    // Puts what a drop event drops in box at the place it is dropped, and
    // focuses box.
    void dropInto(const Element& box) const;
};

using Listener = std::function<void(const Event& event)>;

// Calls listener for every event of the given types (separated by spaces) on
// target. Returns the listener's id for forget().
int listen(const Element& target, const char* types, Listener listener);

// Stops calling the listener (its element is going away).
void forget(int id);

// Marks a moment of the program's start in the page's performance timeline
// ("vcl-parts-built"...), for the benchmark's stages.
void mark(const char* name);

// The height of one line of text as the page draws it in the given font, in CSS pixels.
double lineHeight(const TFontSpec& font);

// The width the page has laid an element out at, in CSS pixels (before any
// transform): asking lays the page out if it has changed.
double laidOutWidth(const Element& element);

// What a box shows, in UTF-16 as the page holds it (a lone surrogate too).
std::u16string value(const Element& box);

// A box's selection start or end, in UTF-16 code units; -1 where it has none.
int selectionStart(const Element& box);
int selectionEnd(const Element& box);

// Puts a box's cursor at a place, in UTF-16 code units.
void setCursor(const Element& box, unsigned at);

} // namespace dom
