#pragma once
// The host's hold on the game (the browser's portrait card, a hidden page) as the window
// loop applies it: a held frame passes no game time and its input is dropped, so the game
// stands still as under a covering ad; touches and keys that were down when the hold began
// are let go, as when the window loses focus. Window events (a new size) still come through.
namespace app {

class HostHold {
 public:
  // The frame time to give the engine: `dt`, or 0 while the host holds the game.
  float frameTime(float dt);

 private:
  bool held_ = false;
};

}  // namespace app
