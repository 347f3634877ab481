// Bad scene files and input scripts are rejected with messages that say where.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/house_ads_gate.h"
#include "platform/engine/engine.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"
#include "support/probe.h"

namespace {

// `mentions` holds fragments that must each turn up somewhere in the single error message, in
// whatever order. `what` serves only to label a failed expectation.
struct BadScene {
  const char* what;
  const char* json;
  std::vector<const char*> mentions;
};

// An ofstream does not create folders, so the parent path is made first. The stream is a
// temporary, so the text is flushed and the file closed by the end of the statement, before an
// engine opens it.
void write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

}  // namespace

class BadSceneTest : public testing::TestWithParam<BadScene> {};

TEST_P(BadSceneTest, IsRejectedNamingFileObjectAndField) {
  const BadScene& c = GetParam();
  const std::string assets = makeTempDir();
  // The scene list itself is valid and so is the style sheet below, which leaves `broken.json` as
  // the one faulty input. The check on the file name in the message relies on that.
  write(assets + "/scenes/scenes.json", R"([{"name": "Broken", "file": "broken.json"}])");
  write(assets + "/scenes/broken.json", c.json);
  write(assets + "/ui/styles.json", R"({"styles": {}, "skins": {}})");
  std::string message;
  {
    // The inner block destroys the engine before its asset folder is removed, while `message`
    // outlives both.
    TestEngine e("Broken", "", assets);
    try {
      e->start();
    } catch (const eng::DataError& err) {
      message = err.what();
    }
  }
  std::filesystem::remove_all(assets);
  // An empty message means start() came back without a DataError, so the scene was accepted.
  // Stopping here spares a string of pointless substring failures.
  ASSERT_FALSE(message.empty()) << c.what;
  EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
  for (const char* m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << c.what << ": " << message;
}

// The first case breaks off in the middle of an object, so it expects a parse complaint and no
// object name. The others are well-formed JSON with one wrong thing each, and expect the object's
// name in quotes plus the offending field or value. The misspelt "lable" is deliberate: it must be
// reported as written, not passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    testing::Values(
        BadScene{"bad JSON", R"({"objects": [ {"name": "X", )", {"not valid JSON"}},
        BadScene{"unknown component", R"({"objects": [{"name": "Hoop", "components": [{"type": "Nope"}]}]})",
                 {"'Hoop'", "unknown component type 'Nope'"}},
        BadScene{"unknown field", R"({"objects": [{"name": "Hoop", "components": [{"type": "Probe", "lable": "x"}]}]})",
                 {"'Hoop'", "Probe", "'lable'"}},
        BadScene{"wrong type", R"({"objects": [{"name": "Hoop", "components": [{"type": "Probe", "label": 3}]}]})",
                 {"'Hoop'", "Probe", "'label'", "expected a text"}},
        BadScene{"dangling reference",
                 R"({"objects": [{"name": "Hoop", "components": [{"type": "Probe", "partner": "Ghost"}]}]})",
                 {"'Hoop'", "'partner'", "no object 'Ghost'"}},
        BadScene{"missing parent", R"({"objects": [{"name": "Rim", "parent": "Hoop"}]})", {"'Rim'", "'parent'", "Hoop"}},
        BadScene{"bad transform", R"({"objects": [{"name": "Rim", "position": [1, 2]}]})", {"'Rim'", "'position'"}},
        BadScene{"unknown material",
                 R"({"objects": [{"name": "Rim", "components": [{"type": "BoxCollider", "material": "Gold"}]}]})",
                 {"'Rim'", "'material'", "Gold"}},
        BadScene{"unknown texture",
                 R"({"objects": [{"name": "Rim", "components": [{"type": "AudioSource", "clip": "noSuchClip"}]}]})",
                 {"'Rim'", "'clip'", "noSuchClip"}}));

