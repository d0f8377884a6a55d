/*
 * Reads the text of a window description into a tree of FormObject nodes and writes such a tree
 * back as text. A single Parser walks the text once, keeping a byte position and a line count that
 * every error names. parseObject reads an object's header, then properties and nested objects
 * until 'end', and parseValue picks the kind of each value by its first character. The FormValue
 * accessors return a value only when its stored kind matches, and otherwise throw FormError naming
 * what was expected and what was found. writeFormText lays a tree out again as text, two spaces
 * deeper for each level.
 */
#include "FormText.h"

#include "Utf8.h"

#include <charconv>
#include <limits>
#include <type_traits>

namespace {

// Deeper nesting than any real window needs; it bounds the recursion.
constexpr int MaxNesting = 32;

// Only ASCII letters and the underscore start a name, so a UTF-8 byte ends a name or fails word().
bool isIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isIdentChar(char c)
{
    return isIdentStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives the digit's value from 0 to 15, or -1. parseInteger and parseBinary use the -1 as their
// test for whether a character is a hexadecimal digit.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Visible ASCII is shown in quotes. A space, a control byte or a UTF-8 byte is shown as two
// hexadecimal digits instead, so a tab reads "byte 0x09".
std::string printable(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7f)
        return std::string("'") + c + "'";
    static const char digits[] = "0123456789ABCDEF";
    return std::string("byte 0x") + digits[u >> 4] + digits[u & 15];
}

// Holds views of the caller's text and source name, so both must outlive the parser. One parser
// reads one document.
class Parser {
public:
    Parser(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    FormObject parseDocument()
    {
        // Space may precede and follow the root object, but anything else after its 'end' fails.
        skipSpace();
        FormObject root = parseObject(0);
        skipSpace();
        if (!atEnd())
            fail("unexpected text after the final 'end'");
        return root;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { failAt(line_, what); }

    [[noreturn]] void failAt(int line, const std::string& what) const
    {
        throw FormError(std::string(source_) + ":" + std::to_string(line) + ": " + what);
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    // Only this method counts lines, so line_ stays right only while every line break is crossed
    // here. Quoted text fails at a line break rather than cross one.
    void skipSpace()
    {
        while (!atEnd()) {
            const char c = text_[pos_];
            if (c == '\n')
                ++line_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++pos_;
            else
                break;
        }
    }

    std::string word()
    {
        skipSpace();
        if (!isIdentStart(peek()))
            fail(atEnd() ? "unexpected end of the description" : "expected a name, found " + printable(peek()));
        const std::size_t start = pos_;
        while (isIdentChar(peek()))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // A property name: words joined by dots, as in Font.Height.
    std::string dottedWord()
    {
        // No space is skipped before a dot, so "Font .Height" reads as "Font", and the following
        // expect('=') fails on the dot.
        std::string name = word();
        while (peek() == '.') {
            ++pos_;
            if (!isIdentStart(peek()))
                fail("expected a name after '.' in '" + name + ".'");
            name += '.';
            name += word();
        }
        return name;
    }

    void expect(char c, const std::string& context)
    {
        skipSpace();
        if (peek() != c)
            fail("expected '" + std::string(1, c) + "' " + context + ", found " +
                 (atEnd() ? std::string("the end of the description") : printable(peek())));
        ++pos_;
    }

    FormObject parseObject(int depth)
    {
        // The root is depth 0 and each nested object adds one, so at most 33 levels are read
        // before recursion stops.
        if (depth > MaxNesting)
            fail("objects nested too deeply");
        FormObject object;
        // Callers skip space before this point, so this is the line of the keyword. It is used
        // later when the object has no 'end'.
        object.line = line_;
        const std::string keyword = word();
        if (keyword != "object")
            fail("expected 'object', found '" + keyword + "'");
        object.name = word();
        expect(':', "after the object name '" + object.name + "'");
        object.className = word();
        for (;;) {
            skipSpace();
            if (atEnd())
                failAt(object.line, "object '" + object.name + "' has no 'end'");
            const int line = line_;
            // The position is marked before the word is read so that a nested 'object' can be
            // re-read from its keyword by the recursive call. Nothing but the word lies between
            // mark and keyword, so line_ needs no reset.
            const std::size_t mark = pos_;
            const std::string name = dottedWord();
            // A property can never be named "end" or "object", because these words always close or
            // open an object.
            if (name == "end")
                return object;
            if (name == "object") {
                pos_ = mark;
                object.children.push_back(parseObject(depth + 1));
                continue;
            }
            expect('=', "after the property name '" + name + "'");
            // Properties are kept in the order given. A repeated name is stored again rather than
            // rejected.
            object.properties.push_back({name, parseValue(name), line});
        }
    }

    FormValue parseValue(const std::string& property)
    {
        skipSpace();
        const char c = peek();
        if (c == '\'' || c == '#')
            return FormValue(parseString());
        if (c == '-' || c == '$' || isDigit(c))
            return FormValue(parseInteger(property));
        if (c == '[')
            return FormValue(parseSet());
        if (c == '{')
            return FormValue(parseBinary(property));
        if (c == '@')
            return FormValue(parseReference(property));
        // Bare names, such as True or a colour or style name, are kept as identifiers and may be
        // dotted.
        if (isIdentStart(c))
            return FormValue(FormIdentifier{dottedWord()});
        if (atEnd())
            fail("property '" + property + "' has no value");
        fail("property '" + property + "' has a value this reader does not know, starting with " + printable(c));
    }

    std::int64_t parseInteger(const std::string& property)
    {
        // The sign comes before the '$', so "-$10" reads as -16. Nothing may stand between the
        // sign and the digits.
        const bool negative = peek() == '-';
        if (negative)
            ++pos_;
        int base = 10;
        if (peek() == '$') {
            base = 16;
            ++pos_;
        }
        const std::size_t start = pos_;
        while (base == 16 ? hexDigit(peek()) >= 0 : isDigit(peek()))
            ++pos_;
        if (pos_ == start)
            fail("property '" + property + "' has a malformed number");
        // A number must end cleanly, so "1.5", "12px" and "$1G" all fail here.
        if (peek() == '.' || isIdentChar(peek()))
            fail("property '" + property + "' has a malformed number (only whole numbers are supported)");
        std::uint64_t magnitude = 0;
        const auto digits = text_.substr(start, pos_ - start);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
        // Magnitudes above INT64_MAX fail, even negative ones, so -9223372036854775808 is
        // rejected.
        if (error != std::errc() || end != digits.data() + digits.size() ||
            magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            fail("property '" + property + "' has a number out of range");
        const auto value = static_cast<std::int64_t>(magnitude);
        return negative ? -value : value;
    }

    // 'quoted text', #13 character codes, joined with nothing or with '+'.
    String parseString()
    {
        // Runs are joined in order. For example, 'It''s'#13#10'ok' gives It's, a carriage return,
        // a line feed and ok. Bytes inside quotes are copied as they stand, so UTF-8 passes
        // through.
        String result;
        for (;;) {
            if (peek() == '\'') {
                ++pos_;
                std::string raw;
                for (;;) {
                    if (atEnd() || peek() == '\n' || peek() == '\r')
                        fail("a quoted text is not closed on its line");
                    const char c = text_[pos_++];
                    if (c == '\'') {
                        if (peek() != '\'')
                            break;
                        ++pos_; // '' stands for one quote
                    }
                    raw += c;
                }
                result += raw;
            } else if (peek() == '#') {
                ++pos_;
                const std::size_t start = pos_;
                while (isDigit(peek()))
                    ++pos_;
                unsigned code = 0;
                const auto digits = text_.substr(start, pos_ - start);
                const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
                // An empty code ("#x"), a code too large for unsigned, a code above 0x10FFFF or a
                // surrogate code all fail. A valid code is stored as its UTF-8 bytes.
                if (digits.empty() || error != std::errc() || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    fail("a character code after '#' must be a number from 0 to 1114111, and no surrogate");
                appendUtf8(result, static_cast<char32_t>(code));
            } else {
                break;
            }
            // A '+' continues the text, usually on the next line.
            const std::size_t mark = pos_;
            // Looking for a '+' may cross line breaks. When none follows, the position and line
            // count are restored so that the next property starts where it should. Runs written
            // with no space between them join without a '+'.
            const int markLine = line_;
            skipSpace();
            if (peek() == '+') {
                ++pos_;
                skipSpace();
                if (peek() != '\'' && peek() != '#')
                    fail("expected more text after '+'");
            } else {
                pos_ = mark;
                line_ = markLine;
            }
        }
        return result;
    }

    // Members are single undotted names. "[]" is an empty set, and a trailing comma fails because
    // word() then finds ']'.
    FormSet parseSet()
    {
        ++pos_; // '['
        FormSet set;
        skipSpace();
        if (peek() == ']') {
            ++pos_;
            return set;
        }
        for (;;) {
            set.members.push_back(word());
            skipSpace();
            if (peek() == ']') {
                ++pos_;
                return set;
            }
            expect(',', "between the members of a set");
        }
    }

    // Space and line breaks may fall between byte pairs but not inside one, so "A B" fails. An odd
    // digit count fails at the last digit.
    FormBinary parseBinary(const std::string& property)
    {
        ++pos_; // '{'
        FormBinary bytes;
        for (;;) {
            skipSpace();
            if (atEnd())
                fail("the data of '" + property + "' has no closing '}'");
            if (peek() == '}') {
                ++pos_;
                return bytes;
            }
            const int high = hexDigit(text_[pos_]);
            // When a single digit is the last character, this check keeps the read from going past
            // the end of the text.
            const int low = pos_ + 1 < text_.size() ? hexDigit(text_[pos_ + 1]) : -1;
            if (high < 0 || low < 0)
                fail("the data of '" + property + "' must be pairs of hexadecimal digits, found " +
                     printable(text_[pos_]));
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
            pos_ += 2;
        }
    }

    // @ClassName('name')
    FormReference parseReference(const std::string& property)
    {
        // The class name must follow '@' directly. The name is a full quoted text, so it may use
        // '+' and #codes, but it must not come out empty.
        ++pos_; // '@'
        FormReference reference;
        if (!isIdentStart(peek()))
            fail("property '" + property + "' names its data as @ClassName('name')");
        reference.className = word();
        expect('(', "after @" + reference.className);
        skipSpace();
        if (peek() != '\'')
            fail("property '" + property + "' names its data as @ClassName('name')");
        reference.name = parseString();
        if (reference.name.empty())
            fail("property '" + property + "' names its data with an empty name");
        expect(')', "after the name of the data of '" + property + "'");
        return reference;
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

} // namespace

namespace {

std::string valueError(const FormValue& value, std::string_view expected)
{
    return "expected " + std::string(expected) + ", found " + std::string(value.kindName());
}

} // namespace

std::int64_t FormValue::integer() const
{
    if (const auto* v = std::get_if<std::int64_t>(&value_))
        return *v;
    throw FormError(valueError(*this, "a number"));
}

// Narrows with a range check, so 3000000000 fails here even though integer() accepts it.
int FormValue::int32() const
{
    const std::int64_t v = integer();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw FormError("the number " + std::to_string(v) + " is out of range");
    return static_cast<int>(v);
}

const String& FormValue::string() const
{
    if (const auto* v = std::get_if<String>(&value_))
        return *v;
    throw FormError(valueError(*this, "a quoted text"));
}

const std::string& FormValue::identifier() const
{
    if (const auto* v = std::get_if<FormIdentifier>(&value_))
        return v->name;
    throw FormError(valueError(*this, "a name"));
}

// Only the exact spellings True and False are accepted; "true" fails.
bool FormValue::boolean() const
{
    const std::string& name = identifier();
    if (name == "True")
        return true;
    if (name == "False")
        return false;
    throw FormError("expected True or False, found '" + name + "'");
}

const FormSet& FormValue::set() const
{
    if (const auto* v = std::get_if<FormSet>(&value_))
        return *v;
    throw FormError(valueError(*this, "a set in [ ]"));
}

const FormBinary& FormValue::binary() const
{
    if (const auto* v = std::get_if<FormBinary>(&value_))
        return *v;
    throw FormError(valueError(*this, "data in { }"));
}

const FormReference& FormValue::reference() const
{
    if (const auto* v = std::get_if<FormReference>(&value_))
        return *v;
    throw FormError(valueError(*this, "data by name, @ClassName('name')"));
}

// The table is indexed by the variant's alternative index, so the names must stay in the order of
// value_'s alternatives.
std::string_view FormValue::kindName() const
{
    static constexpr std::string_view names[] = {"a number", "a quoted text", "a name",
                                                 "a set",    "data in { }",   "data by name"};
    return names[value_.index()];
}

FormObject parseFormText(std::string_view text, std::string_view sourceName)
{
    return Parser(text, sourceName).parseDocument();
}

namespace {

// A text as quoted runs and #codes: line breaks and other control characters
// as codes, everything else as it stands (UTF-8 passes).
std::string quoted(const String& text)
{
    // Control bytes and DEL become #codes, closing any open quoted run; every other byte goes
    // inside quotes, with a quote doubled. For example, "a\nb" becomes 'a'#10'b', and an empty
    // text becomes ''.
    if (text.empty())
        return "''";
    std::string out;
    bool open = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            if (open)
                out += '\'';
            open = false;
            out += "#" + std::to_string(byte);
            continue;
        }
        if (!open)
            out += '\'';
        open = true;
        out += c;
        if (c == '\'')
            out += c;
    }
    return open ? out + "'" : out;
}

// Binary data is written 32 bytes to a line. Each line is indented two spaces past the property,
// and the closing brace follows the last byte. Empty data is written as "{}".
void writeValue(std::string& out, const FormValue& value, const std::string& indent)
{
    static const char digits[] = "0123456789ABCDEF";
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                out += std::to_string(v);
            } else if constexpr (std::is_same_v<T, String>) {
                out += quoted(v);
            } else if constexpr (std::is_same_v<T, FormIdentifier>) {
                out += v.name;
            } else if constexpr (std::is_same_v<T, FormSet>) {
                out += '[';
                for (std::size_t i = 0; i < v.members.size(); ++i)
                    out += (i ? ", " : "") + v.members[i];
                out += ']';
            } else if constexpr (std::is_same_v<T, FormBinary>) {
                out += '{';
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (i % 32 == 0)
                        out += "\n" + indent + "  ";
                    out += digits[v[i] >> 4];
                    out += digits[v[i] & 15];
                }
                out += '}';
            } else {
                out += "@" + v.className + "(" + quoted(v.name) + ")";
            }
        },
        value.storage());
}

// All properties are written before any child, whatever order they were given in. Each level is
// indented two spaces deeper than its parent.
void writeObject(std::string& out, const FormObject& object, const std::string& indent)
{
    out += indent + "object " + object.name + ": " + object.className + "\n";
    const std::string inner = indent + "  ";
    for (const FormProperty& property : object.properties) {
        out += inner + property.name + " = ";
        writeValue(out, property.value, inner);
        out += '\n';
    }
    for (const FormObject& child : object.children)
        writeObject(out, child, inner);
    out += indent + "end\n";
}

} // namespace

std::string writeFormText(const FormObject& root)
{
    std::string out;
    writeObject(out, root, "");
    return out;
}
