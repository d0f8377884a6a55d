/*
 * Turns a parsed form description into a FormSpec. readFormSpec applies the root's properties
 * through the form setter table, then looks up each child's class in controlClasses, makes that
 * class's ControlSpec kind and applies the class's setter table. A setter table maps a property
 * name to a function that reads the FormValue and stores it; tables are built by merging shared
 * font, place and control tables, and some setters only check their value. Failures become
 * FormErrors that start with the source and line. tabOrderOf fixes the keyboard order of the
 * windowed parts, and readingOrder puts the other parts ahead of that order.
 */
#include "FormModel.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

// Tries the names in order; on a miss it throws a message listing them all, e.g. CharCase ecTitle
// gives "expected one of ecNormal, ecUpperCase, ecLowerCase, found 'ecTitle'".
template <class E>
E enumValue(const FormValue& value, std::initializer_list<std::pair<std::string_view, E>> names)
{
    const std::string& name = value.identifier();
    std::string known;
    for (const auto& [n, e] : names) {
        if (n == name)
            return e;
        // Names are gathered only while searching, so the list is complete only on a miss, which
        // is the only time it is used.
        known += (known.empty() ? "" : ", ") + std::string(n);
    }
    throw FormError("expected one of " + known + ", found '" + name + "'");
}

// An identifier must name a colour in the colour table; anything else is read as an integer and
// must pass isKnownColor.
TColor colorValue(const FormValue& value)
{
    if (std::holds_alternative<FormIdentifier>(value.storage())) {
        if (const auto color = colorFromName(value.identifier()))
            return *color;
        throw FormError("'" + value.identifier() + "' is not a colour");
    }
    const std::int64_t number = value.integer();
    if (!isKnownColor(number))
        throw FormError("the number " + std::to_string(number) + " is not a colour");
    // System colours pass isKnownColor only as their negative 32-bit value (clBtnFace is
    // -16777201), so this cast loses nothing.
    return static_cast<TColor>(number);
}

// Zero passes; -1 throws "expected a number of 0 or more, found -1".
int nonNegative(const FormValue& value)
{
    const int number = value.int32();
    if (number < 0)
        throw FormError("expected a number of 0 or more, found " + std::to_string(number));
    return number;
}

// A table of setters for one kind of target (a form or a control).
template <class Target>
using PropertyTable = std::map<std::string, std::function<void(Target&, const FormValue&)>, std::less<>>;

// Shared by forms and controls; Target only needs a font member of type TFontSpec.
template <class Target>
PropertyTable<Target> fontProperties()
{
    return {
        {"Font.Name", [](Target& t, const FormValue& v) { t.font.name = v.string(); }},
        {"Font.Height", [](Target& t, const FormValue& v) { t.font.height = v.int32(); }},
        {"Font.Style",
         [](Target& t, const FormValue& v) {
             TFontSpec& f = t.font;
             // Font.Style replaces the whole style. Every flag is cleared first, so [] gives a
             // plain font, and a control's style does not add to the one copied from the form.
             f.bold = f.italic = f.underline = f.strikeOut = false;
             for (const auto& member : v.set().members) {
                 if (member == "fsBold")
                     f.bold = true;
                 else if (member == "fsItalic")
                     f.italic = true;
                 else if (member == "fsUnderline")
                     f.underline = true;
                 else if (member == "fsStrikeOut")
                     f.strikeOut = true;
                 else
                     throw FormError("'" + member + "' is not a font style");
             }
         }},
        {"Font.Color", [](Target& t, const FormValue& v) { t.font.color = colorValue(v); }},
        // Character sets are a matter of the old platform's fonts; Unicode covers them.
        {"Font.Charset",
         [](Target&, const FormValue& v) {
             // Charset is only checked: an identifier must be one of the two names, and a number
             // must read as int32. Nothing is stored.
             if (std::holds_alternative<FormIdentifier>(v.storage()))
                 enumValue<int>(v, {{"DEFAULT_CHARSET", 1}, {"ANSI_CHARSET", 0}});
             else
                 v.int32();
         }},
    };
}

// Where a form or a part lies and how large it is.
template <class Target>
PropertyTable<Target> placeProperties()
{
    // Left and Top may be negative; Width and Height may not.
    return {
        {"Left", [](Target& t, const FormValue& v) { t.left = v.int32(); }},
        {"Top", [](Target& t, const FormValue& v) { t.top = v.int32(); }},
        {"Width", [](Target& t, const FormValue& v) { t.width = nonNegative(v); }},
        {"Height", [](Target& t, const FormValue& v) { t.height = nonNegative(v); }},
    };
}

using ControlTable = PropertyTable<ControlSpec>;

