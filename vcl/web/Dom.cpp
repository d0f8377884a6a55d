/*
 * Binds the program's side of the page's document to the functions that page/dom.js provides. Each
 * wrapper passes an element's handle, and passes text as a UTF-8 address with a byte length.
 * Element owns its handle and releases it through vclRelease when it is destroyed or moved over.
 * Listeners are kept in a map by id: listen stores one and tells the page its id, and the page
 * later calls vclDispatch with that id, which runs the listener with an Event that reads whatever
 * event is being dispatched. Text the page returns was allocated with malloc; it is copied here
 * and then freed.
 */
#include "Dom.h"

#include "CssNumber.h"
#include "FontSubstitution.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>
#include <memory>

// The page's side, page/dom.js. Text goes as UTF-8 at an address with its
// length in bytes; text that comes back is allocated with malloc.
extern "C" {
int vclCreate(const char* tag, int parent, const char* className, const char* css, std::size_t cssLength,
              const char* name, std::size_t nameLength, const char* attributes, std::size_t attributesLength,
              const char* text, std::size_t textLength);
void vclRelease(int element);
int vclWindowParent();
void vclElementSetAttributes(int element, const char* list, std::size_t length);
void vclAddClass(int element, const char* name);
void vclSetProperty(int element, const char* name, const char* value, std::size_t length);
void vclSetStyle(int element, const char* name, const char* value, std::size_t length);
double vclLaidOutWidth(int element);
int vclIs(int element, const char* name);
void vclRemove(int element);
void vclReplaceChildren(int element, int child);
void vclRemoveAttribute(int element, const char* name);
void vclFocusUnlessElsewhere(int element);
int vclFocused(int element);
int vclSelection(int element, int end);
void vclSelect(int element, unsigned at);
char16_t* vclValue(int element, std::size_t* count);
void vclSetTitle(const char* text, std::size_t length);
void vclSetPageColor(const char* css, std::size_t length);
void vclMark(const char* name);
char* vclFontFamily();
double vclLineHeight(const char* font, std::size_t length);
void vclListen(int element, const char* types, int id);
char* vclEventText(const char* property);
int vclEventIs(const char* property);
void vclEventPreventDefault();
int vclEventInsertsLineBreak();
void vclEventInsert(int box);
void vclEventDrop(int box);
}

namespace dom {

namespace {

// A function-local static, so the map exists on first use, whichever of listen, forget or
// vclDispatch comes first.
std::map<int, Listener>& listeners()
{
    static std::map<int, Listener> all;
    return all;
}

// Text the page allocated, taken over.
struct Free {
    void operator()(void* memory) const { std::free(memory); }
};

// Copies the page's NUL-terminated text and frees the page's buffer; a null pointer gives an empty
// string.
std::string taken(char* text)
{
    const std::unique_ptr<char, Free> owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

} // namespace

// Releases the element this one holds, then takes the other's handle and sets the other to 0, so
// its destructor releases nothing; moving an element onto itself keeps the hold.
Element& Element::operator=(Element&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            vclRelease(handle_);
        handle_ = other.handle_;
        other.handle_ = 0;
    }
    return *this;
}

// Handle 0 means no element, so default-made and moved-from elements release nothing.
Element::~Element()
{
    if (handle_)
        vclRelease(handle_);
}

void Element::setAttributes(std::initializer_list<std::string> namesAndValues) const
{
    const std::string list = attributes(namesAndValues);
    vclElementSetAttributes(handle_, list.data(), list.size());
}

void Element::addClass(const char* name) const
{
    vclAddClass(handle_, name);
}

void Element::set(const char* property, std::string_view text) const
{
    vclSetProperty(handle_, property, text.data(), text.size());
}

void Element::setStyle(const char* property, std::string_view value) const
{
    vclSetStyle(handle_, property, value.data(), value.size());
}

bool Element::is(const char* property) const
{
    return vclIs(handle_, property) != 0;
}

void Element::remove() const
{
    vclRemove(handle_);
}

void Element::replaceChildren(const Element& child) const
{
    vclReplaceChildren(handle_, child.handle_);
}

void Element::removeAttribute(const char* name) const
{
    vclRemoveAttribute(handle_, name);
}

void Element::focusUnlessElsewhere() const
{
    vclFocusUnlessElsewhere(handle_);
}

bool Element::focused() const
{
    return vclFocused(handle_) != 0;
}

Element windowParent()
{
    return Element(vclWindowParent());
}

void mark(const char* name)
{
    vclMark(name);
}

// A default Element passed as parent sends handle 0, which is the case with no parent to append
// to.
Element create(const char* tag, const Element& parent, const char* className, std::string_view css,
               std::string_view name, std::string_view attributes, std::string_view text)
{
    return Element(vclCreate(tag, parent.handle(), className, css.data(), css.size(), name.data(), name.size(),
                             attributes.data(), attributes.size(), text.data(), text.size()));
}

// Joins the items with the 0x1F separator, with none after the last: {"id", "a", "role", "b"}
// gives "id\x1fa\x1frole\x1fb".
std::string attributes(std::initializer_list<std::string> namesAndValues)
{
    std::string list;
    bool first = true;
    for (const std::string& item : namesAndValues) {
        if (!first)
            list += '\x1f';
        list += item;
        first = false;
    }
    return list;
}

void setTitle(std::string_view title)
{
    vclSetTitle(title.data(), title.size());
}

void setPageColor(std::string_view css)
{
    vclSetPageColor(css.data(), css.size());
}

std::string px(double pixels)
{
    return cssNumber(pixels) + "px";
}

std::string placeCss(int left, int top, int width, int height)
{
    return "left:" + std::to_string(left) + "px;top:" + std::to_string(top) + "px;width:" + std::to_string(width) +
           "px;height:" + std::to_string(height) + "px;";
}

std::string cssColor(TColor color)
{
    // The system colours of a plain light desktop theme.
    switch (color) {
    case clWindow:
    case clBtnHighlight:
        return "#ffffff";
    case clWindowText:
    case clBtnText:
        return "#000000";
    case clBtnFace:
        return "#f0f0f0";
    case clBtnShadow:
        return "#a0a0a0";
    default:
        break;
    }
    // Any colour not handled above is read as a fixed colour. Each channel is written as two
    // lowercase hex digits, so red 255, green 16, blue 0 gives "#ff1000".
    const Rgb rgb = fixedRgb(color);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const int channel : {rgb.red, rgb.green, rgb.blue}) {
        text += digits[(channel >> 4) & 0xf];
        text += digits[channel & 0xf];
    }
    return text;
}

