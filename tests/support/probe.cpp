/*
 * Records the hooks of a test component in one log shared by the whole program, and sets up a
 * headless engine to run it in. Each TestEngine registers the components before it builds the
 * engine and empties the log, so a test reads only its own lines. It does not call start() itself.
 * Its prefs and log go to a temp folder that lives as long as it does.
 */
#include "support/probe.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/house_ads_gate.h"
#include "app/game.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"

int Probe::stat = 0;

std::vector<std::string>& probeLog() {
  static std::vector<std::string> l;
  return l;
}

// Whole lines must match, in the form note() writes: the hook, a space, then the label. A probe
// labelled "a" gives "awake a", and one without a label leaves a trailing space.
int probeCount(const std::string& line) {
  int n = 0;
  for (const auto& l : probeLog()) n += l == line;
  return n;
}

bool probeLogged(const std::string& line) { return probeCount(line) > 0; }

void Probe::awake() {
  note("awake");
  if (keep) eng::Engine::current().keepOnLoad(gameObject());
  if (destroyInAwake) eng::Engine::current().destroy(gameObject());
}

void Probe::update() {
  // Only the first update is logged, so the log stays short over many frames, while the counter
  // goes on.
  if (updates++ == 0) note("update");
  if (throwInUpdate) throw eng::MissingReferenceError("the partner is gone");
}

void Probe::onCollisionEnter(const eng::Collision& c) {
  char buf[64];
  // The speed is rounded to two decimals and sits between the other object's name and the label,
  // as in "contact Floor 3.25 a".
  std::snprintf(buf, sizeof buf, " %.2f", glm::length(c.relativeVelocity));
  note("contact " + c.otherObject->name() + buf);
}

void Probe::onTriggerEnter(eng::Collider& other) { note("trigger " + other.gameObject().name()); }

eng::Routine Probe::Wait() {
  note("wait begins");
  co_await eng::WaitForSeconds{0.5f};
  note("wait ends");
}

eng::Routine Probe::WaitFor(float seconds) {
  co_await eng::WaitForSeconds{seconds};
  note("waited");
}

eng::Routine Probe::SwitchOffThenWait() {
  co_await eng::WaitForSeconds{0.1f};
  // The routine switches off its own object, so the last note appears only if the engine still
  // resumes it after that.
  gameObject().setActive(false);
  co_await eng::WaitForSeconds{0.1f};
  note("still running");
}

void registerTestComponents() {
  app::registerAllComponents();
  // Probe is registered once per program, however many engines the tests build.
  static bool done = false;
  if (done) return;
  done = true;
  eng::TypeBuilder<Probe>("Probe")
      .field("label", &Probe::label)
      .field("keep", &Probe::keep)
      .field("destroyInAwake", &Probe::destroyInAwake)
      .field("throwInUpdate", &Probe::throwInUpdate)
      .field("partner", &Probe::partner)
      .op("Ping", &Probe::Ping)
      .op("Wait", &Probe::Wait)
      .classValue("stat", &Probe::stat);
}

std::string fixturesDir() {
  // The fixtures are found beside this source file through its compiled-in path, so the source
  // tree must be there when the tests run.
  const std::string f = __FILE__;
  return f.substr(0, f.rfind('/')) + "/fixtures";
}

std::string makeTempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "bbtest-XXXXXX").string();
  // mkdtemp writes the folder's final name over the X's, so it needs the string's own writable
  // buffer.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TestEngine::TestEngine(const std::string& firstScene, const std::string& script, const std::string& assets) {
  registerTestComponents();
  probeLog().clear();
  dir = makeTempDir();
  eng::EngineConfig cfg;
  cfg.firstScene = firstScene;
  cfg.prefsPath = dir + "/prefs.sqlite";
  cfg.logPath = dir + "/log.txt";
  cfg.assets.source = assets.empty() ? fixturesDir() : assets;
  engine = std::make_unique<eng::Engine>(cfg, std::make_unique<eng::ScriptInput>(eng::parseInputScript(script)),
                                         std::make_unique<eng::NullAudio>());
  app::installHouseAds(*engine);
}

TestEngine::~TestEngine() {
  // The engine goes before the folder, because its prefs and log files lie in there.
  engine.reset();
  std::filesystem::remove_all(dir);
}
