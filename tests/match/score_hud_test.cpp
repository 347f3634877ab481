// The HUD, pause and game-over screens of the real match scenes, driven by touches.
#include <gtest/gtest.h>

#include <string>

#include "hoop/through_hoop.h"
#include "match/score.h"
#include "platform/prefs/prefs.h"
#include "support/hud_layout.h"
#include "support/menu_layout.h"

namespace {

using namespace uitest;

// Any scene other than PlayMode counts as a limited-balls one here, so VsModeL1 is checked against
// the arcade best and the balls left.
const char* bestKey(const std::string& scene) { return scene == "PlayMode" ? "PlayBestScore" : "ArcadeBestScore"; }
int best(const std::string& scene) { return eng::Prefs::getInt(bestKey(scene)); }
int rightNumber(const std::string& scene) { return scene == "PlayMode" ? Score::remainingTime : Score::ballsLeft; }

// The two stored bests differ, so a screen that reads the other mode's key shows 23 where 17 is
// expected, or the reverse.
Game::Options match(const char* scene, Screen screen = {}) {
  return {.scene = scene, .screen = screen, .intPrefs = {{"PlayBestScore", 17}, {"ArcadeBestScore", 23}}};
}

::testing::AssertionResult showsHud(Game& g, const std::string& scene, const Screen& s = {}) {
  // The expected rows are built from the live values at the moment of the call, while the draw
  // list comes from the last frame. After changing a score or a best, run a frame before asking.
  return drawnInOrder(withoutPowerBar(g.drawList()), 0, hudRows(scene, Score::score, best(scene), rightNumber(scene)),
                      s);
}
::testing::AssertionResult showsWindow(Game& g, bool gameOver, const std::string& background, int score,
                                       const Screen& s = {}) {
  // The score comes from the caller, since the game-over window may show an older one than
  // Score::score; the best is read from the preferences for the scene now loaded.
  const std::string scene = g.engine().sceneName();
  return drawnInOrder(withoutPowerBar(g.drawList()), 0, windowRows(gameOver, background, score, best(scene)), s);
}

// Ends the match the way its mode ends: the clock runs out, or the balls are spent.
void endMatch(Game& g) {
  if (g.engine().sceneName() == "PlayMode")
    g.the<Score>().totalTime = 0;
  else
    Score::ballsLeft = 0;
  // The limit keeps a match that never ends from hanging the test. A failed ASSERT leaves only
  // this helper, and the calling test goes on.
  ASSERT_TRUE(g.runUntil([] { return Score::isGameOver; }, 200));
}

TEST(HudLayout, RowsInOrderInEveryMatchScene) {
  for (const char* scene : {"PlayMode", "ArcadeMode", "VsModeL1"})
    for (const Screen s : {Screen{1280, 800}, Screen{1920, 1080}}) {
      SCOPED_TRACE(std::string(scene) + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
      Game g(match(scene, s));
      g.run(2);
      Score::score = 4;
      g.run(1);
      EXPECT_TRUE(showsHud(g, scene, s));
      // A best score this run stores shows in the next pass.
      eng::Prefs::setInt(bestKey(scene), 31);
      // 31 differs from both stored bests, 17 and 23, so a number remembered from the scene start
      // would fail in this pass.
      g.run(1);
      EXPECT_TRUE(showsHud(g, scene, s));
    }
}

TEST(MatchScreens, GameOverOverPauseOverHud) {
  const struct {
    bool over, paused;
    int screen;  // 0 HUD, 1 pause window, 2 game-over window
  } cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 2}, {true, true, 2}};
  for (const Screen s : {Screen{1280, 800}, Screen{1920, 1080}})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string("over ") + (c.over ? "yes" : "no") + ", paused " + (c.paused ? "yes" : "no") + ", " +
                   std::to_string(s.width) + "x" + std::to_string(s.height));
      // The scene start clears both flags, so the match has to be running before they are forced;
      // set earlier, they would be lost.
      Game g(match("PlayMode", s));
      g.run(2);
      Score::score = 3;
      Score::isGameOver = c.over;
      Score::isGamePaused = c.paused;
      g.run(1);
      // The pause window is expected with the game-over image here, because the flag was set
      // directly. It is the pause button that switches the image to popupPause.
      EXPECT_TRUE(c.screen == 0 ? showsHud(g, "PlayMode", s) : showsWindow(g, c.screen == 2, "popupGameOver", 3, s));
    }
}

