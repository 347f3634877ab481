#pragma once
// One in-process game for the screen tests: real scenes and assets, scripted touches,
// a scratch preferences store; ad requests are counted from the ad service's record.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "platform/gui/gui.h"
#include "platform/headless/script_input.h"

namespace uitest {

constexpr float kDt = 1.f / 64.f;  // binary-exact, so frame k starts at exactly k / 64 s

struct Screen {
  int width = 1280, height = 800;
  // A point of the 1280 x 800 virtual canvas in screen pixels, origin at the bottom-left
  // as touches report it.
  eng::Vec2 touchAt(eng::Vec2 virtualPoint) const;
  // A virtual rectangle as the GUI maps it to the screen (origin top-left).
  eng::Rect toScreen(eng::Rect r) const;
};

class Game {
 public:
  struct Options {
    std::string scene;  // empty: the first scene of the list
    Screen screen;
    bool adsController = true;  // false: every scene loses its "AdsController" object
    std::vector<std::pair<std::string, std::string>> prefs;  // stored before the first scene
    std::vector<std::pair<std::string, int>> intPrefs;
    bool autoplay = false;  // the game's own autoplayer drives the touches
  };
  explicit Game(Options o);
  ~Game();

  eng::Engine& engine() { return *engine_; }
  void run(int frames) { engine_->run(frames); }
  // Runs frames until `done` holds (checked after each frame), at most `limit`; true if it did.
  template <class F>
  bool runUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      engine_->frame();
      if (done()) return true;
    }
    return false;
  }
  // A tap on a point of the virtual canvas: down in the next frame, up in the one after.
  // Runs both frames.
  void tap(eng::Vec2 virtualPoint);
  // Only the down (the press is then completed by release()).
  void press(eng::Vec2 virtualPoint);
  void release();
  // The device's back key, in the next frame (runs it).
  void backKey();

  // The loaded scene's one component of type T; throws if there is none or several.
  template <class T>
  T& the() const {
    T* found = nullptr;
    int n = 0;
    for (const auto& o : engine_->objects())
      if (!o->destroyed())
        for (const auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) found = t, ++n;
    if (n != 1) throw std::logic_error("expected one component of the type, found " + std::to_string(n));
    return *found;
  }

  const eng::gui::DrawList& drawList() { return engine_->gui().drawList(); }
  // The debug log so far, a line each.
  std::vector<std::string> log() const;
  int logCount(const std::string& line) const;
  // showAdmobInter requests that reached the ad controller since the game started.
  static int adRequests();

 private:
  void pushTouch(eng::TouchPhase phase, eng::Vec2 virtualPoint);
  Options options_;
  std::string dir_;
  eng::ScriptInput* input_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  eng::Vec2 held_{0, 0};
};

}  // namespace uitest
