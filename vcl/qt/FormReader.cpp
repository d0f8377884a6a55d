/*
 * Builds a TForm from a parsed window description. The root object's properties go through a table
 * that records the form's bounds instead of moving it. Each child object becomes a control, made
 * from a fixed class table and given its properties through that class's setter table. One Reading
 * is shared by all setters of the run and gathers the TabOrder entries and the controls in
 * creation order. Only after all children exist are the windowed controls raised, the tab chain
 * set, each control's Loaded called and the form's bounds applied.
 */
#include "FormReader.h"

#include "TBevel.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// State shared by every setter during one readForm call; it lives only as long as that call.
struct Reading {
    TForm& form;
    // Pairs of a TabOrder number and its widget, in reading order; they are applied by
    // applyTabOrder once every child exists.
    std::vector<std::pair<int, QWidget*>> tabOrder;
    // The controls in creation order, used afterwards for raising and for calling Loaded.
    std::vector<TControl*> created;
};

using Setter = std::function<void(QWidget&, const FormValue&, Reading&)>;
using PropertyTable = std::map<std::string, Setter, std::less<>>;

// Adapts a setter written for class T to the common Setter signature, so it may take the Reading
// or leave it out. The static_cast holds only if the table is used for widgets of class T.
template <class T, class F>
Setter on(F apply)
{
    // The if constexpr picks at compile time whether apply takes the Reading.
    return [apply](QWidget& widget, const FormValue& value, Reading& reading) {
        if constexpr (std::is_invocable_v<F, T&, const FormValue&, Reading&>)
            apply(static_cast<T&>(widget), value, reading);
        else
            apply(static_cast<T&>(widget), value);
    };
}

// Searches names in order and returns the first match. When nothing matches, every name has been
// added to known, so the error lists them all, as in "expected one of wsNormal, wsMinimized,
// wsMaximized, found 'wsFull'".
template <class E>
E enumValue(const FormValue& value, std::initializer_list<std::pair<std::string_view, E>> names)
{
    const std::string& name = value.identifier();
    std::string known;
    for (const auto& [n, e] : names) {
        if (n == name)
            return e;
        known += (known.empty() ? "" : ", ") + std::string(n);
    }
    throw FormError("expected one of " + known + ", found '" + name + "'");
}

// A colour may be written as an identifier, looked up with colorFromName, or as an integer,
// accepted only when isKnownColor approves it.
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
    // The 64-bit number is narrowed only after isKnownColor has accepted it.
    return static_cast<TColor>(number);
}

// Used for sizes, MaxLength and TabOrder, where a negative number is refused with the number in
// the message.
int nonNegative(const FormValue& value)
{
    const int number = value.int32();
    if (number < 0)
        throw FormError("expected a number of 0 or more, found " + std::to_string(number));
    return number;
}

void setPaletteColor(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, TColor color)
{
    QPalette palette = widget.palette();
    // Every role listed gets the same colour, converted against a default-constructed QPalette
    // rather than the widget's own.
    for (const auto role : roles)
        palette.setColor(role, toQColor(color, QPalette()));
    widget.setPalette(palette);
}

// Copies the font, changes it, passes it through matchDescribedWidths and sets it back, so each
// font property keeps the attributes set by earlier ones.
void changeFont(QWidget& widget, const std::function<void(QFont&)>& change)
{
    QFont font = widget.font();
    change(font);
    matchDescribedWidths(font);
    widget.setFont(font);
}

