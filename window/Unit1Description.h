#pragma once

#include <string_view>

// The text of Unit1.dfm with its pictures, compiled into the program.
std::string_view Unit1Description();
