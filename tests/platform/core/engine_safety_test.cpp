// Memory safety of the loop itself: routines that start routines, and an engine whose
// start fails halfway.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/house_ads_gate.h"
#include "app/autoplay.h"
#include "app/game.h"
#include "platform/gui/gui.h"
#include "platform/core/registry.h"
#include "support/probe.h"

namespace fs = std::filesystem;

namespace {

// Starts routines on its own component from inside a running routine: the start grows
// the component's list of routines while the outer one is still being resumed.
class Nester : public eng::Component {
 public:
  std::vector<std::string> trace;
  bool switchOffAtEnd = false;
  size_t traceAtSwitchOff = 0;

  void start() override { startRoutine(Spawn(0), "spawn"); }

  eng::Routine Spawn(int depth) {
    trace.push_back("begin " + std::to_string(depth));
    if (depth < 12) startRoutine(Spawn(depth + 1), "spawn");
    co_await eng::WaitForSeconds{0.05f * float(depth % 5)};
    // Started from the loop's pass over this component's routines.
    if (depth % 3 == 0 && depth < 100) startRoutine(Spawn(100 + depth), "late");
    co_await eng::WaitForSeconds{0.02f};
    trace.push_back("end " + std::to_string(depth));
    if (switchOffAtEnd && depth == 4) {
      traceAtSwitchOff = trace.size();
      gameObject().setActive(false);
    }
  }
};

// Starts a routine on another component from inside one of its own, and writes down the
// frame each routine step ran in.
class Relay : public eng::Component {
 public:
  std::vector<std::string>* trace = nullptr;
  std::string label;

  eng::Routine Kick(Relay* target, float after) {
    co_await eng::WaitForSeconds{after};
    target->startRoutine(target->Note(), "note");
  }
  eng::Routine Note() {
    step("note begins");
    co_await eng::WaitForSeconds{0};
    step("note resumes");
  }
  void step(const std::string& what) {
    trace->push_back(label + " " + what + " in frame " + std::to_string(eng::Engine::current().frameCount()));
  }
};

void registerNester() {
  registerTestComponents();
  static bool done = false;
  if (done) return;
  done = true;
  eng::TypeBuilder<Nester>("Nester");
  eng::TypeBuilder<Relay>("Relay");
}

int count(const std::vector<std::string>& v, const std::string& prefix) {
  return int(std::count_if(v.begin(), v.end(), [&](const std::string& s) { return s.starts_with(prefix); }));
}

int openFiles() {
  return int(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

}  // namespace

TEST(EngineSafety, RoutinesStartedInsideRoutinesAllRunToTheirEnd) {
  registerNester();
  TestEngine e("Plain");
  e->start();
  Nester& n = e->createObject("Nester").addComponent<Nester>();
  e->run(120);
  // 13 nested starts, then a late one from every third of them (0, 3, 6, 9, 12).
  EXPECT_EQ(count(n.trace, "begin "), 18);
  EXPECT_EQ(count(n.trace, "end "), 18);
  for (int d = 0; d <= 12; ++d) {
    SCOPED_TRACE(d);
    const auto begin = std::find(n.trace.begin(), n.trace.end(), "begin " + std::to_string(d));
    const auto end = std::find(n.trace.begin(), n.trace.end(), "end " + std::to_string(d));
    ASSERT_NE(begin, n.trace.end());
    EXPECT_LT(begin, end);
  }
  EXPECT_EQ(e->errorCount(), 0);
}

TEST(EngineSafety, SwitchingOffFromANestedRoutineStopsTheRest) {
  registerNester();
  TestEngine e("Plain");
  e->start();
  Nester& n = e->createObject("Nester").addComponent<Nester>();
  n.switchOffAtEnd = true;
  e->run(120);
  // Nothing ran after the switch: every other routine, nested or late, was cancelled.
  ASSERT_GT(n.traceAtSwitchOff, 0u);
  EXPECT_EQ(n.trace.size(), n.traceAtSwitchOff);
  EXPECT_EQ(n.trace.back(), "end 4");
  EXPECT_LT(count(n.trace, "end "), 18);
  EXPECT_EQ(e->errorCount(), 0);
}

// A routine that waits no time at all runs on in the same pass when its component comes
// later in the step order than the one whose routine started it, and in the next pass
// when it comes earlier; a component whose routines all ended runs new ones again.
TEST(EngineSafety, RoutinesStartedOnOtherComponentsRunInStepOrder) {
  registerNester();
  TestEngine e("Plain");
  e->start();
  std::vector<std::string> trace;
  Relay& first = e->createObject("First").addComponent<Relay>();
  Relay& second = e->createObject("Second").addComponent<Relay>();
  first.trace = second.trace = &trace;
  first.label = "first";
  second.label = "second";
  // Frames of 1/64 s keep game time exact, so that a wait of 0 is due in the pass it began.
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i) e->frame(1.f / 64);
  };
  run(2);
  first.startRoutine(first.Kick(&second, 0.1f), "kick");  // ahead of its target
  second.startRoutine(second.Kick(&first, 0.5f), "kick");  // behind its target
  run(60);
  first.startRoutine(first.Kick(&second, 0.1f), "kick");  // both lists ran dry meanwhile
  run(30);
  ASSERT_EQ(trace.size(), 6u);
  auto frameOf = [](const std::string& line) { return std::stoi(line.substr(line.rfind(' ') + 1)); };
  for (size_t i : {0u, 4u}) {
    EXPECT_EQ(trace[i].substr(0, trace[i].find(" in ")), "second note begins");
    EXPECT_EQ(trace[i + 1].substr(0, trace[i + 1].find(" in ")), "second note resumes");
    EXPECT_EQ(frameOf(trace[i + 1]), frameOf(trace[i]));
  }
  EXPECT_EQ(trace[2].substr(0, trace[2].find(" in ")), "first note begins");
  EXPECT_EQ(trace[3].substr(0, trace[3].find(" in ")), "first note resumes");
  EXPECT_EQ(frameOf(trace[3]), frameOf(trace[2]) + 1);
  EXPECT_EQ(e->errorCount(), 0);
}

