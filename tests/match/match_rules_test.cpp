// The match rules on the real courts: opening a match, the clock and the pause, the end
// of a match, the interstitial request and the best scores.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/court.h"
#include "hoop/ball_drop_sound.h"
#include "hoop/through_hoop.h"
#include "match/score.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/store.h"
#include "platform/core/registry.h"
#include "shared/shot_events.h"

using court::Court;
using court::kDt;

namespace {

// Each request for an interstitial replaces the current one with a fresh interstitial of
// the ad service; the first was made when the interstitial object was created.
int interstitialRequests(const Court& c) { return int(c.records({"ads", "createInterstitial"}).size()) - 1; }

court::Options withTime(int totalTime) {
  court::Options o;
  o.totalTime = totalTime;
  return o;
}

// Frames until the match is over (at most `limit`); returns the frame that ended it.
int runToEnd(Court& c, int limit) {
  while (!Score::isGameOver && c.frameCount() < limit) c.run(1);
  return c.frameCount() - 1;
}

}  // namespace

TEST(MatchRules, SceneStartOpensANewMatchAndLeavesTheScore) {
  struct Case {
    const char* storedSound;
    const char* soundAfter;
  };
  const Case cases[] = {{"", "ON"}, {"OFF", "OFF"}, {"ON", "ON"}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.storedSound);
    Court c("PlayMode", "", withTime(60));
    if (*tc.storedSound) eng::Prefs::setString("Sound", tc.storedSound);
    Score::score = 7;
    Score::isGameOver = true;
    Score::isGamePaused = true;
    c.run(1);
    Score& s = c.the<Score>();
    EXPECT_EQ(Score::score, 7);
    EXPECT_FALSE(Score::isGameOver);
    EXPECT_FALSE(Score::isGamePaused);
    EXPECT_EQ(Score::remainingTime, 59);  // 60 minus the first frame, truncated
    EXPECT_EQ(eng::Prefs::getString("Sound"), tc.soundAfter);
    EXPECT_EQ(s.native_width, 1280.f);
    EXPECT_EQ(s.native_height, 800.f);
    EXPECT_FALSE(s.isScoreSet);
    EXPECT_EQ(s.scoreTex.name(), "btnScore");
    EXPECT_EQ(s.lastScoreTex.name(), "btnLastScore");
    EXPECT_EQ(s.ballsLeftTex.name(), "btnBallsLeft");
    EXPECT_EQ(s.timeLeftTex.name(), "btnTimeLeft");
    EXPECT_EQ(s.popBgTex.name(), "popupGameOver");
    EXPECT_EQ(s.btnPause.name(), "pause");
    EXPECT_EQ(s.btnBack.name(), "backButton");
    EXPECT_EQ(Score::PLAY_BEST_SCORE, "PlayBestScore");
    EXPECT_EQ(Score::ARCADE_BEST_SCORE, "ArcadeBestScore");
  }
}

TEST(MatchRules, TimedMatchEndsAbout59sInAndAPauseAddsItsLength) {
  struct Case {
    double pauseFrom, pauseTo;  // unscaled seconds; equal for no pause
    double endsAt;
  };
  const Case cases[] = {{0, 0, 59.0}, {10, 20, 69.0}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.endsAt);
    Court c("PlayMode", "", withTime(60));
    c.run(1);
    EXPECT_EQ(Score::remainingTime, 59);
    c.runUntil(tc.pauseFrom);
    Score::isGamePaused = tc.pauseTo > tc.pauseFrom;
    c.runUntil(tc.pauseTo);
    if (tc.pauseTo > tc.pauseFrom) {
      EXPECT_EQ(c.e().timeScale(), 0.f);
    }
    Score::isGamePaused = false;
    const int end = runToEnd(c, int(80 / kDt));
    ASSERT_TRUE(Score::isGameOver);
    const double at = end * double(kDt);  // when the ending frame started
    EXPECT_GE(at, tc.endsAt);
    EXPECT_LE(at, tc.endsAt + 2 * kDt);
    EXPECT_EQ(interstitialRequests(c), 0);  // not in the ending frame itself
    c.run(1);
    EXPECT_EQ(interstitialRequests(c), 1);
    EXPECT_EQ(c.e().timeScale(), 1.f);
    c.run(120);
    EXPECT_EQ(interstitialRequests(c), 1);  // once per match
    EXPECT_TRUE(Score::isGameOver);
  }
}

