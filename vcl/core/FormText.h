#pragma once
// The stored window description in its text form:
//
//   object Form1: TForm1
//     Caption = 'Frondivia 1'
//     Font.Style = [fsBold]
//     Picture.Data = {0954474946...}
//     object Label1: TLabel
//       Caption = 'one'#13#10'two'
//     end
//   end
//
// parseFormText() turns such a text into a tree of objects and property values;
// it knows no classes or properties: readFormSpec() (FormModel.h) gives them
// meaning. writeFormText() writes a tree back in that form, which
// parseFormText() reads as the same tree: the build uses it to put named data
// into a description.

#include "System.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Thrown for any fault in a window description or in binding a form to it; the
// message names the line and the item concerned.
class FormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FormIdentifier {
    std::string name;
    bool operator==(const FormIdentifier&) const = default;
};

struct FormSet {
    std::vector<std::string> members;
    bool operator==(const FormSet&) const = default;
};

using FormBinary = std::vector<std::uint8_t>;

// Data kept outside the description and named in it, @TGIFImage('left.gif'):
// whoever carries the description carries the data too, under that name.
struct FormReference {
    std::string className;
    String name;
    bool operator==(const FormReference&) const = default;
};

class FormValue {
public:
    using Storage = std::variant<std::int64_t, String, FormIdentifier, FormSet, FormBinary, FormReference>;

    explicit FormValue(Storage value) : value_(std::move(value)) {}

    const Storage& storage() const { return value_; }

    // Each accessor throws FormError when the value is of another kind.
    std::int64_t integer() const;
    int int32() const;
    const String& string() const;
    const std::string& identifier() const;
    bool boolean() const;
    const FormSet& set() const;
    const FormBinary& binary() const;
    const FormReference& reference() const;

    // "integer", "string", ...: for error messages.
    std::string_view kindName() const;

private:
    Storage value_;
};

struct FormProperty {
    std::string name; // may be dotted: "Font.Height"
    FormValue value;
    int line;
};

struct FormObject {
    std::string name;
    std::string className;
    int line = 0;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;
};

// Parses one description with a single root object. Throws FormError naming
// sourceName and the line on any malformed input.
FormObject parseFormText(std::string_view text, std::string_view sourceName);

// The tree as a description's text, two spaces of indentation a level.
std::string writeFormText(const FormObject& root);
