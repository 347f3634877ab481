#pragma once
// Plays a real court scene in-process: a headless engine with scripted input, its own
// temp folder for prefs, log and record, and lookups of the game's components by type.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/game.h"
#include "app/house_ads_gate.h"
#include "match/score.h"
#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"

namespace court {

// 1/64 s: binary-exact, so frame times and thresholds compare exactly.
constexpr float kDt = 1.f / 64.f;

inline std::string makeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "court.XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
  return pattern;
}

inline std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

struct Options {
  float dt = kDt;
  unsigned seed = 3;
  int width = 1280, height = 800;
  eng::Platform platform = eng::Platform::Desktop;
  bool authoring = false;
  std::string prefsPath;  // empty: a fresh store in the run's folder
  // Long enough that no test ends a timed match by accident; -1 keeps the scene's value.
  int totalTime = 3600;
  bool adFill = true;             // false: the house ads never fill (offline)
  std::string buildSettingsPath;  // empty: the build's own ad settings
  float density = 1.f;            // screen pixels per point (a phone's 2 makes the banner 640 x 100)
};

class Court {
 public:
  explicit Court(const std::string& scene, const std::string& script = "", Options o = {})
      : dir(makeTempDir()), dt(o.dt) {
    app::registerAllComponents();
    eng::EngineConfig c;
    c.firstScene = scene;
    c.dt = o.dt;
    c.seed = o.seed;
    c.prefsPath = o.prefsPath.empty() ? dir + "/prefs.sqlite" : o.prefsPath;
    c.logPath = dir + "/log.txt";
    c.screenWidth = o.width;
    c.screenHeight = o.height;
    c.platform = o.platform;
    c.authoring = o.authoring;
    c.buildSettingsPath = o.buildSettingsPath;
    c.keepRecords = true;  // records() below reads them
    auto in = std::make_unique<eng::ScriptInput>(eng::parseInputScript(script));
    input_ = in.get();
    engine = std::make_unique<eng::Engine>(c, std::move(in), std::make_unique<eng::NullAudio>());
    eng::HouseAdsConfig ads;
    ads.fill = o.adFill;
    ads.density = o.density;
    app::installHouseAds(*engine, ads);
    engine->start();
    // Components exist now but have not started: a field set here is what start() sees.
    if (o.totalTime >= 0)
      for (Score* sc : all<Score>()) sc->totalTime = o.totalTime;
  }
  ~Court() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Court(const Court&) = delete;
  Court& operator=(const Court&) = delete;

  eng::Engine& e() { return *engine; }
  void run(int frames) { engine->run(frames); }
  // Runs whole frames until `seconds` of unscaled time have been started.
  void runUntil(double seconds) {
    while (double(engine->unscaledTime()) < seconds - 1e-9) engine->frame();
  }
  int frameCount() const { return engine->frameCount(); }
  // Loads the scene and runs frames until it is the one shown; true once it is. A renderer's
  // warm-up, drawn on another thread, can hold the load back: no bound on the frames, but a
  // ceiling against a hang.
  bool loadAndWait(const std::string& scene) {
    engine->loadScene(scene);
    const auto ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (engine->sceneName() != scene && std::chrono::steady_clock::now() < ceiling) {
      engine->frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return engine->sceneName() == scene;
  }

  // Adds script lines ("T touch 1 began X Y", ...) while running; T in unscaled seconds.
  void script(const std::string& lines) {
    for (const auto& ev : eng::parseInputScript(lines)) input_->push(ev);
  }

  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> out;
    for (const auto& o : engine->objects())
      if (!o->destroyed())
        for (const auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  // The scene's one component of type T.
  template <class T>
  T& the() const {
    auto v = all<T>();
    if (v.size() != 1) throw std::logic_error("expected one component of the type, found " + std::to_string(v.size()));
    return *v.front();
  }
  eng::GameObject* named(std::string_view name) const {
    for (const auto& o : engine->objects())
      if (!o->destroyed() && o->name() == name) return o.get();
    return nullptr;
  }

  std::vector<std::string> log() const { return readLines(dir + "/log.txt"); }
  int logCount(std::string_view containing) const {
    auto l = log();
    return int(std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.find(containing) != std::string::npos; }));
  }
  // Facility requests ("audio \"Floor\" oneshot thud volume 0.50") whose text contains all parts.
  std::vector<std::string> records(std::initializer_list<std::string_view> parts) const {
    std::vector<std::string> out;
    for (const auto& r : engine->records())
      if (std::all_of(parts.begin(), parts.end(), [&](std::string_view p) { return r.find(p) != std::string::npos; }))
        out.push_back(r);
    return out;
  }
  // The frame number that a record line starts with.
  static int frameOf(const std::string& record) { return std::atoi(record.c_str()); }

  std::string dir;
  float dt;
  std::unique_ptr<eng::Engine> engine;

 private:
  eng::ScriptInput* input_ = nullptr;
};

// One "T touch ID PHASE X Y" script line.
inline std::string touchLine(double t, int id, const char* phase, eng::Vec2 p) {
  std::ostringstream s;
  s.precision(9);
  s << t << " touch " << id << " " << phase << " " << p.x << " " << p.y << "\n";
  return s.str();
}

}  // namespace court
