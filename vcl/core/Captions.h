#pragma once
// Captions of labels and buttons as every back end shows them.

#include "System.h"

#include <string_view>

// The caption with each line break as one LF: CR LF, as descriptions write it,
// and a lone CR or a lone LF each end a line.
String captionLines(std::string_view caption);
