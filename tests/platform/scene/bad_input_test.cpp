// Input found by fuzzing and by hand that used to end the game or read past memory: each
// is now a clear error naming where it is, and a running game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/animation/animation.h"
#include "platform/core/json_read.h"
#include "platform/gui/styles.h"
#include "platform/scene/scene_loader.h"
#include "support/probe.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are made first because an output stream does not create them. The stream is a
// temporary, so the file is flushed and closed when the statement ends and can be read straight
// away.
void write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

// Gives valid JSON whose only oddity is its depth: nested(3) is "[[[]]]", so each outer list holds
// one value and the innermost is empty. The depth must not be negative, since it is converted to
// size_t.
std::string nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

// An asset folder whose first scene is fine and whose second is `broken`.
std::string assetsWith(const std::string& broken) {
  // The folder belongs to the caller, which removes it after the engine using it is gone.
  const std::string assets = makeTempDir();
  // Both scenes are listed, so the engine can start on "Good" and reach "Broken" later by name.
  write(assets + "/scenes/scenes.json",
        R"([{"name": "Good", "file": "good.json"}, {"name": "Broken", "file": "broken.json"}])");
  // "Keeper" is the mark of this scene: finding it after the failed load shows that the running
  // objects were not torn down.
  write(assets + "/scenes/good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})");
  write(assets + "/scenes/broken.json", broken);
  write(assets + "/ui/styles.json", R"({"styles": {}, "skins": {}})");
  return assets;
}

// json is a std::string because some inputs are joined at run time and a bare pointer to them
// would dangle. Each entry of mentions must occur in the log, in whatever order; what only labels
// a failure.
struct LoaderCase {
  const char* what;
  std::string json;
  std::vector<std::string> mentions;
};

}  // namespace

class LoaderReproducer : public testing::TestWithParam<LoaderCase> {};

// Loaded during play: the error is logged and the running scene stays.
TEST_P(LoaderReproducer, IsLoggedNamingWhereAndTheGameGoesOn) {
  const LoaderCase& c = GetParam();
  const std::string assets = assetsWith(c.json);
  // Declared outside the block so that the text outlives the engine and its checks can run after
  // the assets are deleted.
  std::string log;
  {
    TestEngine e("Good", "", assets);
    e->start();
    e->frame();
    e->loadScene("Broken");
    // Two frames are run, so the checks below also cover a frame after the failed load, not just
    // the load itself.
    e->run(2);
    EXPECT_EQ(e->sceneName(), "Good");
    EXPECT_TRUE(e->find("Keeper"));
    // Exactly one error: the failed load is neither repeated on the next frame nor followed by a
    // second complaint.
    EXPECT_EQ(e->errorCount(), 1);
    // Only the inner engine is destroyed, so that whatever it writes on the way out is in the log
    // before it is read; e itself must stay, as the next line needs its dir.
    e.engine.reset();
    log = readFile(e.dir + "/log.txt");
  }
  fs::remove_all(assets);
  EXPECT_NE(log.find("Cannot load scene \"Broken\": "), std::string::npos) << log;
  EXPECT_NE(log.find("broken.json"), std::string::npos) << log;
  for (const auto& m : c.mentions) EXPECT_NE(log.find(m), std::string::npos) << c.what << ": " << log;
  // Messages quote values briefly, never the whole of a large input.
  EXPECT_LT(log.size(), 2000u) << c.what;
}

