/*
 * Builds the two one-line startup failure messages, the program's name first, then fixed wording.
 */
#include "StartupText.h"

std::string cannotBuildWindowText(std::string_view program, std::string_view why)
{
    return std::string(program) + ": cannot build its window: " + std::string(why);
}

std::string noDisplayText(std::string_view program)
{
    return std::string(program) + ": needs a graphical desktop (X11 or Wayland) to show its window, and found none";
}