// std::get throws if the control's kind is another one, so each class's table must use only
// setters for its own kind; controlClasses pairs them that way.
template <class Kind, class F>
std::function<void(ControlSpec&, const FormValue&)> on(F apply)
{
    return [apply](ControlSpec& control, const FormValue& value) { apply(std::get<Kind>(control.kind), value); };
}

// What every part of a form has: its place, size, font and accessible name.
ControlTable controlProperties()
{
    ControlTable table = fontProperties<ControlSpec>();
    // map::merge leaves an entry behind when its key is already present, so a name merged in later
    // never replaces an earlier one.
    table.merge(placeProperties<ControlSpec>());
    table.merge(ControlTable{
        {"Visible", [](ControlSpec& c, const FormValue& v) { c.visible = v.boolean(); }},
        {"AccessibleName", [](ControlSpec& c, const FormValue& v) { c.accessibleName = v.string(); }},
        {"AccessibleDescription", [](ControlSpec& c, const FormValue& v) { c.accessibleDescription = v.string(); }},
        // A control's font starts as the form's; its own Font properties change it.
        {"ParentFont", [](ControlSpec&, const FormValue& v) { v.boolean(); }},
    });
    return table;
}

ControlTable windowedProperties()
{
    ControlTable table = controlProperties();
    // TabOrder is offered only to edits and buttons; on labels, images and bevels it is refused as
    // an unknown property.
    table.emplace("TabOrder", [](ControlSpec& c, const FormValue& v) { c.tabOrder = nonNegative(v); });
    return table;
}

// make gives a fresh default kind for the class; properties are the only setters a description may
// use on it.
struct ClassInfo {
    std::function<ControlSpec::Kind()> make;
    ControlTable properties;
};

template <class Kind>
std::function<ControlSpec::Kind()> maker()
{
    return [] { return ControlSpec::Kind{Kind{}}; };
}

// Built once, on first use, as a function-local static and then only read; keys are the class
// names descriptions use.
const std::map<std::string, ClassInfo, std::less<>>& controlClasses()
{
    static const auto classes = [] {
        std::map<std::string, ClassInfo, std::less<>> c;

        ControlTable label = controlProperties();
        label.merge(ControlTable{
            {"Caption", on<LabelSpec>([](LabelSpec& l, const FormValue& v) { l.caption = v.string(); })},
            {"AutoSize", on<LabelSpec>([](LabelSpec& l, const FormValue& v) { l.autoSize = v.boolean(); })},
            {"Transparent", on<LabelSpec>([](LabelSpec& l, const FormValue& v) { l.transparent = v.boolean(); })},
            {"Color", on<LabelSpec>([](LabelSpec& l, const FormValue& v) { l.color = colorValue(v); })},
            {"AccessibleLive", on<LabelSpec>([](LabelSpec& l, const FormValue& v) { l.accessibleLive = v.boolean(); })},
            {"AccessibleLiveFormat",
             on<LabelSpec>([](LabelSpec& l, const FormValue& v) { l.accessibleLiveFormat = v.string(); })},
        });
        c.emplace("TLabel", ClassInfo{maker<LabelSpec>(), std::move(label)});

        ControlTable edit = windowedProperties();
        edit.merge(ControlTable{
            {"Text", on<EditSpec>([](EditSpec& e, const FormValue& v) { e.text = v.string(); })},
            {"MaxLength", on<EditSpec>([](EditSpec& e, const FormValue& v) { e.rules.maxLength = nonNegative(v); })},
            {"AutoSize", on<EditSpec>([](EditSpec& e, const FormValue& v) { e.autoSize = v.boolean(); })},
            {"CharCase", on<EditSpec>([](EditSpec& e, const FormValue& v) {
                 e.rules.charCase = enumValue<TEditCharCase>(
                     v, {{"ecNormal", ecNormal}, {"ecUpperCase", ecUpperCase}, {"ecLowerCase", ecLowerCase}});
             })},
            {"Color", on<EditSpec>([](EditSpec& e, const FormValue& v) { e.color = colorValue(v); })},
        });
        c.emplace("TEdit", ClassInfo{maker<EditSpec>(), std::move(edit)});

        ControlTable button = windowedProperties();
        button.merge(ControlTable{
            {"Caption", on<ButtonSpec>([](ButtonSpec& b, const FormValue& v) { b.caption = v.string(); })},
            {"OnClick", on<ButtonSpec>([](ButtonSpec& b, const FormValue& v) { b.onClick = v.identifier(); })},
        });
        c.emplace("TButton", ClassInfo{maker<ButtonSpec>(), std::move(button)});

        ControlTable image = controlProperties();
        image.merge(ControlTable{
            {"Picture.Data", on<ImageSpec>([](ImageSpec& i, const FormValue& v) {
                 // A reference is kept by name and skips the data check below.
                 if (std::holds_alternative<FormReference>(v.storage())) {
                     i.pictureByName = v.reference();
                     return;
                 }
                 // The record is read here only so that a malformed one fails with this property's
                 // line; the result is dropped.
                 i.pictureData = v.binary();
                 (void)readPictureRecord(i.pictureData); // a malformed record fails here, with its line
             })},
            {"Drawing.Data", on<ImageSpec>([](ImageSpec& i, const FormValue& v) {
                 if (std::holds_alternative<FormReference>(v.storage())) {
                     i.drawingByName = v.reference();
                     return;
                 }
                 i.drawingData = v.binary();
                 (void)readPictureRecord(i.drawingData);
             })},
            {"Stretch", on<ImageSpec>([](ImageSpec& i, const FormValue& v) { i.stretch = v.boolean(); })},
        });
        c.emplace("TImage", ClassInfo{maker<ImageSpec>(), std::move(image)});

        ControlTable bevel = controlProperties();
        bevel.merge(ControlTable{
            {"Shape", on<BevelSpec>([](BevelSpec& b, const FormValue& v) {
                 // bsBox is the only shape accepted.
                 b.shape = enumValue<TBevelShape>(v, {{"bsBox", bsBox}});
             })},
            {"Style", on<BevelSpec>([](BevelSpec& b, const FormValue& v) {
                 b.style = enumValue<TBevelStyle>(v, {{"bsLowered", bsLowered}, {"bsRaised", bsRaised}});
             })},
        });
        c.emplace("TBevel", ClassInfo{maker<BevelSpec>(), std::move(bevel)});
        return c;
    }();
    return classes;
}

