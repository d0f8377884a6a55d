/*
 * Turns a FormSpec into the C++ source of a function that rebuilds it. formSpecSource writes the
 * form's own fields into a body stream and passes each control to one Writer. The Writer returns
 * each control as a designated-initializer expression and, for picture bytes and property-line
 * tables, appends a numbered constexpr array to its data string. The finished source puts the
 * PropertyLine struct, a propertyLines helper and that data in an anonymous namespace ahead of the
 * function. The function refers to those arrays by name, so the body must be fully built before
 * the source is assembled.
 */
#include "FormSpecSource.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A C++ string literal of any bytes: octal escapes (three digits, so that no
// following digit is taken in) for all but plain printable ASCII.
std::string literal(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            char escape[5];
            // Always three octal digits: byte 0x0A followed by '7' becomes \0127, and since an
            // octal escape takes at most three digits, the 7 stays a separate character. The
            // buffer of 5 holds the backslash, three digits and the NUL.
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    out += '"';
    // A bare literal turned into std::string stops at its first NUL, so the length is given
    // explicitly: "a", NUL, "b" becomes std::string("a\000b", 3).
    if (text.find('\0') != std::string_view::npos) // a literal would end there
        return "std::string(" + out + ", " + std::to_string(text.size()) + ")";
    return out;
}

const char* boolean(bool value)
{
    return value ? "true" : "false";
}

template <class Number>
std::string optionalNumber(const std::optional<Number>& value, const char* type)
{
    // For a value of 3 and type "int" this gives std::optional<int>(3); an empty optional gives
    // std::nullopt.
    return value ? std::string("std::optional<") + type + ">(" + std::to_string(*value) + ")" : "std::nullopt";
}

std::string reference(const std::optional<FormReference>& value)
{
    if (!value)
        return "std::nullopt";
    return "FormReference{.className = " + literal(value->className) + ", .name = " + literal(value->name) + "}";
}

class Writer {
public:
    // The arrays of the pictures' bytes, ahead of the function.
    std::string data;

    // An empty binary gives {} and adds no array. Otherwise the bytes become an array named data0,
    // data1 and so on, as decimal numbers, 24 to a line.
    std::string bytes(const FormBinary& value)
    {
        if (value.empty())
            return "{}";
        const std::string name = "data" + std::to_string(arrays_++);
        data += "constexpr std::uint8_t " + name + "[] = {";
        for (std::size_t i = 0; i < value.size(); ++i)
            data += (i % 24 == 0 ? "\n    " : " ") + std::to_string(value[i]) + ",";
        data += "\n};\n";
        return "FormBinary(std::begin(" + name + "), std::end(" + name + "))";
    }

    std::string font(const TFontSpec& font) const
    {
        return "TFontSpec{.name = " + literal(font.name) + ", .height = " + std::to_string(font.height) +
               ", .bold = " + boolean(font.bold) + ", .italic = " + boolean(font.italic) +
               ", .underline = " + boolean(font.underline) + ", .strikeOut = " + boolean(font.strikeOut) +
               ", .color = " + std::to_string(font.color) + "}";
    }

    std::string kind(const ControlSpec::Kind& kind)
    {
        // Each alternative is tried in turn; whatever is not a label, edit, button or image is
        // taken to be a BevelSpec.
        if (const auto* label = std::get_if<LabelSpec>(&kind))
            return "LabelSpec{.caption = " + literal(label->caption) + ", .autoSize = " + boolean(label->autoSize) +
                   ", .transparent = " + boolean(label->transparent) +
                   ", .color = " + optionalNumber(label->color, "TColor") +
                   ", .accessibleLive = " + boolean(label->accessibleLive) +
                   ", .accessibleLiveFormat = " + literal(label->accessibleLiveFormat) + "}";
        if (const auto* edit = std::get_if<EditSpec>(&kind))
            return "EditSpec{.text = " + literal(edit->text) +
                   ", .rules = BoxRules{.charCase = static_cast<TEditCharCase>(" +
                   std::to_string(edit->rules.charCase) + "), .maxLength = " + std::to_string(edit->rules.maxLength) +
                   "}, .autoSize = " + boolean(edit->autoSize) + ", .color = " + optionalNumber(edit->color, "TColor") +
                   "}";
        if (const auto* button = std::get_if<ButtonSpec>(&kind))
            return "ButtonSpec{.caption = " + literal(button->caption) + ", .onClick = " + literal(button->onClick) +
                   ", .onClickHandler = {}}";
        if (const auto* image = std::get_if<ImageSpec>(&kind))
            return "ImageSpec{.pictureData = " + bytes(image->pictureData) +
                   ", .pictureByName = " + reference(image->pictureByName) +
                   ", .drawingData = " + bytes(image->drawingData) +
                   ", .drawingByName = " + reference(image->drawingByName) + ", .stretch = " + boolean(image->stretch) +
                   "}";
        const auto& bevel = std::get<BevelSpec>(kind);
        return "BevelSpec{.shape = static_cast<TBevelShape>(" + std::to_string(bevel.shape) +
               "), .style = static_cast<TBevelStyle>(" + std::to_string(bevel.style) + ")}";
    }

