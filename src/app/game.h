#pragma once
#include <string>

#include "app/options.h"

namespace eng {
class Engine;
}

namespace app {

// Every component type the scenes may name, registered once.
void registerAllComponents();

// Runs the game as the command line says; returns the process exit code.
int runGame(const Options& options);

// The end-of-run summary: scene, frame, time, errors, stored preferences and every
// class-level value under "Type.field".
void writeState(eng::Engine& engine, const std::string& path);
// The same as JSON text; `withNextShot` adds "nextShot": the shooter up now and how a
// finger makes the throw that scores from its spot (null off the court).
std::string stateJson(eng::Engine& engine, bool withNextShot = false);

}  // namespace app
