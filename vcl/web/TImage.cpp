#include "TImage.h"

#include "PictureRecord.h"

#include <stdexcept>

using emscripten::val;

namespace {

// The type of a picture's data for the browser's decoders; null for a picture
// class the page cannot draw, or data that is not of its class.
const char* mimeType(std::string_view pictureClass, std::span<const std::uint8_t> data)
{
    const bool gif = data.size() >= 6 && std::equal(data.begin(), data.begin() + 4, "GIF8");
    return pictureClass == "TGIFImage" && gif ? "image/gif" : nullptr;
}

} // namespace

TImage::TImage(const ControlSpec& spec, const FormSpec& form, val parent)
    : TWebControl("div", "vcl-image", spec, parent)
{
    const ImageSpec& image = std::get<ImageSpec>(spec.kind);
    const char* pictureClass = image.stretch ? "vcl-picture vcl-stretch" : "vcl-picture";

    // A picture by name is one the page carries beside the program, as an
    // image it has decoded while the program was loading.
    if (image.pictureByName) {
        val picture =
            dom::create("img", element_, pictureClass, "", "", dom::attributes({"alt", "", "draggable", "false"}));
        const bool shown =
            val::module_property("vclPictureByName")(picture, image.pictureByName->className, image.pictureByName->name)
                .as<bool>();
        if (!shown)
            throw spec.propertyError(form.source, "Picture.Data",
                                     std::runtime_error("the page carries no " + image.pictureByName->className +
                                                        " picture named '" + image.pictureByName->name + "'"));
        return;
    }
    if (image.pictureData.empty())
        return;
    const PictureRecord record = readPictureRecord(image.pictureData);
    const char* type = mimeType(record.className, record.data);
    if (!type)
        throw spec.propertyError(
            form.source, "Picture.Data",
            std::runtime_error("the picture class '" + std::string(record.className) +
                               "' is not one this page can draw, or its data is not of that class"));

    // The page draws it from a data URL: the browser decodes that within the
    // page, with no round trip to register a Blob first.
    val picture =
        dom::create("img", element_, pictureClass, "", "", dom::attributes({"alt", "", "draggable", "false"}));
    val::module_property("vclPicture")(picture, std::string(type),
                                       emscripten::typed_memory_view(record.data.size(), record.data.data()));
}
