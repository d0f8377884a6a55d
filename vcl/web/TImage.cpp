#include "TImage.h"

#include "Shell.h"

#include <stdexcept>
#include <string>

namespace {

// Shows the page's picture of that name in the image, or fails naming the property.
void showByName(const dom::Element& image, const FormReference& name, const ControlSpec& spec, const FormSpec& form,
                std::string_view property)
{
    if (!shell::showPicture(image, name.className, name.name))
        throw spec.propertyError(
            form.source, property,
            std::runtime_error("the page carries no " + name.className + " picture named '" + name.name + "'"));
}

} // namespace

// The page carries its pictures once, beside the program, as images it decodes
// while the program loads: the description names them, @TGIFImage('left.gif'),
// and the picture's drawing, @TSVGImage('left.svg').
//
// A stretched pane holds three things, and the page's style sheet shows one:
// where one CSS pixel is one screen pixel, a canvas with each pane pixel the
// picture pixel that the integer mapping picks (a browser stretching an image
// samples pixel centres, which lands on the neighbouring picture pixel at one
// pane pixel in seven); elsewhere the drawing, which the browser draws at the
// screen's resolution, or without one, the picture stretched smoothly.
TImage::TImage(const ControlSpec& spec, const FormSpec& form, const WebParent& parent)
    : TWebControl("div", "vcl-image", spec, parent)
{
    const ImageSpec& image = std::get<ImageSpec>(spec.kind);
    for (const auto& [data, property] :
         {std::pair{&image.pictureData, "Picture.Data"}, std::pair{&image.drawingData, "Drawing.Data"}})
        if (!data->empty())
            throw spec.propertyError(form.source, property,
                                     std::runtime_error("a page carries its pictures beside the program: the "
                                                        "description names them, @TGIFImage('file.gif'), instead "
                                                        "of holding them"));
    if (!image.pictureByName)
        return;
    const std::string fill = image.stretch ? " vcl-stretch" : "";
    // The canvas comes first: once painted, it hides what follows it.
    const dom::Element exact = image.stretch
                                   ? dom::create("canvas", element_, "vcl-exact", "", "",
                                                 dom::attributes({"width", std::to_string(spec.width), "height",
                                                                  std::to_string(spec.height), "aria-hidden", "true"}))
                                   : dom::Element();
    const dom::Element picture = dom::create("img", element_, ("vcl-picture vcl-gif" + fill).c_str(), "", "",
                                             dom::attributes({"alt", "", "draggable", "false"}));
    showByName(picture, *image.pictureByName, spec, form, "Picture.Data");
    if (image.stretch)
        shell::mapExactly(exact, picture);
    if (image.drawingByName) {
        const dom::Element drawing = dom::create("img", element_, ("vcl-picture vcl-drawing" + fill).c_str(), "", "",
                                                 dom::attributes({"alt", "", "draggable", "false"}));
        showByName(drawing, *image.drawingByName, spec, form, "Drawing.Data");
        element_.addClass("vcl-drawn");
    }
}
