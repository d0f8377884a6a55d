#include "TImage.h"

#include "PictureRecord.h"

#include <stdexcept>

using emscripten::val;

namespace {

// The picture classes a record may name, with the type of their data.
const char* mimeType(std::string_view pictureClass, std::span<const std::uint8_t> data)
{
    if (pictureClass != "TGIFImage")
        throw std::runtime_error("the picture class '" + std::string(pictureClass) + "' is not known");
    if (data.size() < 6 || !std::equal(data.begin(), data.begin() + 4, "GIF8"))
        throw std::runtime_error("the picture data is not a GIF stream");
    return "image/gif";
}

} // namespace

TImage::TImage(const ControlSpec& spec, val parent) : TWebControl("div", "vcl-image", spec, parent)
{
    const ImageSpec& image = std::get<ImageSpec>(spec.kind);
    if (image.pictureData.empty())
        return;
    const PictureRecord record = readPictureRecord(image.pictureData);
    const char* type = mimeType(record.className, record.data);

    // The record's bytes, copied out of the program's memory into a Blob the
    // page's image decoder reads.
    val bytes = val::global("Uint8Array").new_(emscripten::typed_memory_view(record.data.size(), record.data.data()));
    val parts = val::array();
    parts.call<void>("push", bytes.call<val>("slice"));
    val options = val::object();
    options.set("type", std::string(type));
    url_ = val::global("URL").call<std::string>("createObjectURL", val::global("Blob").new_(parts, options));

    val picture = dom::create("img", element_, image.stretch ? "vcl-picture vcl-stretch" : "vcl-picture");
    picture.set("alt", std::string());
    picture.set("draggable", false);
    picture.set("src", url_);
}

TImage::~TImage()
{
    if (!url_.empty())
        val::global("URL").call<void>("revokeObjectURL", url_);
}
