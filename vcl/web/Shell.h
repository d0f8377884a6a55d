#pragma once
// The page's shell around the program (shell.js, and its pictures, pictures.js):
// what the program tells it and asks of it, through page/dom.js.

#include "Dom.h"

#include <string_view>

namespace shell {

// Shows the page's picture of that name in an image, if the page carries one
// of the given class; false if not.
bool showPicture(const dom::Element& image, std::string_view className, std::string_view name);

// Paints a canvas with each pixel the picture pixel that the integer mapping picks.
void mapExactly(const dom::Element& canvas, const dom::Element& picture);

// Scales the window down where the viewport is smaller than its size.
void fit(const dom::Element& form, int width, int height);

// The program's window is shown: the page marks its first frame with every picture in it.
void shown(const dom::Element& form);

// The program has ended: the page says so, under its title.
void ended(std::string_view title);

// The program cannot start: the page shows why, and the console too.
void failed(std::string_view message);

} // namespace shell
