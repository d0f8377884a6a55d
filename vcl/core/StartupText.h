#pragma once
// What a program built on the toolkit says when it cannot start, the same in
// every back end: one line that names the program and what is missing.

#include <string>
#include <string_view>

// Its window could not be built from its description: why, as the reader says.
std::string cannotBuildWindowText(std::string_view program, std::string_view why);

// There is no graphical desktop to show its window on.
std::string noDisplayText(std::string_view program);