// The size of a number decides which layer refuses it. 1e400 exceeds a double, so the JSON parser
// fails before any object is known and no name can be expected. 1e300 fits a double but not a
// float (about 3.4e38), so it parses and the message can name 'Rim' and 'position'. Depth works
// alike: the root, the objects list and the object add three levels, so nested(60) reaches 63,
// under the limit of 64, and fails only as a position holding one value, while nested(50000) is
// refused for its depth.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderReproducer,
    testing::Values(
        LoaderCase{"number beyond a double", R"({"objects": [{"name": "Rim", "position": [1e400, 0, 0]}]})",
                   {"not valid JSON", "number overflow"}},
        LoaderCase{"number beyond a float", R"({"objects": [{"name": "Rim", "position": [1e300, 0, 0]}]})",
                   {"'Rim'", "'position'", "range of a float"}},
        LoaderCase{"field number beyond a float",
                   R"({"objects": [{"name": "Rim", "components": [{"type": "Rigidbody", "mass": -1e39}]}]})",
                   {"'Rim'", "'mass'", "range of a float"}},
        LoaderCase{"whole number beyond an int",
                   R"({"objects": [{"name": "Rim", "components": [{"type": "BallDropSound", "totalBalls": 3000000000}]}]})",
                   {"'Rim'", "'totalBalls'", "range of an int"}},
        LoaderCase{"material number beyond a float", R"({"materials": {"m": {"bounciness": 1e39}}})",
                   {"material 'm'", "'bounciness'", "expected a number"}},
        LoaderCase{"scene name not a text", R"({"name": 7, "objects": []})", {"field 'name'", "expected a text"}},
        LoaderCase{"material not an object", R"({"materials": {"m": 3}})", {"material 'm'", "expected an object"}},
        LoaderCase{"nested 50000 deep", R"({"objects": [{"name": "Rim", "position": )" + nested(50000) + "}]}",
                   {"nested more than 64 levels"}},
        LoaderCase{"nested deep inside the limit",
                   R"({"objects": [{"name": "Rim", "position": )" + nested(60) + "}]}",
                   {"'Rim'", "'position'", "a list of 1 values"}},
        LoaderCase{"long text quoted",
                   R"({"objects": [{"name": "Rim", "components": [{"type": "Probe", "label": [")" +
                       std::string(100000, 'x') + R"("]}]}]})",
                   {"'Rim'", "'label'", "expected a text"}}));

// A value that does not fit must come back as no value, not wrapped: the largest unsigned 64-bit
// number would turn into -1 if simply cast to int. The last value, 0.5, is exact in a float, so
// plain equality holds.
TEST(IntField, AWholeNumberBeyondAnIntIsRejected) {
  EXPECT_FALSE(eng::intOf(nlohmann::json(3000000000LL)));
  EXPECT_FALSE(eng::intOf(nlohmann::json(-3000000000LL)));
  EXPECT_FALSE(eng::intOf(nlohmann::json(18446744073709551615ULL)));
  EXPECT_EQ(eng::intOf(nlohmann::json(-7)), -7);
  EXPECT_FALSE(eng::floatOf(nlohmann::json(1e39)));
  EXPECT_EQ(eng::floatOf(nlohmann::json(0.5)), 0.5f);
}

// "[]" is valid JSON, so the refusal has to come from the list's own check. The whole message is
// compared, which pins the path at its front as well.
TEST(SceneList, AnEmptyListNamesItsFile) {
  const std::string assets = makeTempDir();
  write(assets + "/scenes/scenes.json", "[]");
  try {
    eng::SceneList::load(assets + "/scenes/scenes.json");
    // Does not leave the test, so the folder is still removed below.
    ADD_FAILURE() << "accepted";
  } catch (const eng::DataError& e) {
    EXPECT_EQ(std::string(e.what()), assets + "/scenes/scenes.json: the scene list is empty");
  }
  fs::remove_all(assets);
}

struct ClipCase {
  const char* what;
  const char* json;
  const char* mentions;
};

class BadClip : public testing::TestWithParam<ClipCase> {};

// The JSON library parses the text before parseClips sees it, so each case must be valid JSON: a
// syntax error would throw a different type and miss the catch. The file name passed in serves the
// message; no such file is opened here.
TEST_P(BadClip, NamesClipTrackAndKey) {
  try {
    eng::parseClips(nlohmann::json::parse(GetParam().json), "animations.json");
    ADD_FAILURE() << "accepted";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
  }
}

