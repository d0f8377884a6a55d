#pragma once
// The main window as the description the program carries gives it, read by the
// program's own reader: tests compare the real window with this and keep no
// copies of its places.

#include "FormModel.h"
#include "Unit1Description.h"

#include <stdexcept>
#include <string>
#include <string_view>

inline const FormSpec& describedWindow()
{
    static const FormSpec spec = Unit1Description();
    return spec;
}

inline const ControlSpec& describedPart(std::string_view name)
{
    for (const ControlSpec& control : describedWindow().controls)
        if (control.name == name)
            return control;
    throw std::runtime_error("the window's description has no part " + std::string(name));
}