    // Where each property was given, as a table ahead of the function that one
    // loop turns into the part's list: a few hundred pairs in all, which as
    // code would be most of the function.
    std::string propertyLines(const ControlSpec& control)
    {
        // No properties gives {} and no table, so linesN counts only the controls that have a
        // table.
        if (control.propertyLines.empty())
            return "{}";
        const std::string name = "lines" + std::to_string(tables_++);
        data += "constexpr PropertyLine " + name + "[] = {";
        for (std::size_t i = 0; i < control.propertyLines.size(); ++i) {
            const auto& [property, line] = control.propertyLines[i];
            // The generated PropertyLine holds a const char*, so a name with a NUL would be cut
            // short there; literal would wrap such a name in std::string, which cannot initialize
            // a const char* anyway.
            if (property.find('\0') != std::string::npos)
                throw std::invalid_argument("a property's name holds a NUL: " + property);
            // Entries come out as {"Caption", 12}, {"Left", 13}, separated by commas.
            data += std::string(i ? ", " : "") + "{" + literal(property) + ", " + std::to_string(line) + "}";
        }
        data += "};\n";
        return "propertyLines(std::begin(" + name + "), std::end(" + name + "))";
    }

    std::string control(const ControlSpec& control)
    {
        const std::string lines = propertyLines(control);
        return "ControlSpec{\n        .name = " + literal(control.name) +
               ",\n        .className = " + literal(control.className) +
               ",\n        .line = " + std::to_string(control.line) +
               ",\n        .left = " + std::to_string(control.left) + ", .top = " + std::to_string(control.top) +
               ", .width = " + std::to_string(control.width) + ", .height = " + std::to_string(control.height) +
               ",\n        .visible = " + boolean(control.visible) +
               ",\n        .accessibleName = " + literal(control.accessibleName) +
               ",\n        .accessibleDescription = " + literal(control.accessibleDescription) +
               ",\n        .font = " + font(control.font) +
               ",\n        .tabOrder = " + optionalNumber(control.tabOrder, "int") +
               ",\n        .kind = " + kind(control.kind) + ",\n        .propertyLines = " + lines + "}";
    }

private:
    // Two separate counters, so data and table names each count from 0 within one Writer and never
    // repeat within one generated file.
    int arrays_ = 0;
    int tables_ = 0;
};

} // namespace

std::string formSpecSource(const FormSpec& spec, std::string_view function, std::string_view madeFrom)
{
    // One Writer serves every control, so array names stay unique across the whole form.
    Writer writer;
    std::ostringstream body;
    // The form's own fields are written directly; controls start empty and are added after the
    // initializer.
    body << "FormSpec " << function << "()\n{\n"
         << "    FormSpec form{.source = " << literal(spec.source) << ", .name = " << literal(spec.name)
         << ", .className = " << literal(spec.className) << ", .line = " << spec.line << ",\n"
         << "                  .left = " << spec.left << ", .top = " << spec.top << ", .width = " << spec.width
         << ", .height = " << spec.height << ",\n"
         << "                  .caption = " << literal(spec.caption) << ", .color = " << spec.color << ",\n"
         << "                  .font = " << writer.font(spec.font) << ",\n"
         << "                  .windowState = static_cast<TWindowState>(" << spec.windowState << "),\n"
         << "                  .controls = {},\n"
         << "                  .tabOrder = {";
    for (std::size_t i = 0; i < spec.tabOrder.size(); ++i)
        body << (i ? ", " : "") << spec.tabOrder[i] << "u";
    // The parts are moved in, pictures and all, not copied from a list.
    body << "}};\n    form.controls.reserve(" << spec.controls.size() << ");\n";
    // Each control is passed to push_back as a temporary, so it is moved into the vector.
    for (const ControlSpec& control : spec.controls)
        body << "    form.controls.push_back(" << writer.control(control) << ");\n";
    body << "    return form;\n}\n";

    // The data arrays must come before the function that names them, which is why the body was
    // built in its own stream and is appended last.
    std::ostringstream source;
    source << "// Made by embed_form from " << madeFrom << "; edit that file instead.\n"
           << "#include \"FormModel.h\"\n\n#include <cstdint>\n#include <iterator>\n#include <optional>\n"
           << "#include <string>\n#include <utility>\n#include <vector>\n\n"
           << "namespace {\n\n"
           << "struct PropertyLine {\n    const char* property;\n    int line;\n};\n\n"
           << "[[gnu::noinline]] std::vector<std::pair<std::string, int>> propertyLines(const PropertyLine* first,\n"
           << "                                                                        const PropertyLine* last)\n"
           << "{\n    std::vector<std::pair<std::string, int>> lines;\n"
           << "    lines.reserve(static_cast<std::size_t>(last - first));\n"
           << "    for (; first != last; ++first)\n        lines.emplace_back(first->property, first->line);\n"
           << "    return lines;\n}\n\n"
           << writer.data << "\n} // namespace\n\n";
    source << body.str();
    return source.str();
}
