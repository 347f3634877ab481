// A shown interstitial covers the game as another screen covers a phone app: no input
// reaches it and its clock, physics, routines and scheduled calls stand still until the
// close button is tapped; the game then goes on exactly where it was. Offline, every
// request finds nothing loaded and the game plays on.
#include <gtest/gtest.h>

#include "ads_support.h"
#include "match/score.h"
#include "platform/physics/physics.h"
#include "shared/match_state.h"
#include "support/hud_layout.h"

using court::Court;
using namespace adstest;
namespace hud = uitest::hud;

namespace {

court::Options timed(int totalTime, bool fill = true) {
  court::Options o;
  o.totalTime = totalTime;
  o.adFill = fill;
  return o;
}

TEST(AdSuspension, GameTimePhysicsRoutinesAndInputStandStillUntilTheCloseButtonIsTapped) {
  Court c("PlayMode", "", timed(60));
  waitForFill(c);
  Score& score = c.the<Score>();
  // A falling ball, a routine that waits and a scheduled call.
  eng::ObjRef ball = c.e().instantiate(LaunchState::tempBasketBall, {0, 8, -3}, {1, 0, 0, 0});
  ball->getComponent<eng::Rigidbody>()->useGravity = true;
  c.run(3);
  Score::score = 7;
  score.invoke("SetScoreToZero", 0.25f);  // then waits 0.5 s of game time
  ASSERT_TRUE(c.e().find("AdsController")->sendMessage("showAdmobInter"));
  c.run(1);
  ASSERT_TRUE(c.e().suspended());
  const float time = c.e().time(), sinceLoad = c.e().timeSinceLevelLoad();
  const int remaining = Score::remainingTime;
  const eng::Vec3 at = ball->transform().position();
  EXPECT_EQ(records(c, {"\"game\" suspended"}), 1);
  // The pause button under the ad is not reached; nor is the close button before it shows.
  tap(c, hud::kPause);
  EXPECT_FALSE(Score::isGamePaused);
  EXPECT_FALSE(tapClose(c));
  c.runUntil(double(c.e().unscaledTime()) + 3);
  EXPECT_EQ(c.e().time(), time);
  EXPECT_EQ(c.e().timeSinceLevelLoad(), sinceLoad);
  EXPECT_EQ(Score::remainingTime, remaining);
  EXPECT_EQ(ball->transform().position(), at);
  EXPECT_EQ(Score::score, 7);
  EXPECT_EQ(c.e().deltaTime(), 0.f);
  ASSERT_TRUE(tapClose(c));
  EXPECT_EQ(records(c, {"\"interstitial 1\" closed"}), 1);
  EXPECT_FALSE(c.e().suspended());
  EXPECT_EQ(records(c, {"\"game\" resumed"}), 1);
  EXPECT_FALSE(Score::isGamePaused);  // the tap that closed the ad did not reach the game
  // Resumed where it stood: the time since the close, not the time under the ad.
  const float resumedAt = c.e().time();
  EXPECT_LE(resumedAt - time, 3 * c.dt);
  c.runUntil(double(c.e().unscaledTime()) + 1);
  EXPECT_EQ(Score::score, 0);
  EXPECT_LT(ball->transform().position().y, at.y);
  EXPECT_NEAR(c.e().time() - resumedAt, 1.f, 2 * c.dt);
  EXPECT_EQ(Score::remainingTime, int(60.f - c.e().timeSinceLevelLoad()));
  EXPECT_EQ(c.e().errorCount(), 0);
}

TEST(AdSuspension, ThePauseButtonShowsTheInterstitialAndTheMatchIsPausedAfterItsClose) {
  Court c("PlayMode", "", timed(60));
  waitForFill(c);
  tap(c, hud::kPause);
  EXPECT_TRUE(Score::isGamePaused);  // the pause happened in the frame that showed the ad
  EXPECT_TRUE(c.e().suspended());
  c.runUntil(double(c.e().unscaledTime()) + 2.5);
  ASSERT_TRUE(tapClose(c));
  EXPECT_TRUE(Score::isGamePaused);
  tap(c, hud::kWindowRight);  // resume, on the pause window
  EXPECT_FALSE(Score::isGamePaused);
  EXPECT_EQ(c.e().errorCount(), 0);
}

TEST(AdOffline, EveryRequestFindsNothingLoadedAndTheMatchPlaysToItsEnd) {
  Court c("PlayMode", "", timed(8, false));
  c.run(2);
  for (int i = 0; i < 3; ++i) {
    c.runUntil(double(c.e().unscaledTime()) + 1.5);
    tap(c, hud::kPause);
    ASSERT_TRUE(Score::isGamePaused);
    EXPECT_FALSE(c.e().suspended());
    tap(c, hud::kWindowRight);
    ASSERT_FALSE(Score::isGamePaused);
  }
  c.runUntil(double(c.e().unscaledTime()) + 6);
  EXPECT_TRUE(Score::isGameOver);
  // The scene start's attempt, three pauses and the end of the match.
  EXPECT_EQ(c.logCount("Showing Admob Interstitial"), 5);
  EXPECT_EQ(c.logCount("Not Loaded AdmobInter"), 5);
  EXPECT_EQ(records(c, {"ads", " show "}), 0);
  EXPECT_EQ(records(c, {"\"game\" suspended"}), 0);
  EXPECT_GE(records(c, {"ads", "failed: no fill"}), 5);
  EXPECT_FALSE(ads(c).bannerVisible(c.the<AdmobBanner>().bannerView));
  EXPECT_EQ(c.e().errorCount(), 0);
}

}  // namespace
