#pragma once
// The debug log: text lines for developers, never shown to the player.
#include <string_view>

namespace eng::Debug {
void log(std::string_view line);
}  // namespace eng::Debug
