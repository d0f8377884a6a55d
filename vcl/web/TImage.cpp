#include "TImage.h"

#include <stdexcept>

using emscripten::val;

// The page carries its pictures once, beside the program, as images it decodes
// while the program loads: the description names them, @TGIFImage('left.gif').
TImage::TImage(const ControlSpec& spec, const FormSpec& form, val parent)
    : TWebControl("div", "vcl-image", spec, parent)
{
    const ImageSpec& image = std::get<ImageSpec>(spec.kind);
    if (!image.pictureData.empty())
        throw spec.propertyError(form.source, "Picture.Data",
                                 std::runtime_error("a page carries its pictures beside the program: the description "
                                                    "names them, @TGIFImage('file.gif'), instead of holding them"));
    if (!image.pictureByName)
        return;
    val picture = dom::create("img", element_, image.stretch ? "vcl-picture vcl-stretch" : "vcl-picture", "", "",
                              dom::attributes({"alt", "", "draggable", "false"}));
    const FormReference& name = *image.pictureByName;
    if (!val::module_property("vclPictureByName")(picture, name.className, name.name).as<bool>())
        throw spec.propertyError(
            form.source, "Picture.Data",
            std::runtime_error("the page carries no " + name.className + " picture named '" + name.name + "'"));
}