// During play the same kind of failure must not throw out of frame(), unlike at start(). The
// request is made first and a frame is run before the checks, which then expect one counted error
// and the objects of "First" still findable.
TEST(SceneLoad, ABadSceneLoadedDuringPlayIsLoggedAndTheRunningSceneStays) {
  TestEngine e("First");
  e->start();
  e->loadScene("Bad");
  e->frame();
  EXPECT_EQ(e->sceneName(), "First");
  EXPECT_TRUE(e->find("B"));
  EXPECT_EQ(e->errorCount(), 1);
  // The engine goes first so that the log is read after its writer is gone. Only the engine is
  // reset, since `e.dir` is still needed to find the file.
  e.engine.reset();
  EXPECT_NE(readFile(e.dir + "/log.txt").find("Cannot load scene \"Bad\""), std::string::npos);
}

// A run's field settings go over every stored value of their type, in scenes as in
// templates; one that cannot apply stops the start, naming the setting.
struct SettingCase {
  // Component type, field name, then the value as JSON text. A string therefore carries its own
  // quotes: `"set"` with quotes is a text, while a bare `3` is a number.
  eng::FieldSetting setting;
  const char* mentions;  // empty: it applies
};

class FieldSettingTest : public testing::TestWithParam<SettingCase> {};

TEST_P(FieldSettingTest, GoesOverTheScenesValuesOrNamesWhyNot) {
  const SettingCase& c = GetParam();
  registerTestComponents();
  // The probe log is shared between cases, so "awake" lines left by an earlier one could satisfy
  // or spoil the checks at the end.
  probeLog().clear();
  const std::string dir = makeTempDir();
  eng::EngineConfig cfg;
  cfg.firstScene = "First";
  cfg.prefsPath = dir + "/prefs.sqlite";
  cfg.logPath = dir + "/log.txt";
  cfg.assets.source = fixturesDir();
  cfg.fieldSettings = {c.setting};
  std::string message;
  // Construction, start and the first frame all sit inside the try, so a setting may be refused at
  // whichever step finds the fault. The engine is also destroyed at the end of this block, before
  // the folder with its preferences and log is deleted.
  try {
    eng::Engine e(cfg, std::make_unique<eng::ScriptInput>(std::vector<eng::ScriptEvent>{}), std::make_unique<eng::NullAudio>());
    app::installHouseAds(e);
    e.start();
    e.frame();
  } catch (const eng::DataError& err) {
    message = err.what();
  }
  std::filesystem::remove_all(dir);
  // A case that expects a refusal ends here, because the awake checks below make sense only when
  // the setting was applied.
  if (*c.mentions) {
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    return;
  }
  ASSERT_EQ(message, "");
  EXPECT_TRUE(probeLogged("awake set"));
  // These are labels stored in the scene. Had one been logged, a component would have woken with
  // its stored value, so the setting has to be in place before awake runs.
  for (const char* stored : {"awake a1", "awake b", "awake child"}) EXPECT_FALSE(probeLogged(stored)) << stored;
}

// "{" fails as JSON, while "3" parses and fails on the field's type. That last message names the
// component and field in the loader's wording and lacks the "the setting" prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldSettingTest,
    testing::Values(SettingCase{{"Probe", "label", R"("set")"}, ""},
                    SettingCase{{"Nope", "label", "1"}, "the setting Nope.label: unknown component type 'Nope'"},
                    SettingCase{{"Probe", "lable", "1"}, "the setting Probe.lable: no such field"},
                    SettingCase{{"Probe", "label", "{"}, "the setting Probe.label: the value '{' is not JSON"},
                    SettingCase{{"Probe", "label", "3"}, "component Probe, field 'label': expected a text"}));

struct BadScript {
  const char* text;
  // Counted from 1, with comments and blank lines included: in "# fine", an empty line, then the
  // bad touch, the answer is 3.
  int line;
  const char* mentions;
};

class BadScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, NamesItsLine) {
  try {
    eng::parseInputScript(GetParam().text);
    // Reached only if the parser accepted the text. FAIL also returns from the test.
    FAIL() << "accepted: " << GetParam().text;
  } catch (const eng::DataError& e) {
    const std::string m = e.what();
    EXPECT_EQ(m.rfind("line " + std::to_string(GetParam().line) + ":", 0), 0u) << m;
    EXPECT_NE(m.find(GetParam().mentions), std::string::npos) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadScriptTest,
                         testing::Values(BadScript{"0 touch 1 began 10 10\nx touch 1 moved 1 1\n", 2, "not a number"},
                                         BadScript{"# fine\n\n0.5 touch 1 wiggled 1 1\n", 3, "touch phase"},
                                         BadScript{"0 touch 1 began 10\n", 1, "missing y"},
                                         BadScript{"0 button Player1 sideways\n", 1, "down or up"},
                                         BadScript{"0 mouse 7 down 1 1\n", 1, "mouse button"},
                                         BadScript{"0 jump\n", 1, "unknown event"},
                                         BadScript{"-1 back\n", 1, "negative"},
                                         BadScript{"1 quit now\n", 1, "unexpected 'now'"},
                                         BadScript{"0 touch 1.5 began 1 1\n", 1, "whole number"}));

// Both touch lines at time 0 are due in frame 0, but a touch reports one phase a frame, so the
// move to 150 shows in frame 1. Frame 2 has no event and repeats 150 as stationary. The button
// line comes after the waiting move in the script and must still arrive in frame 0.
TEST(Script, TouchesGetOnePhaseAFrameAndHeldTouchesAreStationary) {
  eng::ScriptInput in(eng::parseInputScript(
      "0 touch 3 began 100 200\n"
      "0 touch 3 moved 150 200   # same frame: waits for the next\n"
      "0 button Player2 down\n"
      "0.05 touch 3 ended 160 210\n"));
  eng::InputFrame f;
  std::vector<std::string> phases;
  for (int frame = 0; frame < 6; ++frame) {
    // `f` is reused from frame to frame, so the one-frame edges such as buttonsDown must be
    // cleared before each poll, or an old press would be seen again.
    f.clearEdges();
    in.poll(f, frame / 60.0);
    std::string s;
    for (const auto& t : f.touches) s += std::to_string(int(t.phase)) + "@" + std::to_string(int(t.position.x));
    phases.push_back(s);
    if (frame == 0) {
      EXPECT_EQ(f.buttonsDown, std::vector<std::string>{"Player2"});
    }
  }
  // began, moved, stationary (0.05 s is frame 3), ended, gone.
  EXPECT_EQ(phases, (std::vector<std::string>{"0@100", "1@150", "2@150", "3@160", "", ""}));
  // The script has no "up" for Player2, so the button is still held after six rounds of clearEdges
  // and poll.
  EXPECT_EQ(f.buttonsHeld, std::vector<std::string>{"Player2"});
}

// A flood of contacts (160,000 fingers down at once) keeps as many as a screen can have;
// each frame then costs no more than those, and the rest of the script still plays.
TEST(Script, AFloodOfTouchesKeepsAsManyAsAScreenHas) {
  std::string script;
  for (int id = 0; id < 160000; ++id) script += "0 touch " + std::to_string(id) + " began 10 10\n";
  // The end of finger 100000 must not free a place: if it did, the count would drop to 62 instead
  // of 63. The button at 0.1 s falls in frame 6 and shows that events after the flood are still
  // reached.
  script += "0.05 touch 0 ended 20 20\n0.05 touch 100000 ended 20 20\n0.1 button Player1 down\n";
  eng::ScriptInput in(eng::parseInputScript(script));
  eng::InputFrame f;
  std::vector<size_t> counts;
  bool pressed = false;
  for (int frame = 0; frame < 8; ++frame) {
    f.clearEdges();
    in.poll(f, frame / 60.0);
    counts.push_back(f.touches.size());
    // Kept as a running "or" because buttonsDown holds the press for one frame only.
    pressed = pressed || !f.buttonsDown.empty();
  }
  // Finger 0 ends at frame 3 and is gone at 4; finger 100000 never had a place.
  EXPECT_EQ(counts, (std::vector<size_t>{64, 64, 64, 64, 63, 63, 63, 63}));
  EXPECT_TRUE(pressed);
}