// The font of a form or of a control.
PropertyTable fontProperties()
{
    return {
        {"Font.Name",
         [](QWidget& w, const FormValue& v, Reading&) {
             changeFont(w, [&](QFont& f) { f.setFamilies({screenFontFamily(v.string())}); });
         }},
        {"Font.Height", [](QWidget& w, const FormValue& v,
                           Reading&) { changeFont(w, [&](QFont& f) { applyFontHeight(f, v.int32()); }); }},
        {"Font.Style",
         [](QWidget& w, const FormValue& v, Reading&) {
             // All four flags start false, so styles missing from the set are turned off; an empty
             // set gives a plain font.
             bool bold = false, italic = false, underline = false, strikeOut = false;
             for (const auto& member : v.set().members) {
                 // An unknown member throws before the font is touched.
                 if (member == "fsBold")
                     bold = true;
                 else if (member == "fsItalic")
                     italic = true;
                 else if (member == "fsUnderline")
                     underline = true;
                 else if (member == "fsStrikeOut")
                     strikeOut = true;
                 else
                     throw FormError("'" + member + "' is not a font style");
             }
             // The font changes once, after the whole set has been checked.
             changeFont(w, [&](QFont& f) {
                 f.setBold(bold);
                 f.setItalic(italic);
                 f.setUnderline(underline);
                 f.setStrikeOut(strikeOut);
             });
         }},
        {"Font.Color",
         [](QWidget& w, const FormValue& v, Reading&) {
             // The text colour is set for the three roles that labels, edit boxes and buttons draw
             // their text in.
             setPaletteColor(w, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, colorValue(v));
         }},
        // Character sets are a matter of the old platform's fonts; Unicode covers them.
        {"Font.Charset",
         [](QWidget&, const FormValue& v, Reading&) {
             // The value is checked and then dropped: an identifier must be one of the two names,
             // and a number must be a 32-bit integer.
             if (std::holds_alternative<FormIdentifier>(v.storage()))
                 enumValue<int>(v, {{"DEFAULT_CHARSET", 1}, {"ANSI_CHARSET", 0}});
             else
                 v.int32();
         }},
        {"ParentFont", [](QWidget&, const FormValue& v, Reading&) { v.boolean(); }},
    };
}

// What every part of a form has: its place, size, font and accessible name.
PropertyTable controlProperties()
{
    // std::map::merge moves only the keys the table does not already hold. A key that is already
    // present keeps its first setter, and the duplicate stays behind in the temporary.
    PropertyTable table = fontProperties();
    table.merge(PropertyTable{
        {"Left", [](QWidget& w, const FormValue& v, Reading&) { w.move(v.int32(), w.y()); }},
        {"Top", [](QWidget& w, const FormValue& v, Reading&) { w.move(w.x(), v.int32()); }},
        {"Width", [](QWidget& w, const FormValue& v, Reading&) { w.resize(nonNegative(v), w.height()); }},
        {"Height", [](QWidget& w, const FormValue& v, Reading&) { w.resize(w.width(), nonNegative(v)); }},
        {"Visible", [](QWidget& w, const FormValue& v, Reading&) { w.setVisible(v.boolean()); }},
        {"AccessibleName", [](QWidget& w, const FormValue& v, Reading&) { w.setAccessibleName(v.string()); }},
    });
    // Left and Top each keep the other coordinate, and Width and Height the other size, so their
    // order in the description does not matter.
    return table;
}

PropertyTable windowedProperties()
{
    PropertyTable table = controlProperties();
    // Present only on edit boxes and buttons. Labels, images and bevels report TabOrder as an
    // unknown property.
    table.emplace("TabOrder", [](QWidget& w, const FormValue& v, Reading& reading) {
        reading.tabOrder.emplace_back(nonNegative(v), &w);
    });
    return table;
}

// How one class of child is made, and the setters its properties go through.
struct ClassInfo {
    std::function<TControl*(TForm&)> create;
    PropertyTable properties;
};

template <class T>
std::function<TControl*(TForm&)> creator()
{
    // Builds the control with the form passed to its constructor.
    return [](TForm& form) -> TControl* { return new T(&form); };
}

