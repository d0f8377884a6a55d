// layout_table DESCRIPTION OUTPUT PICTURE_DIR
//
// Writes OUTPUT, the main window as its description builds it, read with the
// toolkit's own reader, in JSON: the window's caption and outer bounds; each
// part's name, class, place, size, tab order, accessible name and text, and for
// a picture pane the file of PICTURE_DIR it names and that picture's size; the
// tab order; and the answer key. Scripts that drive the real window (the
// end-to-end tests, the screenshot) take places from this table, so that none
// keeps a copy.

#include "AnswerKey.h"
#include "FormModel.h"
#include "JsonString.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string boolean(bool value)
{
    return value ? "true" : "false";
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A pane's picture: the file it names and the GIF's logical screen size.
std::string pictureJson(const ImageSpec& image, const fs::path& pictureDir)
{
    if (!image.pictureByName)
        return "null";
    const std::string gif = readFile(pictureDir / image.pictureByName->name);
    if (image.pictureByName->className != "TGIFImage" || gif.size() < 10 || gif.compare(0, 4, "GIF8") != 0)
        throw std::runtime_error(image.pictureByName->name + " is not a GIF stream");
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(gif[at]); };
    const auto word = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
    return "{\"file\": " + jsonString(image.pictureByName->name) + ", \"width\": " + std::to_string(word(6)) +
           ", \"height\": " + std::to_string(word(8)) + "}";
}

std::string controlJson(const ControlSpec& control, const fs::path& pictureDir)
{
    std::ostringstream out;
    out << "{\"name\": " << jsonString(control.name) << ", \"class\": " << jsonString(control.className)
        << ", \"left\": " << control.left << ", \"top\": " << control.top << ", \"width\": " << control.width
        << ", \"height\": " << control.height << ", \"visible\": " << boolean(control.visible)
        << ", \"tabOrder\": " << (control.tabOrder ? std::to_string(*control.tabOrder) : "null")
        << ", \"accessibleName\": " << jsonString(control.accessibleName)
        << ", \"accessibleDescription\": " << jsonString(control.accessibleDescription);
    if (const auto* label = std::get_if<LabelSpec>(&control.kind))
        out << ", \"caption\": " << jsonString(label->caption) << ", \"autoSize\": " << boolean(label->autoSize)
            << ", \"accessibleLiveFormat\": " << jsonString(label->accessibleLiveFormat);
    if (const auto* edit = std::get_if<EditSpec>(&control.kind))
        out << ", \"text\": " << jsonString(edit->text) << ", \"autoSize\": " << boolean(edit->autoSize);
    if (const auto* button = std::get_if<ButtonSpec>(&control.kind))
        out << ", \"caption\": " << jsonString(button->caption);
    if (const auto* image = std::get_if<ImageSpec>(&control.kind))
        out << ", \"picture\": " << pictureJson(*image, pictureDir);
    out << "}";
    return out.str();
}

std::string layoutJson(const FormSpec& form, const fs::path& pictureDir)
{
    std::ostringstream out;
    out << "{\n  \"source\": " << jsonString(form.source) << ",\n  \"form\": {\"name\": " << jsonString(form.name)
        << ", \"class\": " << jsonString(form.className) << ", \"caption\": " << jsonString(form.caption)
        << ", \"left\": " << form.left << ", \"top\": " << form.top << ", \"width\": " << form.width
        << ", \"height\": " << form.height << "},\n  \"controls\": [";
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        out << (i ? ",\n" : "\n") << "    " << controlJson(form.controls[i], pictureDir);
    out << "\n  ],\n  \"tabOrder\": [";
    for (std::size_t i = 0; i < form.tabOrder.size(); ++i)
        out << (i ? ", " : "") << jsonString(form.controls[form.tabOrder[i]].name);
    const std::vector<std::size_t> reading = readingOrder(form);
    out << "],\n  \"readingOrder\": [";
    for (std::size_t i = 0; i < reading.size(); ++i)
        out << (i ? ", " : "") << jsonString(form.controls[reading[i]].name);
    out << "],\n  \"answerKey\": [";
    for (std::size_t i = 0; i < frondivia::AnswerKey.size(); ++i) {
        const frondivia::AnswerRow& row = frondivia::AnswerKey[i];
        out << (i ? ",\n" : "\n") << "    {\"box\": " << jsonString(row.box)
            << ", \"word\": " << jsonString(row.expectedWord) << "}";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: layout_table DESCRIPTION OUTPUT PICTURE_DIR\n");
        return 2;
    }
    try {
        const std::string json = layoutJson(readFormSpec(readFile(argv[1]), argv[1]), argv[3]);
        std::ofstream out(argv[2], std::ios::binary);
        out << json;
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "layout_table: %s\n", e.what());
        return 1;
    }
    return 0;
}
