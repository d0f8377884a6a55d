#pragma once
// A read and checked description as C++ source: a function that returns the
// very FormSpec the reader made, so that the program starts with its window's
// description ready, parsing no text and no hex.

#include "FormModel.h"

#include <string>
#include <string_view>

// The source of `FormSpec function()`, whose result equals spec. `madeFrom`
// names the description in the source's opening comment. Every member is given
// by name, so that a compiler warning of a member left out
// (-Wmissing-field-initializers) shows where this falls behind the model.
std::string formSpecSource(const FormSpec& spec, std::string_view function, std::string_view madeFrom);
