#pragma once

#include "FormModel.h"

// Unit1.dfm with its pictures, as the toolkit's reader reads it, compiled into
// the program.
FormSpec Unit1Description();
