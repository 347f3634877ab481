// The free-function views of the facilities, over the running engine.
#include <stdexcept>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "platform/core/application.h"
#include "platform/core/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/core/game_time.h"
#include "platform/core/objects.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/store.h"
#include "platform/core/random.h"
#include "platform/scene/scene_manager.h"

namespace eng {

namespace Time {
// Each call looks the engine up afresh through Engine::current(), which throws std::logic_error
// when none is running, so these can't be used from static initialisers or after the engine is
// gone.
float time() { return Engine::current().time(); }
float deltaTime() { return Engine::current().deltaTime(); }
float timeSinceLevelLoad() { return Engine::current().timeSinceLevelLoad(); }
float unscaledTime() { return Engine::current().unscaledTime(); }
float timeScale() { return Engine::current().timeScale(); }
// A negative scale is stored as 0, so timeScale() may not return what was set here.
void setTimeScale(float s) { Engine::current().setTimeScale(s); }
int frameCount() { return Engine::current().frameCount(); }
}  // namespace Time

namespace Input {
namespace {
// A reference to the engine's own input frame, not a copy: copy out whatever must outlast the
// current frame.
const InputFrame& in() { return Engine::current().input(); }
bool contains(const std::vector<std::string>& v, std::string_view n) {
  for (const auto& s : v)
    if (s == n) return true;
  return false;
}
// Checked before the button arrays are indexed: 0, 1 and 2 pass, while -1 or 3 makes the queries
// below answer false.
bool validButton(int b) { return b >= 0 && b < 3; }
}  // namespace
int touchCount() { return int(in().touches.size()); }
// The touch clock, not game time: after a stall of 0.5 s the game steps at most 0.1 s, but this
// clock takes the whole 0.5 s, so finger speeds should be measured with it.
double time() { return Engine::current().touchTime(); }
const Touch& getTouch(int i) {
  const auto& t = in().touches;
  // Tested while still signed, since a negative index cast to size_t would become a huge one. With
  // no touches, even index 0 throws.
  if (i < 0 || i >= int(t.size())) throw std::out_of_range("touch index out of range");
  return t[size_t(i)];
}
Vec2 mousePosition() { return in().mousePosition; }
bool getMouseButtonDown(int b) { return validButton(b) && in().mouseDown[b]; }
bool getMouseButtonUp(int b) { return validButton(b) && in().mouseUp[b]; }
bool getButtonDown(std::string_view n) { return contains(in().buttonsDown, n); }
bool getButtonUp(std::string_view n) { return contains(in().buttonsUp, n); }
bool backKeyDown() { return in().backDown; }
}  // namespace Input

namespace SceneManager {
// The change waits for the end of the frame, so the caller's remaining code still runs in the old
// scene.
void loadScene(std::string_view name) { Engine::current().loadScene(name); }
void loadScene(int index) { Engine::current().loadScene(index); }
const std::string& activeSceneName() { return Engine::current().sceneName(); }
int activeSceneIndex() { return Engine::current().sceneIndex(); }
}  // namespace SceneManager

namespace Debug {
void log(std::string_view line) { Engine::current().log(line); }
// Unlike throwing, this lets the calling hook carry on after the error is reported.
void reportError(const std::string& what) { Engine::current().reportError(what); }
}  // namespace Debug

namespace Objects {
ObjRef instantiate(const Template& t, Vec3 position, Quat rotation) {
  return Engine::current().instantiate(t, position, rotation);
}
void destroy(GameObject& o) { Engine::current().destroy(o); }
void keepOnLoad(GameObject& o) { Engine::current().keepOnLoad(o); }
}  // namespace Objects

namespace Random {
// The upper bound is excluded: range(0, 3) gives 0, 1 or 2. An empty or reversed range returns lo
// without drawing a number, so the engine's random sequence doesn't advance; the early return also
// keeps the distribution's bounds in order.
int range(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(Engine::current().random());
}
// Draws from the same seeded generator as range(), so an added or removed call shifts the results
// of later ones.
float value() { return std::uniform_real_distribution<float>(0.f, 1.f)(Engine::current().random()); }
}  // namespace Random

namespace Prefs {
std::string getString(std::string_view k) { return Engine::current().prefs().getString(k); }
int getInt(std::string_view k) { return Engine::current().prefs().getInt(k); }
void setString(std::string_view k, std::string_view v) { Engine::current().prefs().setString(k, v); }
void setInt(std::string_view k, int v) { Engine::current().prefs().setInt(k, v); }
void raiseInt(std::string_view k, int v) { Engine::current().prefs().raiseInt(k, v); }
void addBits(std::string_view k, int bits) { Engine::current().prefs().addBits(k, bits); }
std::uint64_t writes() { return Engine::current().prefs().writes(); }
}  // namespace Prefs

// Decided at compile time and needs no engine: EngineConfig calls it for its default platform
// before an engine exists.
Platform currentPlatform() {
#if defined(__ANDROID__)
  return Platform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE  // defined as 0 on macOS, so test its value
  return Platform::IPhone;
#else
  return Platform::Desktop;
#endif
}

const char* platformName(Platform p) {
  switch (p) {
    case Platform::Android: return "android";
    case Platform::IPhone: return "ios";
    // Desktop shares the final return with values outside the enum, so the result is never null.
    case Platform::Desktop: break;
  }
  return "desktop";
}

// Matches against platformName(), so both directions use one spelling: "ios" gives IPhone, "iOS"
// fails. On failure out is left as it was. A new platform must be added to this list too.
bool parsePlatform(std::string_view s, Platform& out) {
  for (Platform p : {Platform::Android, Platform::IPhone, Platform::Desktop})
    if (s == platformName(p)) {
      out = p;
      return true;
    }
  return false;
}

namespace Application {
// The configured platform, which can differ from currentPlatform() when the program overrides it.
Platform platform() { return Engine::current().config().platform; }
bool isEditor() { return Engine::current().config().authoring; }
// Only sets a flag, so the caller continues past this call.
void quit() { Engine::current().requestQuit(); }
}  // namespace Application

namespace Screen {
int width() { return Engine::current().screenWidth(); }
int height() { return Engine::current().screenHeight(); }
}  // namespace Screen

}  // namespace eng