TEST(MatchScreens, PauseAsksForAnAdEveryTimeAndResumeRestoresTheMusic) {
  Game g(match("PlayMode"));
  g.run(4);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("pause " + std::to_string(round));
    g.tap(hud::kPause);
    // The press ran inside the HUD pass, which went on to draw its back button.
    EXPECT_TRUE(showsHud(g, "PlayMode"));
    EXPECT_TRUE(Score::isGamePaused);
    EXPECT_EQ(Game::adRequests(), round);
    EXPECT_EQ(g.the<Score>().popBgTex.name(), "popupPause");
    g.run(1);  // the rules stop the clock from the frame after the press
    const float clock = g.engine().time();
    g.run(5);
    EXPECT_TRUE(showsWindow(g, false, "popupPause", Score::score));
    EXPECT_EQ(g.engine().time(), clock);  // the rules hold the time scale at 0

    g.tap(hud::kWindowRight);
    EXPECT_FALSE(Score::isGamePaused);
    // The log is kept over all rounds, so each resume must add exactly one line.
    EXPECT_EQ(g.logCount("Music Settings"), round);
    EXPECT_EQ(g.the<Score>().popBgTex.name(), "popupGameOver");
    g.run(2);  // and start it again one frame late, too
    EXPECT_TRUE(showsHud(g, "PlayMode"));
    EXPECT_GT(g.engine().time(), clock);
  }
}

TEST(MatchScreens, LeavingThePauseForTheMenuKeepsTheClockStoppedUntilTheNextMatch) {
  Game g(match("PlayMode"));
  g.run(4);
  g.tap(hud::kPause);
  g.run(1);
  // The pause flag is static and loading the menu does not reset it, so the time scale stays at 0
  // there and the menu has to take touches with the clock stopped. Only the start of the next
  // match clears the flag, and the scale is back at 1 within the two frames run below.
  g.tap(hud::kWindowMenu);
  EXPECT_EQ(g.engine().sceneName(), "Main Menu");
  g.run(3);
  EXPECT_TRUE(Score::isGamePaused);
  EXPECT_EQ(g.engine().timeScale(), 0.f);
  g.tap(menu::kPlay);
  EXPECT_EQ(g.engine().sceneName(), "PlayMode");
  g.run(2);
  EXPECT_FALSE(Score::isGamePaused);
  EXPECT_EQ(g.engine().timeScale(), 1.f);
  EXPECT_TRUE(showsHud(g, "PlayMode"));
}

TEST(MatchScreens, BackButtonOnlyGoesToTheMenu) {
  for (const char* scene : {"PlayMode", "ArcadeMode"}) {
    SCOPED_TRACE(scene);
    Game g(match(scene));
    g.run(2);
    Score::score = 8;
    g.tap(hud::kBack);
    EXPECT_EQ(g.engine().sceneName(), "Main Menu");
    // Going back leaves the score as it is, unlike a restart, which sets it to 0.
    EXPECT_EQ(Score::score, 8);
    EXPECT_FALSE(Score::isGamePaused);
    EXPECT_EQ(Game::adRequests(), 0);
  }
}

TEST(MatchScreens, PauseWithoutAnAdControllerLogsItAndStillPauses) {
  Game g(match("PlayMode"));
  // Whatever the scene brings: this match has no ad controller.
  g.engine().setFrameObserver(nullptr);
  // The search is repeated until it finds nothing, in case the scene holds several objects of that
  // name. A frame runs after each removal, before the next search.
  for (eng::ObjRef ads = g.engine().find("AdsController"); ads; ads = g.engine().find("AdsController")) {
    g.engine().destroy(*ads);
    g.run(1);
  }
  g.run(2);
  // The count is taken after the removal, so only errors from the press onwards are compared.
  const int errorsBefore = g.engine().errorCount();
  g.tap(hud::kPause);
  g.run(1);
  EXPECT_EQ(g.engine().errorCount(), errorsBefore + 1);
  EXPECT_TRUE(Score::isGamePaused);
  EXPECT_EQ(g.the<Score>().popBgTex.name(), "popupPause");
  EXPECT_FALSE(showsHud(g, "PlayMode"));
  int logged = 0;
  // A match at position 0 means the line starts with this text; the comparison adds 1 or 0.
  for (const std::string& line : g.log()) logged += line.rfind("Error in GUI pass of Score on ", 0) == 0;
  EXPECT_EQ(logged, 1);
}

