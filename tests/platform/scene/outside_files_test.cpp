// Every file the game reads from outside (build settings, key bindings, styles, clips,
// input scripts, scenes) goes through the one guarded reader: a folder, a FIFO, an empty,
// a huge or a garbage file in its place is one clear line naming the file and what is
// wrong, never a library's own message and never a wait.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/animation/animation.h"
#include "platform/gui/styles.h"
#include "platform/headless/script_input.h"
#include "platform/core/resources.h"
#include "platform/sdl/input_settings.h"
#include "support/probe.h"

namespace fs = std::filesystem;

namespace {

struct Reader {
  const char* name;
  std::function<void(const std::string& path)> read;
};

const Reader kReaders[] = {
    {"build settings", [](const std::string& p) { (void)eng::BuildSettings::load(p); }},
    {"key bindings", [](const std::string& p) { (void)eng::InputSettings::load(p); }},
    {"style sheet", [](const std::string& p) { (void)eng::gui::StyleSheet::load(p, eng::Resources::loadTexture); }},
    {"animation clips", [](const std::string& p) { (void)eng::loadClips(p); }},
    {"input script", [](const std::string& p) { (void)eng::loadInputScript(p); }},
};

struct Kind {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* says;  // in the message
};

const Kind kKinds[] = {
    {"folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
    {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
    {"huge", [](const std::string& p) { std::ofstream(p) << std::string((17u << 20), ' '); }, "larger than 16 MB"},
    {"empty", [](const std::string& p) { std::ofstream(p) << ""; }, ""},
    {"garbage", [](const std::string& p) { std::ofstream(p) << "\x01\xff{[\"x"; }, ""},
};

TEST(OutsideFiles, EachKindOfBadFileIsOneLineNamingTheFile) {
  const std::string dir = makeTempDir();
  for (const Reader& r : kReaders) {
    for (const Kind& k : kKinds) {
      SCOPED_TRACE(std::string(r.name) + ", " + k.name);
      const std::string path = dir + "/" + k.name;
      k.make(path);
      ASSERT_FALSE(testing::Test::HasFatalFailure());
      std::string message;
      try {
        r.read(path);
      } catch (const eng::DataError& e) {
        message = e.what();
      }
      fs::remove_all(path);
      // An empty input script is a run with no input; every other reader refuses an empty
      // or garbage file, and none passes a folder, a FIFO or a huge one.
      const bool content = std::string(k.says).empty();
      if (content && message.empty() && std::string(r.name) == "input script" && std::string(k.name) == "empty") continue;
      ASSERT_FALSE(message.empty());
      EXPECT_EQ(message.rfind(path, 0), 0u) << message;
      EXPECT_NE(message.find(k.says), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      EXPECT_EQ(message.find("basic_filebuf"), std::string::npos) << message;
      EXPECT_LT(message.size(), 300u) << message;
    }
  }
  fs::remove_all(dir);
}

// Eight small files, each naming the next twenty times: without a budget the scene would
// read 20^7 files. With it the load stops at the budget, naming a file of the chain.
TEST(OutsideFiles, IncludesShareOneBudgetOfFilesAndBytes) {
  const std::string assets = makeTempDir();
  fs::create_directories(assets + "/scenes");
  std::ofstream(assets + "/scenes/scenes.json") << R"([{"name": "Chain", "file": "c0.json"}])";
  fs::create_directories(assets + "/ui");
  std::ofstream(assets + "/ui/styles.json") << R"({"styles": {}, "skins": {}})";
  for (int i = 0; i < 8; ++i) {
    std::string list;
    for (int k = 0; k < 20 && i < 7; ++k) list += std::string(k ? ", " : "") + "\"c" + std::to_string(i + 1) + ".json\"";
    std::ofstream(assets + "/scenes/c" + std::to_string(i) + ".json")
        << R"({"include": [)" << list << R"(], "objects": [{"name": "O)" << i << R"("}]})";
  }
  std::string message;
  {
    TestEngine e("Chain", "", assets);
    try {
      e->start();
    } catch (const eng::DataError& err) {
      message = err.what();
    }
  }
  fs::remove_all(assets);
  EXPECT_NE(message.find("more than 64 files"), std::string::npos) << message;
  EXPECT_NE(message.find("scenes/c"), std::string::npos) << message;
}

// An included file is parsed once, whoever names it; a file named to rereadSceneFiles is
// read again wherever it is included, and the scenes that include it with it.
TEST(OutsideFiles, AnIncludedFileIsParsedOnceAndReadAgainWhenNamed) {
  const std::string assets = makeTempDir();
  fs::create_directories(assets + "/scenes");
  fs::create_directories(assets + "/ui");
  std::ofstream(assets + "/ui/styles.json") << R"({"styles": {}, "skins": {}})";
  std::ofstream(assets + "/scenes/scenes.json")
      << R"([{"name": "A", "file": "a.json"}, {"name": "B", "file": "b.json"}])";
  std::ofstream(assets + "/scenes/base.json") << R"({"objects": [{"name": "Base"}]})";
  std::ofstream(assets + "/scenes/a.json") << R"({"include": ["base.json"], "objects": [{"name": "A"}]})";
  std::ofstream(assets + "/scenes/b.json") << R"({"include": ["base.json"], "objects": [{"name": "B"}]})";
  std::vector<std::string> seen;
  {
    TestEngine e("A", "", assets);
    const auto names = [&] {
      std::string out;
      for (const auto& o : e->objects()) out += o->name() + " ";
      return out;
    };
    e->start();
    seen.push_back(names());
    std::ofstream(assets + "/scenes/base.json") << R"({"objects": [{"name": "Changed"}]})";
    e->loadScene("B");
    e->frame();
    seen.push_back(names());
    e->rereadSceneFiles({"base.json"}, {});
    e->loadScene("A");
    e->frame();
    seen.push_back(names());
  }
  fs::remove_all(assets);
  EXPECT_EQ(seen, (std::vector<std::string>{"Base A ", "Base B ", "Changed A "}));
}

}  // namespace