using FormTable = PropertyTable<FormSpec>;

const FormTable& formProperties()
{
    // Built once like controlClasses; PixelsPerInch and TextHeight are checked but not stored.
    static const FormTable table = [] {
        FormTable t = fontProperties<FormSpec>();
        t.merge(placeProperties<FormSpec>());
        t.merge(FormTable{
            {"Caption", [](FormSpec& f, const FormValue& v) { f.caption = v.string(); }},
            {"Color", [](FormSpec& f, const FormValue& v) { f.color = colorValue(v); }},
            {"WindowState",
             [](FormSpec& f, const FormValue& v) {
                 f.windowState = enumValue<TWindowState>(
                     v, {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}});
             }},
            // Layouts are drawn for 96 dots per inch; each back end scales them for its screen.
            {"PixelsPerInch",
             [](FormSpec&, const FormValue& v) {
                 // Any other density is refused rather than rescaled.
                 if (v.int32() != 96)
                     throw FormError("only layouts made at 96 dots per inch are supported");
             }},
            {"TextHeight", [](FormSpec&, const FormValue& v) { nonNegative(v); }},
        });
        return t;
    }();
    return table;
}

std::string where(std::string_view source, int line)
{
    // For example "form.txt" and 12 give "form.txt:12: ".
    return std::string(source) + ":" + std::to_string(line) + ": ";
}

// Properties are handled in description order. An unknown name throws first, then a repeat, then
// the setter's own error, which gets the source, line and object.property in front. A throw stops
// the loop, so the target may be left partly set.
template <class Target>
void applyProperties(Target& target, const FormObject& object, const PropertyTable<Target>& table,
                     std::string_view source)
{
    std::set<std::string, std::less<>> seen;
    for (const FormProperty& property : object.properties) {
        const std::string item = object.name + "." + property.name;
        const auto setter = table.find(property.name);
        if (setter == table.end())
            throw FormError(where(source, property.line) + object.className + " '" + object.name +
                            "' has no property '" + property.name + "'");
        // A repeat is refused even when it gives the same value.
        if (!seen.insert(property.name).second)
            throw FormError(where(source, property.line) + item + " is given twice");
        try {
            setter->second(target, property.value);
        } catch (const std::exception& e) {
            throw FormError(where(source, property.line) + item + ": " + e.what());
        }
    }
}

// Indices of the windowed controls, sorted by TabOrder, with a missing one counted as INT_MAX;
// stable_sort keeps description order among equal keys. TabOrders 2, none, 0 give [2, 0, 1].
std::vector<std::size_t> tabOrderOf(const std::vector<ControlSpec>& controls, std::string_view source)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].windowed())
            order.push_back(i);
    // Controls without a TabOrder follow, in the order they were described.
    const auto key = [&](std::size_t i) { return controls[i].tabOrder.value_or(INT_MAX); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const ControlSpec& a = controls[order[i - 1]];
        const ControlSpec& b = controls[order[i]];
        // Neighbours are compared after sorting; a control without a TabOrder is never reported,
        // and the message names the source but no line.
        if (a.tabOrder && a.tabOrder == b.tabOrder)
            throw FormError(std::string(source) + ": " + a.name + " and " + b.name + " share TabOrder " +
                            std::to_string(*a.tabOrder));
    }
    return order;
}

} // namespace