TEST(EngineSafety, AFailedStartLeavesNothingBehindAndTheNextEngineRuns) {
  registerTestComponents();
  const std::string dir = makeTempDir();
  fs::create_directories(dir + "/empty/scenes");
  std::ofstream(dir + "/empty/scenes/scenes.json") << "[]";
  struct Case {
    const char* name;
    std::string assets;
    const char* says;
  };
  const Case cases[] = {
      {"no asset folder", dir + "/none", "cannot be read"},
      {"empty scene list", dir + "/empty", "scenes.json: the scene list is empty"},
  };
  const int filesBefore = openFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::EngineConfig cfg;
    cfg.prefsPath = dir + "/prefs.sqlite";
    cfg.logPath = dir + "/log.txt";
    cfg.recordPath = dir + "/record.txt";
    cfg.assets.source = c.assets;
    try {
      eng::Engine bad(cfg, nullptr, std::make_unique<eng::NullAudio>());
      ADD_FAILURE() << "the engine started";
    } catch (const eng::DataError& err) {
      EXPECT_NE(std::string(err.what()).find(c.says), std::string::npos) << err.what();
    }
    EXPECT_EQ(eng::Engine::currentOrNull(), nullptr);
    EXPECT_EQ(eng::gui::Context::current(), nullptr);
    // The log, the record file and the preferences were closed again.
    EXPECT_EQ(openFiles(), filesBefore);
  }
  TestEngine good("First");
  EXPECT_EQ(eng::Engine::currentOrNull(), good.engine.get());
  good->start();
  good->run(3);
  EXPECT_EQ(good->sceneName(), "First");
  fs::remove_all(dir);
}

TEST(EngineSafety, RecordsGoToTheRecordFileAndStayInMemoryOnlyWhenAsked) {
  app::registerAllComponents();
  const std::string dir = makeTempDir();
  size_t kept[2] = {0, 0};
  for (const bool keep : {false, true}) {
    eng::EngineConfig cfg;
    cfg.firstScene = "PlayMode";
    cfg.seed = 5;
    cfg.prefsPath = dir + "/prefs.sqlite";
    cfg.logPath = dir + "/log.txt";
    cfg.recordPath = dir + "/record.txt";
    cfg.keepRecords = keep;
    {
      eng::Engine e(cfg, std::make_unique<app::Autoplay>(nullptr, 5, 1.f), std::make_unique<eng::NullAudio>());
      app::installHouseAds(e);
      e.start();
      e.run(900);
      kept[keep] = e.records().size();
    }
    const std::string file = readFile(dir + "/record.txt");
    const size_t lines = size_t(std::count(file.begin(), file.end(), '\n'));
    EXPECT_GT(lines, 10u) << keep;  // music, throws, the crowd: the autoplayer asks for plenty
    if (keep) {
      EXPECT_EQ(kept[1], lines);
    }
  }
  EXPECT_EQ(kept[0], 0u);
  fs::remove_all(dir);
}
