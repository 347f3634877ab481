#include "app/screen_taps.h"

#include "app/house_ads_gate.h"

#include <optional>

#include "match/score.h"
#include "platform/ads/house_ads.h"
#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "ui/main_menu.h"

namespace app {

namespace {

template <class T>
T* findActive(const eng::Engine& e) {
  for (const auto& o : e.objects())
    if (!o->destroyed() && o->activeInHierarchy())
      if (T* c = o->getComponent<T>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

// Points of the buttons on the 1280 x 800 canvas. Play's is near its top: on a small
// screen the house banner covers its foot, and a tap on the banner is the banner's.
constexpr eng::Vec2 kMenuPlay{640, 585};
constexpr eng::Vec2 kGameOverRestart{835, 535};

// The virtual point the screen on show wants pressed, if any.
std::optional<eng::Vec2> target(const eng::Engine& e) {
  if (const MainMenu* m = findActive<MainMenu>(e)) {
    if (m->showHelp || m->showSettings) return std::nullopt;
    return kMenuPlay;
  }
  if (findActive<Score>(e) && Score::isGameOver) return kGameOverRestart;
  return std::nullopt;
}

}  // namespace

bool ScreenTaps::poll(eng::InputFrame& frame, double now) {
  if (down_) {
    frame.touches.push_back({kFinger, eng::TouchPhase::Ended, at_});
    down_ = false;
    return true;
  }
  eng::Engine* e = eng::Engine::currentOrNull();
  eng::HouseAds* ads = e ? houseAds(*e) : nullptr;
  if (ads && ads->covering()) {
    // A full-screen ad: its close button, as soon as it shows.
    waiting_ = false;
    const std::optional<eng::Rect> box = ads->closeBox(frame.screenWidth, frame.screenHeight);
    if (!box) return true;
    at_ = {box->x + box->width * 0.5f, float(frame.screenHeight) - (box->y + box->height * 0.5f)};
    frame.touches.push_back({kFinger, eng::TouchPhase::Began, at_});
    down_ = true;
    return true;
  }
  const std::optional<eng::Vec2> want = e ? target(*e) : std::nullopt;
  if (!want) {
    waiting_ = false;
    return false;
  }
  if (!waiting_) {
    waiting_ = true;
    tapAt_ = now + kDwell;
  }
  if (now + 1e-9 < tapAt_) return false;
  // Virtual canvas to screen pixels, origin at the bottom-left as touches report it.
  const float sx = float(frame.screenWidth) / 1280.f, sy = float(frame.screenHeight) / 800.f;
  at_ = {want->x * sx, float(frame.screenHeight) - want->y * sy};
  frame.touches.push_back({kFinger, eng::TouchPhase::Began, at_});
  down_ = true;
  waiting_ = false;
  return true;
}

}  // namespace app