// Points at the named property's line if the control gave that property, otherwise at the
// control's own line; applyProperties refuses repeats, so at most one entry matches.
FormError ControlSpec::propertyError(std::string_view source, std::string_view property,
                                     const std::exception& why) const
{
    int at = line;
    for (const auto& [name, propertyLine] : propertyLines)
        if (name == property)
            at = propertyLine;
    return FormError(where(source, at) + this->name + "." + std::string(property) + ": " + why.what());
}

int fontPixelSize(int height)
{
    // Worked out in 64 bits: the most negative height has no positive int, and
    // four times a large one overflows.
    const std::int64_t wide = height;
    // A negative height is taken as the pixel size itself: -11 gives 11, and INT_MIN is capped at
    // INT_MAX.
    if (wide < 0)
        return static_cast<int>(std::min<std::int64_t>(-wide, INT_MAX));
    // A positive height is the cell height: 15 gives 12 (15 * 4 / 5), and 1 gives 1, not 0.
    if (wide > 0)
        // Sans serif faces spend about a fifth of the cell on internal leading.
        return static_cast<int>(std::max<std::int64_t>(1, wide * 4 / 5));
    return 0;
}

FormSpec readFormSpec(std::string_view description, std::string_view sourceName)
{
    return readFormSpec(parseFormText(description, sourceName), sourceName);
}

FormSpec readFormSpec(const FormObject& root, std::string_view sourceName)
{
    FormSpec form;
    form.source = sourceName;
    form.name = root.name;
    form.className = root.className;
    form.line = root.line;
    applyProperties(form, root, formProperties(), sourceName);

    // The form's own name is taken first, so no control may share it.
    std::set<std::string, std::less<>> names{root.name};
    for (const FormObject& child : root.children) {
        const auto info = controlClasses().find(child.className);
        if (info == controlClasses().end())
            throw FormError(where(sourceName, child.line) + "'" + child.name + "' is of an unknown class '" +
                            child.className + "'");
        if (!names.insert(child.name).second)
            throw FormError(where(sourceName, child.line) + "the name '" + child.name + "' is used twice");
        // Controls are flat: a child that holds objects is refused at its first child's line.
        if (!child.children.empty())
            throw FormError(where(sourceName, child.children.front().line) + child.className + " '" + child.name +
                            "' cannot hold other objects");
        ControlSpec control;
        control.name = child.name;
        control.className = child.className;
        control.line = child.line;
        // Copied before the child's properties are applied, so its Font settings change the form's
        // font; the form's properties must therefore be applied first, as above.
        control.font = form.font;
        control.kind = info->second.make();
        applyProperties(control, child, info->second.properties, sourceName);
        // The described Text goes through the same admission as typing, so MaxLength and CharCase
        // hold for it. It runs after all properties, so their order in the description does not
        // matter.
        if (auto* edit = std::get_if<EditSpec>(&control.kind))
            edit->text = admitText(edit->text, edit->rules);
        // Kept so that later errors, such as a missing OnClick handler in the form, can point at
        // the property's line.
        for (const FormProperty& property : child.properties)
            control.propertyLines.emplace_back(property.name, property.line);
        form.controls.push_back(std::move(control));
    }
    // Holds indices into form.controls, so the controls must not be reordered afterwards.
    form.tabOrder = tabOrderOf(form.controls, sourceName);
    return form;
}

// An empty format gives the caption. Otherwise %s becomes the caption, %% becomes one %, and any
// other % is copied: "Score: %s (%%)" with caption "7" gives "Score: 7 (%)".
String accessibleText(const LabelSpec& label, const String& caption)
{
    const String& format = label.accessibleLiveFormat;
    if (format.empty())
        return caption;
    String text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A % at the very end has no following character and is copied as it is.
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == '%')) {
            text += format[i + 1] == 's' ? caption : String("%");
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

// Parts that are not windowed come first: labels, then images, then the rest, each group top to
// bottom and then left to right. The windowed parts follow in tab order.
std::vector<std::size_t> readingOrder(const FormSpec& form)
{
    const auto rank = [&](std::size_t i) {
        const ControlSpec& c = form.controls[i];
        if (std::holds_alternative<LabelSpec>(c.kind))
            return 0;
        if (std::holds_alternative<ImageSpec>(c.kind))
            return 1;
        return 2;
    };
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        if (!form.controls[i].windowed())
            order.push_back(i);
    // Parts at the same place keep the description's order (the index decides).
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const ControlSpec& first = form.controls[a];
        const ControlSpec& second = form.controls[b];
        // The index as the last key makes every pair of keys differ, so std::sort, which is not
        // stable, still gives one fixed order.
        return std::tuple(rank(a), first.top, first.left, a) < std::tuple(rank(b), second.top, second.left, b);
    });
    order.insert(order.end(), form.tabOrder.begin(), form.tabOrder.end());
    return order;
}
