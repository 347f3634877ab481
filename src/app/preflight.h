#pragma once
// What the game checks before it starts, so that a run that cannot work stops at once with
// one line saying what is wrong and what to do.
#include <string>

#include "app/options.h"

namespace app {

// Empty when the run can start; else the line to print (without the program's name).
std::string preflight(const Options& o);

// The scene names of the scene list, comma-separated, or why they cannot be read.
std::string sceneNames();

}  // namespace app
