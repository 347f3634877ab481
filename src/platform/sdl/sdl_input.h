#pragma once
// Device input from SDL events: fingers and the left mouse button become touches, keys
// become the named buttons of the input settings, the back key and the fullscreen toggle.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/state.h"
#include "platform/sdl/input_settings.h"
#include "platform/sdl/touch_tracker.h"

union SDL_Event;

namespace eng {

class SdlWindow;

class SdlInput : public InputSource {
 public:
  // The mouse's touch; fingers are numbered from 0 and never reach it.
  static constexpr int kMouseFingerId = 1000;

  // Throws DataError for a key name that SDL does not know.
  SdlInput(SdlWindow& window, const InputSettings& settings);
  void poll(InputFrame& frame, double unscaledTime) override;

 private:
  enum class Action { Button, Back, Fullscreen };
  struct Binding {
    std::int32_t key;
    Action action;
    int button;  // index into names_ for Action::Button
  };

  void handle(const SDL_Event& e, InputFrame& frame);
  void key(std::int32_t key, bool down, bool altHeld, InputFrame& frame);
  void releaseAll(InputFrame& frame);
  Vec2 fingerPixels(float nx, float ny) const;
  Vec2 mousePixels(int x, int y) const;

  SdlWindow& window_;
  glm::ivec2 pixels_{1, 1}, points_{1, 1};
  std::vector<std::string> names_;
  std::vector<int> heldCount_;
  std::vector<Binding> bindings_;
  std::vector<std::int32_t> keysHeld_;
  TouchTracker touches_;
  Vec2 mouse_{0, 0};
  bool mouseHeld_[3] = {false, false, false};
  bool quit_ = false;
};

}  // namespace eng
