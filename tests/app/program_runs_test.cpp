// The game program itself, run twice on one preferences file: a timed match that scores
// once stores its best when it ends, and the next run of the program still has it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/court.h"

namespace {

struct ProgramRun {
  std::string dir;
  int exitCode = -1;
  nlohmann::json state;
  std::vector<std::string> log;
};

ProgramRun runProgram(const std::string& dir, const std::string& name, int seed, int frames, const std::string& script) {
  ProgramRun r;
  r.dir = dir;
  const std::string base = dir + "/" + name;
  std::ofstream(base + ".input") << script;
  const std::string cmd = std::string(BB_BINARY) + " --headless --scene PlayMode --dt 0.015625 --frames " +
                          std::to_string(frames) + " --seed " + std::to_string(seed) + " --input " + base +
                          ".input --prefs " + dir + "/prefs.sqlite --log " + base + ".log --state " + base +
                          ".json > /dev/null 2>&1";
  r.exitCode = std::system(cmd.c_str());
  std::ifstream in(base + ".json");
  if (in) r.state = nlohmann::json::parse(in, nullptr, false);
  r.log = court::readLines(base + ".log");
  return r;
}

bool logged(const ProgramRun& r, const std::string& line) {
  for (const auto& l : r.log)
    if (l == line) return true;
  return false;
}

}  // namespace

TEST(ProgramRuns, ABasketInATimedMatchBecomesTheBestScoreOfLaterRuns) {
  const std::string dir = court::makeTempDir();
  // A seed whose first draw is the second spot, from which a medium hold straight up goes in.
  int seed = 0;
  for (int s = 1; s <= 60 && !seed; ++s)
    if (logged(runProgram(dir, "probe", s, 1, ""), "Arcade Mode  ::  2")) seed = s;
  ASSERT_NE(seed, 0);
  std::filesystem::remove(dir + "/prefs.sqlite");

  const std::string medium = "0.25 touch 1 began 640 300\n0.265625 touch 1 moved 640 380\n0.96875 touch 1 ended 640 380\n";
  ProgramRun first = runProgram(dir, "first", seed, 61 * 64, medium);
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_TRUE(first.state.is_object());
  EXPECT_EQ(first.state["Score.score"], 1);
  EXPECT_EQ(first.state["Score.isGameOver"], true);
  EXPECT_EQ(first.state["Score.remainingTime"], 0);
  EXPECT_EQ(first.state["Score.ballsLeft"], 0);
  EXPECT_EQ(first.state["ThroughHoop.hitCount"], 0);  // the bonus timer ended the streak
  EXPECT_EQ(first.state["NewBall.tempBasketBall"], "Basketball");
  EXPECT_EQ(first.state["BallDropSound.isNewBallShoot"], true);  // nothing judges in PlayMode
  EXPECT_EQ(first.state["Score.PLAY_BEST_SCORE"], "PlayBestScore");
  EXPECT_EQ(first.state["prefs"]["PlayBestScore"], 1);
  EXPECT_EQ(first.state["prefs"]["Sound"], "ON");
  EXPECT_TRUE(logged(first, "1==0"));  // the scored ball's landing

  // A later run starts from the program's initial values but keeps the stored best.
  ProgramRun second = runProgram(dir, "second", seed, 10, "");
  ASSERT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.state["Score.score"], 0);
  EXPECT_EQ(second.state["ThroughHoop.hitCount"], 0);
  EXPECT_EQ(second.state["Score.isGameOver"], false);
  EXPECT_EQ(second.state["prefs"]["PlayBestScore"], 1);
  EXPECT_EQ(second.state["errors"], 0);
  std::filesystem::remove_all(dir);
}
