/*
 * Builds a silent game engine on a scratch folder and feeds it touches and back keys one frame at
 * a time. Each input is stamped with the engine's current unscaled time, queued in the script
 * input and consumed by the frame run straight after. Tests then read the outcome from the log
 * file or the engine's kept records.
 */
#include "support/ui_harness.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "app/house_ads_gate.h"
#include "app/autoplay.h"
#include "app/game.h"
#include "platform/core/game_object.h"
#include "platform/headless/null_audio.h"
#include "platform/prefs/prefs.h"

namespace uitest {

namespace {

void registerTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  app::registerAllComponents();
}

// For the cases without an ad controller: every scene loses its "AdsController".
void removeAdsController(eng::Engine& e) {
  // Searches again after each destroy, so several objects of that name all go; it relies on find
  // no longer returning a destroyed one.
  for (eng::ObjRef ads = e.find("AdsController"); ads; ads = e.find("AdsController")) e.destroy(*ads);
}

std::string scratchDir() {
  static std::atomic<int> n{0};
  // The process id separates parallel test runs, the counter separates games within one process.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("bb_ui_" + std::to_string(getpid()) + "_" + std::to_string(n++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace

eng::Vec2 Screen::touchAt(eng::Vec2 p) const {
  const float sx = float(width) / 1280.f, sy = float(height) / 800.f;
  // On a 640 x 400 screen both scales are 0.5, so virtual (320, 200) becomes (160, 300): y is
  // flipped.
  return {p.x * sx, float(height) - p.y * sy};
}

eng::Rect Screen::toScreen(eng::Rect r) const {
  const float sx = float(width) / 1280.f, sy = float(height) / 800.f;
  return {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

Game::Game(Options o) : options_(std::move(o)), dir_(scratchDir()) {
  registerTestTypes();
  eng::EngineConfig cfg;
  cfg.firstScene = options_.scene;
  cfg.dt = kDt;
  cfg.prefsPath = dir_ + "/prefs.sqlite";
  cfg.logPath = dir_ + "/log.txt";
  cfg.keepRecords = true;  // adRequests() reads them
  cfg.screenWidth = options_.screen.width;
  cfg.screenHeight = options_.screen.height;
  cfg.platform = eng::Platform::Android;
  auto script = std::make_unique<eng::ScriptInput>(std::vector<eng::ScriptEvent>{});
  // Kept as a plain pointer before ownership moves on, so events can still be pushed when the
  // autoplayer wraps the input.
  input_ = script.get();
  std::unique_ptr<eng::InputSource> input = std::move(script);
  if (options_.autoplay) input = std::make_unique<app::Autoplay>(std::move(input), 3);
  engine_ = std::make_unique<eng::Engine>(cfg, std::move(input), std::make_unique<eng::NullAudio>());
  app::installHouseAds(*engine_);
  // Stored before start(), so the first scene already sees them.
  for (const auto& [key, value] : options_.prefs) eng::Prefs::setString(key, value);
  for (const auto& [key, value] : options_.intPrefs) eng::Prefs::setInt(key, value);
  engine_->start();
  if (!options_.adsController) {
    removeAdsController(*engine_);
    // The call above clears the scene just started; the observer repeats it for scenes loaded
    // later.
    engine_->setFrameObserver([](eng::Engine& e) { removeAdsController(e); });
  }
}

Game::~Game() {
  // The engine goes first, as its preferences and log live in the folder removed next.
  engine_.reset();
  std::filesystem::remove_all(dir_);
}

void Game::pushTouch(eng::TouchPhase phase, eng::Vec2 virtualPoint) {
  eng::ScriptEvent ev;
  ev.kind = eng::ScriptEvent::Kind::Touch;
  ev.t = engine_->unscaledTime();  // the next frame starts then
  ev.id = 1;
  ev.phase = phase;
  ev.pos = options_.screen.touchAt(virtualPoint);
  input_->push(ev);
}

void Game::press(eng::Vec2 p) {
  // Remembered so that release() lifts at the same point.
  held_ = p;
  pushTouch(eng::TouchPhase::Began, p);
  engine_->frame();
}

void Game::release() {
  pushTouch(eng::TouchPhase::Ended, held_);
  engine_->frame();
}

void Game::backKey() {
  eng::ScriptEvent ev;
  ev.kind = eng::ScriptEvent::Kind::Back;
  ev.t = engine_->unscaledTime();
  input_->push(ev);
  engine_->frame();
}

void Game::tap(eng::Vec2 p) {
  press(p);
  release();
}

std::vector<std::string> Game::log() const {
  std::vector<std::string> lines;
  std::ifstream in(dir_ + "/log.txt");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int Game::logCount(const std::string& line) const {
  const auto lines = log();
  return int(std::count(lines.begin(), lines.end(), line));
}

int Game::adRequests() {
  // Each request replaces the interstitial; the first one came with the interstitial object.
  int made = 0;
  for (const std::string& r : eng::Engine::current().records())
    made += r.find(" ads \"interstitial ") != std::string::npos && r.ends_with(" createInterstitial");
  // Three matching records give 2; none at all gives -1.
  return made - 1;
}

}  // namespace uitest
