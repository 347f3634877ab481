#pragma once
// A test component that writes down every hook it sees, so tests can check the order.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/engine/engine.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"

std::vector<std::string>& probeLog();
bool probeLogged(const std::string& line);
int probeCount(const std::string& line);

class Probe : public eng::Component {
 public:
  std::string label;
  bool keep = false;
  bool destroyInAwake = false;
  bool throwInUpdate = false;
  eng::ObjRef partner;
  int guiPasses = 0;
  int updates = 0;

  static int stat;

  void awake() override;
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void update() override;
  void onGui() override { ++guiPasses; }
  void onCollisionEnter(const eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& other) override;
  void Ping() { note("ping"); }
  eng::Routine Wait();
  eng::Routine WaitFor(float seconds);
  eng::Routine SwitchOffThenWait();

  void note(const std::string& what) { probeLog().push_back(what + " " + label); }
};

// Registers Probe beside the game's components, once.
void registerTestComponents();

// An engine over the test fixtures (tests/support/fixtures) or another asset folder.
struct TestEngine {
  explicit TestEngine(const std::string& firstScene, const std::string& script = "",
                      const std::string& assets = "");
  ~TestEngine();
  eng::Engine& operator*() { return *engine; }
  eng::Engine* operator->() { return engine.get(); }
  std::string dir;  // a fresh temp folder for prefs and logs
  std::unique_ptr<eng::Engine> engine;
};

std::string fixturesDir();
std::string makeTempDir();
std::string readFile(const std::string& path);
