#pragma once
// Which keys drive the named input buttons, the back key and the fullscreen toggle.
// Read from assets/input.json; key names are SDL's (as SDL_GetKeyName prints them).
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct InputSettings {
  struct Button {
    std::string name;
    std::vector<std::string> keys;
  };
  std::vector<Button> buttons;
  std::vector<std::string> back{"Escape", "AC Back"};
  std::vector<std::string> fullscreen{"F11"};

  // Both throw DataError naming `origin` and the offending entry.
  static InputSettings parse(const std::string& json, const std::string& origin);
  static InputSettings load(const std::string& path);
  // assets/input.json in the source tree.
  static std::string defaultPath();
};

}  // namespace eng