TEST(GameOver, FrozenScoreBesideABestThatStillRises) {
  // The stored best starts below the final score so that it has to rise: it goes 2, 5, 9 while the
  // window stays at 5.
  Game g({.scene = "PlayMode", .intPrefs = {{"PlayBestScore", 2}}});
  g.run(2);
  Score::score = 5;
  endMatch(g);
  // The first game-over pass freezes the score and still shows the old best.
  EXPECT_TRUE(showsWindow(g, true, "popupGameOver", 5));
  EXPECT_EQ(best("PlayMode"), 2);
  g.run(1);
  EXPECT_EQ(best("PlayMode"), 5);
  EXPECT_TRUE(showsWindow(g, true, "popupGameOver", 5));
  // A ball still in flight scores: the best follows the live score, the window does not.
  Score::score = 9;
  g.run(1);
  EXPECT_EQ(best("PlayMode"), 9);
  EXPECT_TRUE(showsWindow(g, true, "popupGameOver", 5));
  EXPECT_EQ(g.the<Score>().currentScore, 5);
}

TEST(GameOver, EndingUnderThePauseKeepsThePauseImage) {
  Game g(match("ArcadeMode"));
  g.run(2);
  g.tap(hud::kPause);
  g.run(1);
  ASSERT_TRUE(Score::isGamePaused);
  endMatch(g);
  // The press put popupPause in place and only a resume puts popupGameOver back. The end of the
  // match does not touch the image, so the game-over window appears on the pause background.
  EXPECT_TRUE(showsWindow(g, true, "popupPause", Score::score));
}

TEST(GameOver, RestartReloadsTheSceneAndMenuLeavesIt) {
  const struct {
    const char* scene;
    eng::Vec2 button;
    const char* goesTo;
    // Serves both as the expected number of restart lines in the log and as the switch between the
    // two sets of expectations below.
    int restarts;
  } cases[] = {
      {"PlayMode", hud::kWindowRight, "PlayMode", 1},
      {"ArcadeMode", hud::kWindowRight, "ArcadeMode", 1},
      {"PlayMode", hud::kWindowMenu, "Main Menu", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " to " + c.goesTo);
    Game g(match(c.scene));
    g.run(2);
    Score::score = 40;
    ThroughHoop::hitCount = 3;
    endMatch(g);
    // The best is stored one frame after the end, so without this frame the check for 40 would
    // still read the old value.
    g.run(1);
    ASSERT_EQ(best(c.scene), 40);
    const int framesBefore = g.engine().frameCount();
    g.tap(c.button);
    EXPECT_EQ(g.logCount("Restart Called"), c.restarts);
    EXPECT_EQ(Score::score, c.restarts ? 0 : 40);
    EXPECT_EQ(g.engine().sceneName(), c.goesTo);
    // The tap accounts for both frames, and loading a scene does not set the frame count back.
    EXPECT_EQ(g.engine().frameCount(), framesBefore + 2);
    g.run(2);
    // A fresh scene: the match runs again; streak and best scores live on.
    EXPECT_EQ(ThroughHoop::hitCount, 3);
    EXPECT_EQ(best(c.scene), 40);
    if (c.restarts) {
      EXPECT_FALSE(Score::isGameOver);
      EXPECT_FALSE(g.the<Score>().isScoreSet);
      // A restart leads to a scene of the same name, so the name alone cannot prove a reload; the
      // short time since loading does.
      EXPECT_LT(g.engine().timeSinceLevelLoad(), 0.1f);
      EXPECT_TRUE(showsHud(g, c.scene));
    }
  }
}

}  // namespace
