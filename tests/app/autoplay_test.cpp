// The autoplayer plays whole matches through touches: a player that never misjudges
// scores every throw, and the program's --autoplay finishes both kinds of match.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/house_ads_gate.h"
#include "app/autoplay.h"
#include "app/game.h"
#include "support/court.h"
#include "match/score.h"
#include "platform/engine/engine.h"
#include "platform/headless/null_audio.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

namespace {

constexpr float kDt = 1.f / 60.f;
// The court's 60 s match ends about 59 s in; the best score is stored the frame after.
constexpr int kJustAfterTheEnd = 59 * 60 + 20;
// By then the last ball is down too, and the screen has been shown a moment, so a player
// that taps restart has done so.
constexpr int kLongAfterTheEnd = (59 + 5) * 60;
constexpr int kTotalBalls = 10;  // the limited-balls court's
constexpr float kNetBottom = 2.6f;  // a ball below it has gone through the ring, or past it

struct Records {
  std::vector<std::string> lines;
  // Lines containing `part` in frames [from, to); a negative `to` means to the end.
  int count(const std::string& part, int from = 0, int to = -1) const {
    int n = 0;
    for (const auto& r : lines) {
      const int f = court::Court::frameOf(r);
      n += f >= from && (to < 0 || f < to) && r.find(part) != std::string::npos;
    }
    return n;
  }
  // Frame of the n-th (from 1) line containing `part`, -1 if there are fewer.
  int frameOf(const std::string& part, int n = 1) const {
    for (const auto& r : lines)
      if (r.find(part) != std::string::npos && --n == 0) return court::Court::frameOf(r);
    return -1;
  }
};

struct MatchRun {
  nlohmann::json state;
  Records records;
};

MatchRun play(const std::string& scene, int frames, const std::string& dir) {
  const std::string cmd = std::string(BB_BINARY) + " --headless --autoplay --scene " + scene + " --frames " +
                          std::to_string(frames) + " --dt 0.0166666667 --seed 5 --prefs " + dir + "/prefs.sqlite" +
                          " --log " + dir + "/log.txt --record " + dir + "/rec.txt --state " + dir + "/state.json";
  const int st = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
  MatchRun r;
  std::ifstream in(dir + "/state.json");
  r.state = nlohmann::json::parse(in, nullptr, false);
  r.records.lines = court::readLines(dir + "/rec.txt");
  return r;
}

const std::string kThrow = "queue shoot";
const std::string kBasket = "oneshot net";
const std::string kRim = "\"Rim\" oneshot rim";
const std::string kWhistle = "oneshot whistle";
const std::string kSceneStart = "play musicCourt";

TEST(Autoplay, APlayerThatNeverMisjudgesScoresEveryThrowOfATimedMatch) {
  app::registerAllComponents();
  const std::string dir = court::makeTempDir();
  eng::EngineConfig cfg;
  cfg.firstScene = "PlayMode";
  cfg.dt = kDt;
  cfg.seed = 11;
  cfg.prefsPath = dir + "/prefs.sqlite";
  cfg.logPath = dir + "/log.txt";
  cfg.keepRecords = true;
  eng::Engine e(cfg, std::make_unique<app::Autoplay>(nullptr, 11, 1.f), std::make_unique<eng::NullAudio>());
  app::installHouseAds(e);
  e.start();
  // A ball thrown in the last seconds can still be on its way in (rattling on the rim)
  // when the player taps restart and the court is loaded anew: before each frame, the
  // thrown balls that have not yet scored and are still above the ring's net.
  std::map<int, int> inAir;
  for (int f = 0; f < kLongAfterTheEnd; ++f) {
    int n = 0;
    for (const auto& o : e.objects())
      if (o->getComponent<eng::Rigidbody>() && !o->transform().parent() && o->name().ends_with("(Clone)") &&
          o->transform().position().y > kNetBottom)
        ++n;
    inAir[e.frameCount()] = n;
    e.run(1);
  }
  const Records rec{e.records()};
  ASSERT_GT(rec.frameOf(kWhistle), 0) << "the match never ended";
  const int next = rec.frameOf(kSceneStart, 2);  // a restart, if the player tapped one
  const int throws = rec.count(kThrow, 0, next);
  const int cutShort = next > 0 ? inAir[next] : 0;
  // About one throw every three seconds, so every spot comes up in a match this long.
  EXPECT_GE(throws, 15);
  EXPECT_LE(cutShort, 1);
  EXPECT_EQ(rec.count(kBasket, 0, next), throws - cutShort);
}

TEST(Autoplay, TimedMatchThroughTheProgramScoresAndStoresTheBest) {
  const std::string dir = court::makeTempDir();
  const MatchRun r = play("PlayMode", kJustAfterTheEnd, dir);
  ASSERT_TRUE(r.state.is_object());
  EXPECT_EQ(r.state["Score.isGameOver"], true);
  const int score = r.state["Score.score"].get<int>();
  EXPECT_GT(score, 0);
  EXPECT_GT(r.records.count(kBasket), r.records.count(kThrow) / 2);
  // Some of its balls clip the ring on their way in or out.
  EXPECT_GT(r.records.count(kRim), 0);
  EXPECT_EQ(r.state["prefs"]["PlayBestScore"], score);
  EXPECT_FALSE(r.state["prefs"].contains("ArcadeBestScore"));
}

TEST(Autoplay, LimitedBallsMatchEndsWhenItsBallsAreSpent) {
  const std::string dir = court::makeTempDir();
  // Ten misses at one throw in five: well within ten minutes.
  const MatchRun r = play("ArcadeMode", 10 * 60 * 60, dir);
  ASSERT_TRUE(r.state.is_object());
  const Records& rec = r.records;
  const int end = rec.frameOf(kWhistle);
  ASSERT_GT(end, 0) << "the match never ended";
  const int next = rec.frameOf(kSceneStart, 2);  // a restart, if the player pressed one
  // Every throw that did not score cost a ball, and the last one ended the match.
  EXPECT_EQ(rec.count(kThrow, 0, end) - rec.count(kBasket, 0, end), kTotalBalls);
  // From the end on the player keeps its hands still.
  EXPECT_EQ(rec.count(kThrow, end, next), 0);
  EXPECT_GT(r.state["prefs"]["ArcadeBestScore"].get<int>(), 0);
  EXPECT_FALSE(r.state["prefs"].contains("PlayBestScore"));
}

}  // namespace
