// The key bindings file: parsed, and every key it names looked up as the window's input
// does; a bad one must end in a DataError naming the file and the entry.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/core/errors.h"
#include "platform/sdl/input_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto s = eng::InputSettings::parse(std::string(reinterpret_cast<const char*>(data), size), "input.json");
    for (const auto& b : s.buttons)
      for (const auto& k : b.keys) (void)SDL_GetKeyFromName(k.c_str());
    for (const auto* list : {&s.back, &s.fullscreen})
      for (const auto& k : *list) (void)SDL_GetKeyFromName(k.c_str());
  } catch (const eng::DataError&) {
  }
  return 0;
}
