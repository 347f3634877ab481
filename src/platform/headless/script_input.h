#pragma once
// Scripted input for headless runs. One event a line, '#' starts a comment:
//   T touch ID began|moved|stationary|ended|canceled X Y
//   T button NAME down|up
//   T mouse BUTTON down|up|move X Y
//   T back
//   T quit
// T is seconds since start in real time (the frames' intervals summed; the device's clock,
// which a touch's time is read from); an event is delivered in the first frame that starts
// at or after T, in file order. A touch has one phase per frame: moves in a row make one
// Moved (its moves() in order), any other second event for it waits for the next frame;
// a held touch that no line moves is stationary.
#include <string>
#include <vector>

#include "platform/input/state.h"

namespace eng {

struct ScriptEvent {
  enum class Kind { Touch, Button, Mouse, Back, Quit } kind = Kind::Quit;
  double t = 0;
  int line = 0;
  int id = 0;  // touch id or mouse button
  TouchPhase phase = TouchPhase::Began;
  std::string name;  // button name
  bool down = false, up = false;  // button / mouse
  Vec2 pos{0, 0};
};

// Throws DataError "LINE: ..." for a malformed line.
std::vector<ScriptEvent> parseInputScript(const std::string& text);
std::vector<ScriptEvent> loadInputScript(const std::string& path);

class ScriptInput : public InputSource {
 public:
  explicit ScriptInput(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
  void poll(InputFrame& frame, double unscaledTime) override;
  bool finished() const { return next_ >= events_.size() && touches_.empty(); }
  // Events may also be added while running (autoplay drives the game this way).
  void push(const ScriptEvent& e) { events_.push_back(e); }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  std::vector<Touch> touches_;  // held touches
  std::vector<std::string> held_;
  bool mouseHeld_[3] = {false, false, false};
  Vec2 mouse_{0, 0};
};

}  // namespace eng
