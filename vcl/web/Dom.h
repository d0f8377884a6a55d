#pragma once
// The page's document as the web back end uses it: elements, their places and
// styles, colours and fonts in CSS, and events that call back into the program.

#include "Colors.h"
#include "FormModel.h"

#include <emscripten/val.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace dom {

using emscripten::val;

val document();

// A new element of the given tag with its class, inline style and part name,
// appended to parent (if any): one call into the page for all of it, as a form
// makes dozens of them before it shows.
// Attributes are given as "name\x1fvalue\x1fname\x1fvalue...".
val create(const char* tag, val parent, const char* className, const std::string& css = {},
           const std::string& name = {}, const std::string& attributes = {}, const std::string& text = {});

// Attributes for create() or setAttributes(): name, value, name, value...
std::string attributes(std::initializer_list<std::string> namesAndValues);

void setAttributes(val element, std::initializer_list<std::string> namesAndValues);

// Adds to an element's inline style.
void addStyle(val element, const std::string& css);

// Sets one style property ("left", "font-family"...).
void setStyle(val element, const char* property, const std::string& value);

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

using Listener = std::function<void(val event)>;

// Calls listener for every event of the given types (separated by spaces) on
// target. Returns the listener's id for forget().
int listen(val target, const char* types, Listener listener);

// Stops calling the listener (its element is going away).
void forget(int id);

// Marks a moment of the program's start in the page's performance timeline
// ("vcl-parts-built"...), for the benchmark's stages.
void mark(const char* name);

// The width of text as the page draws it in the given font (of its longest
// line, lines ending at LF), and the height of one line, in CSS pixels.
double textWidth(const std::string& text, const TFontSpec& font);
double lineHeight(const TFontSpec& font);

} // namespace dom
