// The autoplayer's way between matches: it presses play in the menu and restart once
// the match is over, and closes the interstitial in between, so one unattended run keeps
// playing.
#include <gtest/gtest.h>

#include "app/screen_taps.h"
#include "match/score.h"
#include "support/ui_harness.h"

namespace {

using uitest::Game;

TEST(AutoplayScreens, MenuThenMatchThenGameOverThenRestart) {
  Game g({.autoplay = true});
  ASSERT_EQ(g.engine().sceneName(), "Main Menu");
  // The menu is shown a moment, then play is pressed.
  ASSERT_TRUE(g.runUntil([&] { return g.engine().sceneName() == "PlayMode"; }, 200));
  EXPECT_GE(g.engine().unscaledTime(), float(app::ScreenTaps::kDwell));
  EXPECT_EQ(Score::score, 0);

  ASSERT_TRUE(g.runUntil([] { return Score::isGameOver; }, 64 * 70));
  const float overAt = g.engine().unscaledTime();
  EXPECT_EQ(g.logCount("Restart Called"), 0);
  // The end of the match shows an interstitial first: the autoplayer closes it.
  ASSERT_TRUE(g.runUntil([&] { return g.logCount("Restart Called") == 1; }, 64 * 5));
  int shown = 0, closed = 0;
  for (const std::string& r : g.engine().records()) {
    shown += r.find("ads \"interstitial ") != std::string::npos && r.find("\" show ") != std::string::npos;
    closed += r.ends_with("\" closed");
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(closed, 1);
  // The game-over window stayed up for its moment before restart was pressed.
  EXPECT_GE(g.engine().unscaledTime() - overAt, float(app::ScreenTaps::kDwell));
  EXPECT_EQ(g.engine().sceneName(), "PlayMode");
  EXPECT_EQ(Score::score, 0);
  EXPECT_EQ(Game::adRequests(), 1);  // the end of the match asked once; no pause did
  g.run(64 * 5);
  EXPECT_FALSE(Score::isGameOver);
  EXPECT_EQ(g.logCount("Restart Called"), 1);
  EXPECT_EQ(g.engine().errorCount(), 0);
}

}  // namespace
