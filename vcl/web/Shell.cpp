/*
 * Wraps the shell's page functions: each passes element handles and passes text as an address with
 * a byte length, and turns the page's int answers into bool.
 */
#include "Shell.h"

extern "C" {
int vclPictureByName(int image, const char* className, std::size_t classLength, const char* name,
                     std::size_t nameLength);
void vclMapExactly(int canvas, int picture);
void vclFit(int form, int width, int height);
void vclShown(int form);
void vclEnded(const char* title, std::size_t length);
void vclFailed(const char* message, std::size_t length);
void vclConsoleError(const char* text, std::size_t length);
}

namespace shell {

bool showPicture(const dom::Element& image, std::string_view className, std::string_view name)
{
    // A nonzero answer means the page carried a picture of that class and name and has shown it in
    // the image.
    return vclPictureByName(image.handle(), className.data(), className.size(), name.data(), name.size()) != 0;
}

void mapExactly(const dom::Element& canvas, const dom::Element& picture)
{
    vclMapExactly(canvas.handle(), picture.handle());
}

void fit(const dom::Element& form, int width, int height)
{
    vclFit(form.handle(), width, height);
}

void shown(const dom::Element& form)
{
    vclShown(form.handle());
}

void ended(std::string_view title)
{
    vclEnded(title.data(), title.size());
}

void failed(std::string_view message)
{
    // The message goes to the browser's console first, then the page is told to show it.
    vclConsoleError(message.data(), message.size());
    vclFailed(message.data(), message.size());
}

} // namespace shell
