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

}  // namespace app