// The clock is the whole seconds of a float difference: at a whole second of frames the
// float time sits a hair past it, which the float subtraction rounds away and a double one
// would not (15 s in, 45 left, not 44).
TEST(MatchRules, TheClockShowsTheTruncatedFloatDifference) {
  Court c("PlayMode", "", withTime(60));
  for (int f = 1; f <= 50 * 60; ++f) {
    c.e().frame(1.f / 60.f);  // not binary-exact, as on a 60 Hz display
    ASSERT_EQ(Score::remainingTime, int(60.f - c.e().timeSinceLevelLoad())) << "frame " << f;
  }
}

TEST(MatchRules, OnlyAnExactZeroAsksForTheInterstitial) {
  struct Case {
    const char* name;
    const char* scene;
    int totalTime;
    float firstFrame;  // seconds of the first frame
    int ballsLeft;     // forced after the first frame in ArcadeMode
    int requests;
  };
  const Case cases[] = {
      {"no time at all", "PlayMode", 0, kDt, 0, 1},
      {"one long frame from 2 s to -1 s", "PlayMode", 2, 3.f, 0, 0},
      {"the last ball spent", "ArcadeMode", 60, kDt, 0, 1},
      {"two misses at once, 1 to -1", "ArcadeMode", 60, kDt, -1, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Court c(tc.scene, "", withTime(tc.totalTime));
    c.e().frame(tc.firstFrame);
    if (std::string(tc.scene) == "ArcadeMode") {
      EXPECT_FALSE(Score::isGameOver);
      Score::ballsLeft = tc.ballsLeft;
    }
    c.run(1);
    EXPECT_TRUE(Score::isGameOver);
    c.run(60);
    EXPECT_EQ(interstitialRequests(c), tc.requests);
    EXPECT_EQ(Score::ballsLeft, 0);  // held at 0 while the match is over
  }
}

TEST(MatchRules, FiveJudgedMissesEndTheLimitedBallsMatch) {
  Court c("ArcadeMode");
  c.run(1);
  BallDropSound& floor = c.the<BallDropSound>();
  ASSERT_EQ(Score::ballsLeft, floor.totalBalls);
  const int misses = floor.totalBalls;
  for (int i = 0; i < misses; ++i) {
    EXPECT_FALSE(Score::isGameOver);
    BallDropSound::isNewBallShoot = true;
    // A thrown ball that lands without scoring.
    eng::ObjRef ball = c.e().instantiate(c.the<ThroughHoop>().basketBall, eng::Vec3(0, 5, 0), eng::Quat(1, 0, 0, 0));
    shot::launch(*ball, 1);
    eng::Collision hit;
    hit.otherObject = ball.get();
    floor.onCollisionEnter(hit);
    c.run(int(0.3f / kDt) + 1);  // the judgement waits 0.3 s
    EXPECT_EQ(Score::ballsLeft, floor.totalBalls - i - 1);
    c.run(10);
  }
  EXPECT_TRUE(Score::isGameOver);
  EXPECT_EQ(interstitialRequests(c), 1);
}

TEST(MatchRules, EachModeStoresItsOwnBestOneFrameAfterTheEndAndKeepsIt) {
  struct Case {
    const char* scene;
    int playBest, arcadeBest;  // stored before the match
    int finalScore;
    int playAfter, arcadeAfter;
  };
  const Case cases[] = {{"PlayMode", 5, 0, 7, 7, 0},
                        {"PlayMode", 5, 0, 5, 5, 0},
                        {"ArcadeMode", 5, 3, 7, 5, 7},
                        {"ArcadeMode", 0, 9, 4, 0, 9}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(tc.scene) + " " + std::to_string(tc.finalScore));
    const std::string keep = court::makeTempDir();
    court::Options o = withTime(0);
    o.prefsPath = keep + "/prefs.sqlite";
    {
      auto store = eng::PrefsStore::open(o.prefsPath, [](const std::string&) {});
      store->setInt("PlayBestScore", tc.playBest);
      store->setInt("ArcadeBestScore", tc.arcadeBest);
    }
    {
      Court c(tc.scene, "", o);
      c.run(1);
      Score::score = tc.finalScore;
      if (std::string(tc.scene) == "ArcadeMode") Score::ballsLeft = 0;
      runToEnd(c, 10);
      ASSERT_TRUE(Score::isGameOver);
      EXPECT_EQ(eng::Prefs::getInt("PlayBestScore"), tc.playBest);  // not yet in the ending frame
      EXPECT_EQ(eng::Prefs::getInt("ArcadeBestScore"), tc.arcadeBest);
      c.run(1);
      EXPECT_EQ(eng::Prefs::getInt("PlayBestScore"), tc.playAfter);
      EXPECT_EQ(eng::Prefs::getInt("ArcadeBestScore"), tc.arcadeAfter);
    }
    {
      // A later run of the program reads what the match stored.
      auto store = eng::PrefsStore::open(o.prefsPath, [](const std::string&) {});
      EXPECT_EQ(store->getInt("PlayBestScore"), tc.playAfter);
      EXPECT_EQ(store->getInt("ArcadeBestScore"), tc.arcadeAfter);
    }
    std::filesystem::remove_all(keep);
  }
}