// Keys are counted from 0: in the first case [0, 1, 2, 3] is good, so the short second key is
// reported as key 1. The 'length' and 'loop' cases have empty tracks, leaving the field as the
// only thing to refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadClip,
    testing::Values(
        ClipCase{"key of two numbers", R"({"shoot": {"tracks": {"Arm": [[0, 1, 2, 3], [0.5, 1]]}}})",
                 "animations.json: clip 'shoot', track 'Arm', key 1: expected [time, x, y, z], got a list of 2 values"},
        ClipCase{"key not a list", R"({"shoot": {"tracks": {"Arm": [7]}}})", "key 0: expected [time, x, y, z], got 7"},
        ClipCase{"key with a text", R"({"shoot": {"tracks": {"Arm": [[0, "x", 2, 3]]}}})", "key 0"},
        ClipCase{"keys not a list", R"({"shoot": {"tracks": {"Arm": 3}}})", "track 'Arm': expected a list of keys"},
        ClipCase{"length a text", R"({"shoot": {"length": "long", "tracks": {}}})", "field 'length'"},
        ClipCase{"loop a number", R"({"shoot": {"loop": 1, "tracks": {}}})", "field 'loop'"},
        ClipCase{"clip a number", R"({"shoot": 3})", "clip 'shoot': expected an object"}));

// The counterpart of the cases above: it reads the real asset file, so a check made too strict for
// the game's own data shows up here.
TEST(Clips, TheGamesOwnClipsAreAccepted) {
  const std::string path = eng::AssetPaths::defaults().source + "/animations.json";
  const auto clips = eng::parseClips(eng::readJsonFile(path), path);
  EXPECT_FALSE(clips.empty());
  for (const auto& [name, clip] : clips)
    for (const auto& track : clip.tracks) EXPECT_FALSE(track.keys.empty()) << name << " " << track.joint;
}

TEST(StyleSheet, NumbersOutOfRangeAndDeepNestingAreDataErrors) {
  // The texts are std::string because the last one is built at run time. A colour inside a state
  // is reported by its dotted path, 'normal.textColor'.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"styles": {"a": {"fontSize": 3000000000}}})", "style 'a', field 'fontSize'"},
      {R"({"styles": {"a": {"normal": {"textColor": [1e300, 0, 0]}}}})", "field 'normal.textColor'"},
      {R"({"styles": {"a": {"normal": {"textColor": [1e400, 0, 0]}}}})", "not valid JSON"},
      {R"({"styles": )" + nested(100000) + "}", "nested more than"},
  };
  for (const auto& [text, mentions] : cases) {
    try {
      // The texture lookup hands back a default Texture for every name, so no image files are
      // needed.
      eng::gui::StyleSheet::parse(text, "styles.json", [](std::string_view) { return eng::Texture(); });
      // Cut to 80 characters, since the nested case is over 200000 long.
      ADD_FAILURE() << "accepted: " << text.substr(0, 80);
    } catch (const eng::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos) << e.what();
      // rfind with position 0 can match only at the start, so this asks that the message begin
      // with the file name.
      EXPECT_EQ(std::string(e.what()).rfind("styles.json: ", 0), 0u) << e.what();
    }
  }
}

struct ScriptCase {
  const char* text;
  const char* mentions;
};

class BadScriptValue : public testing::TestWithParam<ScriptCase> {};

TEST_P(BadScriptValue, IsRejectedNamingItsLine) {
  try {
    eng::parseInputScript(GetParam().text);
    ADD_FAILURE() << "accepted: " << GetParam().text;
  } catch (const eng::DataError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("line 2: ", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
  }
}

// Common number parsers accept "nan" and "inf", so these need a check of their own. -3e9 is a
// whole number but lies below the smallest int, -2147483648, and so is out of range, not
// malformed. 1e39 fits a double but not a float, and the message tells which coordinate was wrong.
INSTANTIATE_TEST_SUITE_P(Cases, BadScriptValue,
                         testing::Values(ScriptCase{"0 back\nnan touch 1 began 1 1\n", "'nan' is not a finite number"},
                                         ScriptCase{"0 back\ninf quit\n", "not a finite number"},
                                         ScriptCase{"0 back\n0 touch 3000000000 began 1 1\n", "touch id is out of range"},
                                         ScriptCase{"0 back\n0 touch -3e9 began 1 1\n", "touch id is out of range"},
                                         ScriptCase{"0 back\n0 touch 1 began 1e39 1\n", "(x)"},
                                         ScriptCase{"0 back\n0 mouse 0 move 1 nan\n", "(y)"}));
