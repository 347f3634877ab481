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
// The same as JSON text. `withPlayHelp` adds what a test playing through real touches from
// outside needs: "nextShot", the shooter up now and how a finger makes the throw that
// scores from its spot (null off the court), and "adCover", whether an ad suspends the
// game and its close button's box (pixels, origin top-left) once it shows.
std::string stateJson(eng::Engine& engine, bool withPlayHelp = false);

}  // namespace app