namespace {

// Drops double quotes and backslashes instead of escaping them, so the name can sit inside CSS
// double quotes: Times "New" becomes "Times New".
std::string quotedFamily(const String& family)
{
    std::string quoted;
    for (const char c : family)
        if (c != '"' && c != '\\')
            quoted += c;
    return "\"" + quoted + "\"";
}

} // namespace

// The carried family list is read from the page, and its buffer freed, on the first call only;
// later calls reuse it.
std::string cssFontFamily(const String& describedName)
{
    // The page carries the stand-in face itself, under the name the program
    // gives it (vclFontFamily, set by the page).
    static const std::string carried = quotedFamily(taken(vclFontFamily())) + ", sans-serif";
    const String family = standInFontFamily(describedName);
    if (family == MsSansSerifStandIn)
        return carried;
    return quotedFamily(family) + ", " + carried;
}

namespace {

int pixelSize(const TFontSpec& font)
{
    // A size that is not positive falls back to 13 pixels.
    const int size = fontPixelSize(font.height);
    return size > 0 ? size : 13;
}

} // namespace

std::string fontCss(const TFontSpec& font)
{
    std::string decoration;
    // Both flags give "underline line-through"; underline alone leaves a trailing space, which CSS
    // ignores.
    if (font.underline)
        decoration += "underline ";
    if (font.strikeOut)
        decoration += "line-through";
    return "font-family:" + cssFontFamily(font.name) + ";font-size:" + px(pixelSize(font)) +
           ";font-weight:" + (font.bold ? "bold" : "normal") + ";font-style:" + (font.italic ? "italic" : "normal") +
           ";text-decoration:" + (decoration.empty() ? "none" : decoration) + ";color:" + cssColor(font.color) + ";";
}

std::string cssFont(const TFontSpec& font)
{
    // The shorthand order is style, weight, size, family, for example "italic bold 13px" followed
    // by the family list.
    return std::string(font.italic ? "italic " : "") + (font.bold ? "bold " : "") + px(pixelSize(font)) + " " +
           cssFontFamily(font.name);
}

std::string Event::text(const char* property) const
{
    return taken(vclEventText(property));
}

bool Event::is(const char* property) const
{
    return vclEventIs(property) != 0;
}

void Event::preventDefault() const
{
    vclEventPreventDefault();
}

bool Event::insertsLineBreak() const
{
    return vclEventInsertsLineBreak() != 0;
}

void Event::insertInto(const Element& box) const
{
    vclEventInsert(box.handle());
}

void Event::dropInto(const Element& box) const
{
    vclEventDrop(box.handle());
}

int listen(const Element& target, const char* types, Listener listener)
{
    static int lastId = 0;
    // Ids count up from 1, and the listener is stored before the page learns its id, so a dispatch
    // for that id finds it.
    const int id = ++lastId;
    listeners().emplace(id, std::move(listener));
    vclListen(target.handle(), types, id);
    return id;
}

void forget(int id)
{
    listeners().erase(id);
}

double laidOutWidth(const Element& element)
{
    return vclLaidOutWidth(element.handle());
}

double lineHeight(const TFontSpec& font)
{
    const std::string css = cssFont(font);
    return vclLineHeight(css.data(), css.size());
}

std::u16string value(const Element& box)
{
    std::size_t count = 0;
    // The page reports the number of UTF-16 units in count, and the units are copied into the
    // string before the buffer is freed.
    const std::unique_ptr<char16_t, Free> units(vclValue(box.handle(), &count));
    return {units.get(), count};
}

int selectionStart(const Element& box)
{
    // The second argument asks for the start (0) or the end (1).
    return vclSelection(box.handle(), 0);
}

int selectionEnd(const Element& box)
{
    return vclSelection(box.handle(), 1);
}

void setCursor(const Element& box, unsigned at)
{
    vclSelect(box.handle(), at);
}

} // namespace dom

// The page calls the program's listener id with the event it dispatches (page/dom.js).
extern "C" EMSCRIPTEN_KEEPALIVE void vclDispatch(int id)
{
    // An id that has already been forgotten finds nothing, and the event is ignored.
    const auto found = dom::listeners().find(id);
    if (found != dom::listeners().end()) {
        // Running a copy keeps the listener alive even if it calls forget on its own id, which
        // erases its map entry while it runs.
        const dom::Listener listener = found->second; // may forget itself while it runs
        listener(dom::Event());
    }
}
