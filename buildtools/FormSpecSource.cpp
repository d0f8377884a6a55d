#include "FormSpecSource.h"

#include <cstdio>
#include <optional>
#include <sstream>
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
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    out += '"';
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

    std::string control(const ControlSpec& control)
    {
        std::string lines;
        for (const auto& [property, line] : control.propertyLines)
            lines +=
                std::string(lines.empty() ? "" : ", ") + "{" + literal(property) + ", " + std::to_string(line) + "}";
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
               ",\n        .kind = " + kind(control.kind) + ",\n        .propertyLines = {" + lines + "}}";
    }

private:
    int arrays_ = 0;
};

} // namespace

std::string formSpecSource(const FormSpec& spec, std::string_view function, std::string_view madeFrom)
{
    Writer writer;
    std::ostringstream body;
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
    for (const ControlSpec& control : spec.controls)
        body << "    form.controls.push_back(" << writer.control(control) << ");\n";
    body << "    return form;\n}\n";

    std::ostringstream source;
    source << "// Made by embed_form from " << madeFrom << "; edit that file instead.\n"
           << "#include \"FormModel.h\"\n\n#include <cstdint>\n#include <iterator>\n#include <optional>\n\n";
    if (!writer.data.empty())
        source << "namespace {\n" << writer.data << "} // namespace\n\n";
    source << body.str();
    return source.str();
}
