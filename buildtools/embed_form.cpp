// embed_form DESCRIPTION OUTPUT FUNCTION PICTURE_DIR DEPFILE [--pictures-by-name]
// embed_form --json DESCRIPTION
//
// Reads DESCRIPTION with the toolkit's own reader, so that any fault in it
// fails the build with its file and line, and writes OUTPUT, a C++ source
// defining `FormSpec FUNCTION()` that returns the description as that reader
// read it: the program starts with it ready, reading no text. Each
// picture it names, @TGIFImage('name.gif') or @TSVGImage('name.svg'), goes in
// as the stored picture record of that file of PICTURE_DIR; with
// --pictures-by-name it stays named, for a program that carries its pictures
// beside it (the web page), and the file only has to be there. DEPFILE lists
// the files read, so that the build runs this again when a picture changes.
//
// With --json, prints what the page maker needs of the description: the form's
// caption and the pictures it names, by class and file name.
//
// embed_form --class DESCRIPTION HEADER SOURCE CLASS_HEADER
//
// Writes what the form's class declares and defines of its description, as a
// form designer's generated code does: HEADER defines CLASS_DESCRIBED (CLASS
// being the form's class, TForm1_DESCRIBED;), which the class puts in its body:
// a field for each part, of the part's class, and each handler the description
// binds; SOURCE (including CLASS_HEADER, the class's own header) binds the
// fields to the parts by name once the description has been read
// (BindParts()) and finds the handlers by name (MethodAddress()). A part or a
// handler the description names and the class lacks, or the reverse, is then
// a compile or link error, not a failure at start-up.

