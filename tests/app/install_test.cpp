// The installed game: `cmake --install` puts the program and its data in a prefix, and the
// program plays from there, reading its own copy of the data, also after the prefix moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/court.h"

namespace fs = std::filesystem;

namespace {

int run(const std::string& cmd) { return std::system((cmd + " > /dev/null 2>&1").c_str()); }

// A short autoplayed match of the program in `prefix`, with no build-tree hint around it.
int playInstalled(const std::string& prefix, const std::string& dir, const std::string& name) {
  const std::string base = dir + "/" + name;
  return run("env -u BB_ASSETS -u BB_BUILT_ASSETS " + prefix + "/bin/basketball --headless --scene ArcadeMode --frames 1200 --seed 7 --autoplay --prefs " +
             base + ".sqlite --log " + base + ".log --state " + base + ".json");
}

}  // namespace

TEST(Install, TheInstalledGamePlaysFromItsOwnPrefix) {
  const std::string dir = court::makeTempDir();
  const std::string prefix = dir + "/prefix";
  ASSERT_EQ(run(std::string(BB_CMAKE) + " --install " + BB_BUILD_DIR + " --prefix " + prefix), 0);
  EXPECT_TRUE(fs::is_regular_file(prefix + "/bin/basketball"));
  EXPECT_TRUE(fs::is_regular_file(prefix + "/share/basketball/assets/scenes/scenes.json"));
  EXPECT_TRUE(fs::is_regular_file(prefix + "/share/basketball/built/catalog.json"));
  EXPECT_FALSE(fs::exists(prefix + "/share/basketball/built/.stamp"));

  // Moved as a whole, it still finds its data.
  const std::string moved = dir + "/moved";
  fs::rename(prefix, moved);
  ASSERT_EQ(playInstalled(moved, dir, "played"), 0);
  std::ifstream in(dir + "/played.json");
  const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["scene"], "ArcadeMode");
  EXPECT_EQ(state["errors"], 0);
  // The launcher drew its first shooter: the installed court was loaded and played.
  const auto log = court::readLines(dir + "/played.log");
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Arcade Mode  ::  ", 0) == 0; }));

  // The data it read is the prefix's own: spoil the installed scene list and it refuses.
  std::ofstream(moved + "/share/basketball/assets/scenes/scenes.json") << "not a scene list";
  EXPECT_NE(playInstalled(moved, dir, "spoiled"), 0);
  fs::remove_all(dir);
}