const std::map<std::string, ClassInfo, std::less<>>& controlClasses()
{
    // Built once on the first call and shared by every later readForm call.
    static const auto classes = [] {
        std::map<std::string, ClassInfo, std::less<>> c;

        PropertyTable label = controlProperties();
        label.merge(PropertyTable{
            {"Caption", on<TLabel>([](TLabel& l, const FormValue& v) { l.setCaption(v.string()); })},
            {"AutoSize", on<TLabel>([](TLabel& l, const FormValue& v) { l.setAutoSize(v.boolean()); })},
            {"Transparent", on<TLabel>([](TLabel& l, const FormValue& v) { l.setAutoFillBackground(!v.boolean()); })},
            {"Color",
             on<TLabel>([](TLabel& l, const FormValue& v) { setPaletteColor(l, {QPalette::Window}, colorValue(v)); })},
        });
        c.emplace(TLabel::Class, ClassInfo{creator<TLabel>(), std::move(label)});

        PropertyTable edit = windowedProperties();
        edit.merge(PropertyTable{
            {"Text", on<TEdit>([](TEdit& e, const FormValue& v) { e.setText(v.string()); })},
            {"MaxLength", on<TEdit>([](TEdit& e, const FormValue& v) { e.setMaxLength(nonNegative(v)); })},
            {"AutoSize", on<TEdit>([](TEdit& e, const FormValue& v) { e.setAutoSize(v.boolean()); })},
            {"CharCase", on<TEdit>([](TEdit& e, const FormValue& v) {
                 // Only these three names are accepted. Any other value throws with all three
                 // listed.
                 e.setCharCase(enumValue<TEditCharCase>(
                     v, {{"ecNormal", ecNormal}, {"ecUpperCase", ecUpperCase}, {"ecLowerCase", ecLowerCase}}));
             })},
            {"Color",
             on<TEdit>([](TEdit& e, const FormValue& v) { setPaletteColor(e, {QPalette::Base}, colorValue(v)); })},
        });
        c.emplace(TEdit::Class, ClassInfo{creator<TEdit>(), std::move(edit)});

        PropertyTable button = windowedProperties();
        button.merge(PropertyTable{
            {"Caption", on<TButton>([](TButton& b, const FormValue& v) { b.setCaption(v.string()); })},
            {"OnClick", on<TButton>([](TButton& b, const FormValue& v, Reading& reading) {
                 const std::string& name = v.identifier();
                 b.OnClick = reading.form.MethodAddress(name);
                 if (!b.OnClick)
                     throw FormError(std::string(reading.form.ClassName()) + " has no handler '" + name + "'");
             })},
        });
        c.emplace(TButton::Class, ClassInfo{creator<TButton>(), std::move(button)});

        // Images and bevels take the control properties without TabOrder.
        PropertyTable image = controlProperties();
        image.merge(PropertyTable{
            {"Picture.Data", on<TImage>([](TImage& i, const FormValue& v) { i.LoadPicture(v.binary()); })},
            {"Stretch", on<TImage>([](TImage& i, const FormValue& v) { i.setStretch(v.boolean()); })},
        });
        c.emplace(TImage::Class, ClassInfo{creator<TImage>(), std::move(image)});

        PropertyTable bevel = controlProperties();
        bevel.merge(PropertyTable{
            {"Shape", on<TBevel>([](TBevel& b, const FormValue& v) {
                 // bsBox is the only shape accepted.
                 b.setShape(enumValue<TBevelShape>(v, {{"bsBox", bsBox}}));
             })},
            {"Style", on<TBevel>([](TBevel& b, const FormValue& v) {
                 b.setStyle(enumValue<TBevelStyle>(v, {{"bsLowered", bsLowered}, {"bsRaised", bsRaised}}));
             })},
        });
        c.emplace(TBevel::Class, ClassInfo{creator<TBevel>(), std::move(bevel)});
        return c;
    }();
    return classes;
}

// The form's place and size as read. They stay at 0 unless given, and are applied only at the end
// of readForm.
struct FormBounds {
    int left = 0, top = 0, width = 0, height = 0;
};

// Its setters capture bounds by reference, so the table must not outlive bounds. readForm uses it
// only as a temporary.
PropertyTable formProperties(FormBounds& bounds)
{
    PropertyTable table = fontProperties();
    table.merge(PropertyTable{
        {"Left", [&bounds](QWidget&, const FormValue& v, Reading&) { bounds.left = v.int32(); }},
        {"Top", [&bounds](QWidget&, const FormValue& v, Reading&) { bounds.top = v.int32(); }},
        {"Width", [&bounds](QWidget&, const FormValue& v, Reading&) { bounds.width = nonNegative(v); }},
        {"Height", [&bounds](QWidget&, const FormValue& v, Reading&) { bounds.height = nonNegative(v); }},
        {"Caption", on<TForm>([](TForm& f, const FormValue& v) { f.setCaption(v.string()); })},
        {"Color", on<TForm>([](TForm& f, const FormValue& v) { f.setColor(colorValue(v)); })},
        {"WindowState", on<TForm>([](TForm& f, const FormValue& v) {
             f.setWindowState(enumValue<TWindowState>(
                 v, {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}}));
         })},
        // The layout is drawn for 96 dots per inch; Qt scales it for other screens.
        {"PixelsPerInch",
         [](QWidget&, const FormValue& v, Reading&) {
             // Any other density is refused, because the layout is not rescaled here.
             if (v.int32() != 96)
                 throw FormError("only layouts made at 96 dots per inch are supported");
         }},
        {"TextHeight", [](QWidget&, const FormValue& v, Reading&) { nonNegative(v); }},
    });
    return table;
}