#include "FormModel.h"
#include "FormSpecSource.h"
#include "FormText.h"
#include "JsonString.h"
#include "PictureRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Make-style escaping of a path in a dependency file.
std::string depfilePath(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

// The picture classes a description may name a file of.
bool isPictureClass(const std::string& className)
{
    return className == "TGIFImage" || className == "TSVGImage";
}

// Calls visit(property) for every property of the tree that names its data.
template <class Visit>
void forEachReference(FormObject& object, Visit visit)
{
    for (FormProperty& property : object.properties)
        if (std::holds_alternative<FormReference>(property.value.storage()))
            visit(property);
    for (FormObject& child : object.children)
        forEachReference(child, visit);
}

// The named pictures of a read description: checks each names a picture file
// of the folder, and calls use(property, class, name).
template <class Use>
void forEachPicture(FormObject& root, const std::string& source, Use use)
{
    forEachReference(root, [&](FormProperty& property) {
        const FormReference reference = property.value.reference();
        const std::string where = source + ":" + std::to_string(property.line) + ": ";
        if (!isPictureClass(reference.className))
            throw FormError(where + "@" + reference.className + " is no picture class (TGIFImage, TSVGImage)");
        if (reference.name.find('/') != std::string::npos || reference.name.find('\\') != std::string::npos ||
            reference.name == "." || reference.name == "..")
            throw FormError(where + "@" + reference.className + " takes a file name in the picture folder, not '" +
                            reference.name + "'");
        use(property, reference.className, reference.name);
    });
}

int describe(const std::string& path)
{
    const std::string text = readFile(path);
    FormObject root = parseFormText(text, path);
    const FormSpec spec = readFormSpec(root, path); // every class and property checked
    std::string pictures;
    forEachPicture(root, path, [&](FormProperty&, const std::string& className, const std::string& name) {
        pictures += (pictures.empty() ? "" : ", ") + std::string("{\"class\": ") + jsonString(className) +
                    ", \"name\": " + jsonString(name) + "}";
    });
    std::cout << "{\"caption\": " << jsonString(spec.caption) << ", \"pictures\": [" << pictures << "]}\n";
    return std::cout ? 0 : 1;
}

// The description's file name, without its folder: what messages at start-up name.
std::string fileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

int declareClass(const std::string& path, const std::string& header, const std::string& source,
                 const std::string& classHeader)
{
    const FormSpec spec = readFormSpec(readFile(path), path);
    std::vector<std::string> handlers;
    for (const ControlSpec& control : spec.controls)
        if (const auto* button = std::get_if<ButtonSpec>(&control.kind))
            if (!button->onClick.empty() &&
                std::find(handlers.begin(), handlers.end(), button->onClick) == handlers.end())
                handlers.push_back(button->onClick);

    const std::string made = "// Made by embed_form from " + path + "; edit that file instead.\n";
    std::ostringstream declared;
    declared << made << "#pragma once\n\n#include <string_view>\n\n"
             << "// The parts of " << spec.className << " and the handlers its description binds.\n"
             << "#define " << spec.className << "_DESCRIBED \\\n"
             << "public: \\\n";
    for (const ControlSpec& control : spec.controls)
        declared << "    " << control.className << "* " << control.name << " = nullptr; \\\n";
    for (const std::string& handler : handlers)
        declared << "    void " << handler << "(TObject* Sender); \\\n";
    declared << "    TNotifyEvent MethodAddress(std::string_view name) override; \\\n"
             << "\\\n"
             << "private: \\\n"
             << "    void BindParts()\n";
    writeFile(header, declared.str());

    std::ostringstream defined;
    defined << made << "#include \"" << classHeader << "\"\n\n"
            << "void " << spec.className << "::BindParts()\n{\n";
    for (const ControlSpec& control : spec.controls)
        defined << "    Bind(" << control.name << ", \"" << control.name << "\");\n";
    defined << "}\n\nTNotifyEvent " << spec.className << "::MethodAddress(std::string_view name)\n{\n";
    for (const std::string& handler : handlers)
        defined << "    if (name == \"" << handler << "\")\n"
                << "        return [this](TObject* sender) { " << handler << "(sender); };\n";
    defined << "    return {};\n}\n";
    writeFile(source, defined.str());
    return 0;
}

int embed(char** argv, bool byName)
{
    const std::string path = argv[1];
    const std::string pictureDir = argv[4];
    const std::string text = readFile(path);
    FormObject root = parseFormText(text, path);
    std::vector<std::string> read{path};
    forEachPicture(root, path, [&](FormProperty& property, const std::string& className, const std::string& name) {
        const std::string file = pictureDir + "/" + name;
        const std::string data = readFile(file);
        read.push_back(file);
        if (!byName)
            property.value = FormValue(
                makePictureRecord(className, {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}));
    });
    // The program's reader reads the tree with the pictures' records in it, as
    // it would read them from the description's text, checking every class and
    // property; the program names the description by its file name alone.
    FormSpec spec = readFormSpec(root, path);
    spec.source = fileName(path);
    writeFile(argv[2], formSpecSource(spec, argv[3], path));
    std::ofstream deps(argv[5], std::ios::binary);
    deps << depfilePath(argv[2]) << ":";
    for (const std::string& file : read)
        deps << " " << depfilePath(file);
    deps << "\n";
    if (!deps)
        throw std::runtime_error(std::string("cannot write ") + argv[5]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool json = argc == 3 && std::string(argv[1]) == "--json";
    const bool declaring = argc == 6 && std::string(argv[1]) == "--class";
    const bool byName = argc == 7 && std::string(argv[6]) == "--pictures-by-name";
    if (!json && !declaring && argc != 6 && !byName) {
        std::fprintf(stderr, "usage: embed_form DESCRIPTION OUTPUT FUNCTION PICTURE_DIR DEPFILE [--pictures-by-name]\n"
                             "       embed_form --json DESCRIPTION\n"
                             "       embed_form --class DESCRIPTION HEADER SOURCE CLASS_HEADER\n");
        return 2;
    }
    try {
        if (declaring)
            return declareClass(argv[2], argv[3], argv[4], argv[5]);
        return json ? describe(argv[2]) : embed(argv, byName);
    } catch (const FormError& e) {
        std::fprintf(stderr, "%s\n", e.what()); // names the file and the line
    } catch (const std::exception& e) {
        std::fprintf(stderr, "embed_form: %s: %s\n", argv[json || declaring ? 2 : 1], e.what());
    }
    return 1;
}
