#pragma once
// The debug log: text lines for developers, never shown to the player.
#include <string>
#include <string_view>

namespace eng::Debug {
void log(std::string_view line);
// An error as a failing hook reports it, while the hook goes on: for optional services
// whose absence must not stop the game.
void reportError(const std::string& what);
}  // namespace eng::Debug