// Error prefix such as "Main.dfm:12: ".
std::string where(std::string_view source, int line)
{
    return std::string(source) + ":" + std::to_string(line) + ": ";
}

// Properties are applied in the order they are written, each checked first for being known and
// then for being new. An exception derived from std::exception that a setter throws becomes a
// FormError carrying the source, the line and the item, for example "Main.dfm:12: Edit1.CharCase:
// expected one of ...".
void applyProperties(QWidget& widget, const FormObject& object, const PropertyTable& table, Reading& reading,
                     std::string_view source)
{
    // Duplicates are detected by property name, after the unknown-name check.
    std::set<std::string, std::less<>> seen;
    for (const FormProperty& property : object.properties) {
        const std::string item = object.name + "." + property.name;
        const auto setter = table.find(property.name);
        if (setter == table.end())
            throw FormError(where(source, property.line) + object.className + " '" + object.name +
                            "' has no property '" + property.name + "'");
        if (!seen.insert(property.name).second)
            throw FormError(where(source, property.line) + item + " is given twice");
        try {
            setter->second(widget, property.value, reading);
        } catch (const std::exception& e) {
            throw FormError(where(source, property.line) + item + ": " + e.what());
        }
    }
}

// Stable-sorts the recorded entries by number, refuses two widgets with the same number and chains
// the rest with setTabOrder. Gaps are allowed: 0, 2 and 5 give the chain first, second, third.
// Widgets without a TabOrder stay out of the chain.
void applyTabOrder(Reading& reading, std::string_view source)
{
    auto& order = reading.tabOrder;
    // After sorting, equal numbers lie side by side, so comparing neighbours finds every clash.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i)
        if (order[i].first == order[i - 1].first)
            throw FormError(std::string(source) + ": " + order[i - 1].second->objectName().toStdString() + " and " +
                            order[i].second->objectName().toStdString() + " share TabOrder " +
                            std::to_string(order[i].first));
    // Links each widget to the next one in order.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

} // namespace

void readForm(TForm& form, std::string_view description, std::string_view sourceName)
{
    // Parsing errors come from parseFormText before anything on the form changes.
    const FormObject root = parseFormText(description, sourceName);
    // The description must be for this form's own class.
    if (root.className != form.ClassName())
        throw FormError(where(sourceName, root.line) + "the description is of a " + root.className +
                        ", but the form is a " + std::string(form.ClassName()));

    Reading reading{form, {}, {}};
    // The form is named before its properties are applied.
    form.setObjectName(QString::fromStdString(root.name));
    FormBounds bounds;
    // The temporary table fills bounds instead of moving the form.
    applyProperties(form, root, formProperties(bounds), reading, sourceName);

    // Seeded with the form's own name, so no child may reuse it.
    std::set<std::string, std::less<>> names{root.name};
    for (const FormObject& child : root.children) {
        const auto info = controlClasses().find(child.className);
        if (info == controlClasses().end())
            throw FormError(where(sourceName, child.line) + "'" + child.name + "' is of an unknown class '" +
                            child.className + "'");
        if (!names.insert(child.name).second)
            throw FormError(where(sourceName, child.line) + "the name '" + child.name + "' is used twice");
        // Children cannot be nested; the error points at the first grandchild's line.
        if (!child.children.empty())
            throw FormError(where(sourceName, child.children.front().line) + child.className + " '" + child.name +
                            "' cannot hold other objects");
        TControl* control = info->second.create(form);
        // A reference dynamic_cast throws std::bad_cast if the control is not a QWidget.
        auto& widget = dynamic_cast<QWidget&>(*control);
        // The object name is what the tab-order clash message prints.
        widget.setObjectName(QString::fromStdString(child.name));
        reading.created.push_back(control);
        applyProperties(widget, child, info->second.properties, reading, sourceName);
    }

    // Graphic parts paint in their order of creation; boxes and buttons lie above them all.
    for (TControl* control : reading.created)
        if (control->IsWindowed())
            dynamic_cast<QWidget&>(*control).raise();
    // Runs after every child exists, so all TabOrder entries are known.
    applyTabOrder(reading, sourceName);
    // Loaded is called only once all properties and the tab chain are in place.
    for (TControl* control : reading.created)
        control->Loaded();
    // Set last, so parts placed earlier are not moved around while the form is being built.
    form.SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
}