TEST(MatchRules, PointsAfterTheEndStillRaiseTheBest) {
  Court c("PlayMode", "", withTime(0));
  c.run(3);
  ASSERT_TRUE(Score::isGameOver);
  Score::score = 4;
  c.run(1);
  EXPECT_EQ(eng::Prefs::getInt("PlayBestScore"), 4);
  Score::score = 9;
  c.run(1);
  EXPECT_EQ(eng::Prefs::getInt("PlayBestScore"), 9);
}

TEST(MatchRules, AnEndReachedUnderThePauseKeepsTheClockStopped) {
  Court c("PlayMode", "", withTime(1));
  c.run(1);
  ASSERT_EQ(Score::remainingTime, 0);
  Score::isGamePaused = true;  // pressed in the frame the stored time became 0
  c.run(1);
  EXPECT_TRUE(Score::isGameOver);
  c.run(30);
  EXPECT_EQ(c.e().timeScale(), 0.f);
  EXPECT_TRUE(Score::isGamePaused);
  EXPECT_EQ(interstitialRequests(c), 1);
}

TEST(MatchRules, TurnTakingCourtsHaveNoEnd) {
  for (const char* scene : {"VsModeL1", "VsModeL2", "VsModeL3"}) {
    SCOPED_TRACE(scene);
    Court c(scene, "", withTime(0));
    c.run(1);
    if (c.all<Score>().empty()) continue;  // a court may leave the rules out
    Score::remainingTime = 42;
    c.run(120);
    EXPECT_FALSE(Score::isGameOver);
    EXPECT_EQ(Score::remainingTime, 42);
    Score::isGamePaused = true;
    c.run(2);
    EXPECT_EQ(c.e().timeScale(), 0.f);
    EXPECT_EQ(eng::Prefs::getInt("ArcadeBestScore"), 0);
  }
}

TEST(MatchRules, SetScoreToZeroClearsTheScoreHalfASecondLater) {
  Court c("PlayMode");
  c.run(1);
  Score::score = 9;
  eng::Registry::instance().of<Score>().op("SetScoreToZero")->call(c.the<Score>(), eng::OpArg{});
  c.run(int(0.5f / kDt) - 1);
  EXPECT_EQ(Score::score, 9);
  c.run(1);
  EXPECT_EQ(Score::score, 0);
}
