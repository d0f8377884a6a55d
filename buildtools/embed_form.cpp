// embed_form DESCRIPTION OUTPUT FUNCTION PICTURE_DIR DEPFILE [--pictures-by-name]
//
// Writes OUTPUT, a C++ source defining `std::string_view FUNCTION()` that returns
// the text of DESCRIPTION. Each @TGIFImage('name.gif') in it becomes, in hex,
// the stored picture record of PICTURE_DIR/name.gif, and each
// @TSVGImage('name.svg') the record of that drawing; with --pictures-by-name it
// stays as it is, for a program that carries its pictures beside it (the web
// page), and the picture only has to be there. DEPFILE lists the files read, so
// that the build runs this again when a picture changes.

#include "PictureRecord.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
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

std::string pictureRecordHex(const std::string& className, const std::string& data, const std::string& indent)
{
    const std::vector<std::uint8_t> record =
        makePictureRecord(className, {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});

    static const char digits[] = "0123456789ABCDEF";
    std::string hex = "{";
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (i % 32 == 0)
            hex += "\n" + indent + "  ";
        hex += digits[record[i] >> 4];
        hex += digits[record[i] & 15];
    }
    return hex + "}";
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
const std::string PictureClasses[] = {"TGIFImage", "TSVGImage"};

std::string expandPictures(const std::string& text, const std::string& pictureDir, bool byName,
                           std::vector<std::string>& read)
{
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        // The next picture named, of any class.
        std::size_t at = std::string::npos;
        std::string className;
        for (const std::string& candidate : PictureClasses) {
            const std::size_t found = text.find("@" + candidate + "('", pos);
            if (found < at) {
                at = found;
                className = candidate;
            }
        }
        if (at == std::string::npos)
            return out + text.substr(pos);
        const std::size_t nameStart = at + className.size() + 3;
        const std::size_t nameEnd = text.find("')", nameStart);
        if (nameEnd == std::string::npos)
            throw std::runtime_error("unclosed @" + className + "('...')");
        const std::string name = text.substr(nameStart, nameEnd - nameStart);
        if (name.empty() || name.find('/') != std::string::npos || name.find('\n') != std::string::npos)
            throw std::runtime_error("@" + className + " takes a file name in the picture folder, not '" + name + "'");
        const std::size_t lineStart = text.rfind('\n', at) + 1;
        const std::string indent(text.find_first_not_of(' ', lineStart) - lineStart, ' ');
        const std::string path = pictureDir + "/" + name;
        read.push_back(path);
        const std::string data = readFile(path);
        out += byName ? text.substr(pos, nameEnd + 2 - pos)
                      : text.substr(pos, at - pos) + pictureRecordHex(className, data, indent);
        pos = nameEnd + 2;
    }
}

// The text as an array of byte values: a single string literal this long is more
// than compilers promise to take.
std::string cppBytes(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += (i % 24 == 0) ? "\n    " : " ";
        out += std::to_string(static_cast<unsigned char>(text[i]));
        out += ',';
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const bool byName = argc == 7 && std::string(argv[6]) == "--pictures-by-name";
    if (argc != 6 && !byName) {
        std::fprintf(stderr,
                     "usage: embed_form DESCRIPTION OUTPUT FUNCTION PICTURE_DIR DEPFILE [--pictures-by-name]\n");
        return 2;
    }
    try {
        std::vector<std::string> read{argv[1]};
        const std::string text = expandPictures(readFile(argv[1]), argv[4], byName, read);
        std::ostringstream source;
        source << "// Made by embed_form from " << argv[1] << "; edit that file instead.\n"
               << "#include <string_view>\n\n"
               << "namespace {\nconstexpr unsigned char text[] = {" << cppBytes(text) << "\n};\n}\n\n"
               << "std::string_view " << argv[3] << "()\n{\n"
               << "    return {reinterpret_cast<const char*>(text), sizeof text};\n}\n";
        std::ofstream out(argv[2], std::ios::binary);
        out << source.str();
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        std::ofstream deps(argv[5], std::ios::binary);
        deps << depfilePath(argv[2]) << ":";
        for (const std::string& path : read)
            deps << " " << depfilePath(path);
        deps << "\n";
        if (!deps)
            throw std::runtime_error(std::string("cannot write ") + argv[5]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "embed_form: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
