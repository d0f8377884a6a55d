#pragma once

#include <string_view>

class TForm;

// Builds form from a window description: the root object must be of the form's
// own class; each child object becomes a part of the form, named as described.
// Every class, property, value and handler must be known: anything else throws
// FormError naming the source, the line and the item, before the form is shown.
void readForm(TForm& form, std::string_view description, std::string_view sourceName);
