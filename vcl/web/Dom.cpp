#include "Dom.h"

#include "FontSubstitution.h"

#include <emscripten/bind.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace dom {

namespace {

std::map<int, Listener>& listeners()
{
    static std::map<int, Listener> all;
    return all;
}

void dispatch(int id, val event)
{
    const auto found = listeners().find(id);
    if (found != listeners().end()) {
        const Listener listener = found->second; // may forget itself while it runs
        listener(event);
    }
}

} // namespace

val document()
{
    return val::global("document");
}

void mark(const char* name)
{
    val::global("performance").call<void>("mark", std::string(name));
}

val create(const char* tag, val parent, const char* className, const std::string& css, const std::string& name,
           const std::string& attributes, const std::string& text)
{
    return val::module_property("vclCreate")(std::string(tag), parent, std::string(className), css, name, attributes,
                                             text);
}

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

void setAttributes(val element, std::initializer_list<std::string> namesAndValues)
{
    val::module_property("vclSetAttributes")(element, attributes(namesAndValues));
}

void addStyle(val element, const std::string& css)
{
    val::module_property("vclAddStyle")(element, css);
}

void setStyle(val element, const char* property, const std::string& value)
{
    element["style"].call<void>("setProperty", std::string(property), value);
}

std::string px(double pixels)
{
    // Fixed notation (CSS has no exponents in lengths), to a thousandth of a pixel.
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", pixels);
    std::string number = text;
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.')
        number.pop_back();
    return number + "px";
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
    const Rgb rgb = fixedRgb(color);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

namespace {

std::string quotedFamily(const String& family)
{
    std::string quoted;
    for (const char c : family)
        if (c != '"' && c != '\\')
            quoted += c;
    return "\"" + quoted + "\"";
}

} // namespace

std::string cssFontFamily(const String& describedName)
{
    // The page carries the stand-in face itself, under the name the program
    // gives it (vclFontFamily, set by the page).
    static const std::string carried = quotedFamily(val::global("vclFontFamily").as<std::string>()) + ", sans-serif";
    const String family = standInFontFamily(describedName);
    if (family == MsSansSerifStandIn)
        return carried;
    return quotedFamily(family) + ", " + carried;
}

namespace {

int pixelSize(const TFontSpec& font)
{
    const int size = fontPixelSize(font.height);
    return size > 0 ? size : 13;
}

} // namespace

std::string fontCss(const TFontSpec& font)
{
    std::string decoration;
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
    return std::string(font.italic ? "italic " : "") + (font.bold ? "bold " : "") + px(pixelSize(font)) + " " +
           cssFontFamily(font.name);
}

int listen(val target, const char* types, Listener listener)
{
    static int lastId = 0;
    const int id = ++lastId;
    listeners().emplace(id, std::move(listener));
    val::module_property("vclListen")(target, std::string(types), id);
    return id;
}

void forget(int id)
{
    listeners().erase(id);
}

double textWidth(const std::string& text, const TFontSpec& font)
{
    return val::module_property("vclTextWidth")(text, cssFont(font)).as<double>();
}

double lineHeight(const TFontSpec& font)
{
    return val::module_property("vclLineHeight")(cssFont(font)).as<double>();
}

} // namespace dom

EMSCRIPTEN_BINDINGS(vcl_dom)
{
    emscripten::function("vclDispatch", &dom::dispatch);
}
