// The menu screen through real touches in the real "Main Menu" scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/score.h"
#include "platform/audio/source.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "ui/main_menu.h"
#include "support/menu_layout.h"

namespace {

using namespace uitest;
using eng::gui::ControlState;

// Looks the component up afresh on each call and checks neither step, so use it only while the
// menu scene is loaded, not after Play or Practice has switched scenes.
MainMenu& menuOf(Game& g) { return *g.engine().find("Menu")->getComponent<MainMenu>(); }

// Takes a by value, so the caller's list stays as it was and only the copy grows.
std::vector<Cmd> concat(std::vector<Cmd> a, const std::vector<Cmd>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The eight rows of the menu itself: 3 pictures, then the 5 buttons.
constexpr size_t kMenuRows = 8;

// Judges only the first eight rows; those of an open window come after them and may have any
// state. The ASSERT leaves this helper alone, and the calling test goes on.
void expectMenuEnabled(const eng::gui::DrawList& list, bool enabled) {
  ASSERT_GE(list.size(), kMenuRows);
  for (size_t i = 0; i < kMenuRows; ++i)
    EXPECT_EQ(list[i].state == ControlState::Disabled, !enabled) << describe(list[i]);
}

// Ties a window to the button that opens it, the MainMenu flag that says it is open (read as
// menuOf(g).*w.open) and a function that builds its expected rows.
struct Window {
  const char* name;
  eng::Vec2 opener;
  bool MainMenu::*open;
  std::vector<Cmd> (*rows)();
};
// The settings rows expect both switches on, which holds for games started without stored
// preferences, as the tests using this table do.
const Window kWindows[] = {
    {"help", menu::kInfo, &MainMenu::showHelp, helpRows},
    {"settings", menu::kSettings, &MainMenu::showSettings, [] { return settingsRows("on", "on"); }},
};

TEST(MainMenuLayout, RowsInOrderAtEveryScreenSize) {
  const Screen screens[] = {{1280, 800}, {1920, 1080}, {960, 640}};
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    {
      // The inner block ends this game before the loop below starts its own.
      Game g({.screen = s});
      g.run(1);
      EXPECT_TRUE(drawnInOrder(g.drawList(), 0, menuRows(), s));
      expectMenuEnabled(g.drawList(), true);
    }
    for (const Window& w : kWindows) {
      SCOPED_TRACE(w.name);
      Game g({.screen = s});
      g.tap(w.opener);
      // The window is drawn in the very pass whose button opened it.
      EXPECT_TRUE(drawnInOrder(g.drawList(), 0, concat(menuRows(), w.rows()), s));
      g.run(1);
      EXPECT_TRUE(drawnInOrder(g.drawList(), 0, concat(menuRows(), w.rows()), s));
      // Checked only after the extra frame; for the pass that opened the window, the test looks at
      // the rows alone and not at the buttons' state.
      expectMenuEnabled(g.drawList(), false);
    }
  }
}

TEST(MainMenuLayout, PlayButtonOnAFullHdScreen) {
  Game g({.screen = {1920, 1080}});
  g.run(1);
  // Row 3 is the first button, after the three pictures. Each axis scales by itself: 1920 / 1280 =
  // 1.5 turns the width 300 into 450, and 1080 / 800 = 1.35 turns the height 150 into 202.5.
  const eng::Rect r = g.drawList().at(3).screenRect;
  EXPECT_FLOAT_EQ(r.x, 735);
  EXPECT_FLOAT_EQ(r.y, 769.5f);
  EXPECT_FLOAT_EQ(r.width, 450);
  EXPECT_FLOAT_EQ(r.height, 202.5f);
}

TEST(MainMenu, CloseStillDrawsTheWindowInThatPassAndFreesTheMenuAfter) {
  for (const Window& w : kWindows) {
    SCOPED_TRACE(w.name);
    Game g({});
    g.tap(w.opener);
    g.tap(menu::kClose);
    // The flag has already dropped although this pass still draws the window; the rows shrink to
    // the plain menu one frame later.
    EXPECT_FALSE(menuOf(g).*w.open);
    EXPECT_TRUE(drawnInOrder(g.drawList(), 0, concat(menuRows(), w.rows()), Screen{}));
    g.run(1);
    EXPECT_TRUE(drawnInOrder(g.drawList(), 0, menuRows(), Screen{}));
    expectMenuEnabled(g.drawList(), true);
  }
}

TEST(MainMenu, MenuButtonsIgnorePressesWhileAWindowIsOpen) {
  const eng::Vec2 buttons[] = {menu::kPlay, menu::kSettings, menu::kPractice, menu::kQuit, menu::kInfo};
  for (const Window& w : kWindows)
    for (const eng::Vec2 b : buttons) {
      SCOPED_TRACE(std::string(w.name) + " open, press at " + std::to_string(b.x) + ", " + std::to_string(b.y));
      Game g({});
      // A marker value: Play and Practice set the score to 0, so a 9 that survives shows that
      // neither took effect. The score is static and not part of the game object.
      Score::score = 9;
      g.tap(w.opener);
      ASSERT_TRUE(menuOf(g).*w.open);
      g.tap(b);
      g.run(1);
      EXPECT_EQ(g.engine().sceneName(), "Main Menu");
      EXPECT_FALSE(g.engine().quitRequested());
      EXPECT_EQ(Score::score, 9);
      // This one request came from opening the window; the press on the covered button must add
      // none.
      EXPECT_EQ(Game::adRequests(), 1);
      EXPECT_TRUE(menuOf(g).*w.open);
      EXPECT_EQ(menuOf(g).showHelp && menuOf(g).showSettings, false);
      // Once closed, the menu answers again.
      g.tap(menu::kClose);
      g.tap(menu::kInfo);
      EXPECT_TRUE(menuOf(g).showHelp);
      // The first opening plus this Info press: 1 + 1 = 2.
      EXPECT_EQ(Game::adRequests(), 2);
    }
}

TEST(MainMenu, InfoAndSettingsAskForAnInterstitial) {
  struct Case {
    const char* name;
    eng::Vec2 button;
    bool adsController;
    bool helpOpen, settingsOpen;
    int requests, errors;
  };
  // Without an ad controller each request is logged as an error, and the window opens anyway.
  const Case cases[] = {
      {"info", menu::kInfo, true, true, false, 1, 0},
      {"settings", menu::kSettings, true, false, true, 1, 0},
      {"info, no ad controller", menu::kInfo, false, true, false, 0, 1},
      {"settings, no ad controller", menu::kSettings, false, false, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g({.adsController = c.adsController});
    g.tap(c.button);
    // One more frame, so a request repeated on each frame would push the counts past 1.
    g.run(1);
    EXPECT_EQ(menuOf(g).showHelp, c.helpOpen);
    EXPECT_EQ(menuOf(g).showSettings, c.settingsOpen);
    EXPECT_EQ(Game::adRequests(), c.requests);
    EXPECT_EQ(g.engine().errorCount(), c.errors);
    // Counts lines that start with the menu's error prefix. As errorCount() must equal the same
    // number, no error from elsewhere can hide in it.
    int logged = 0;
    for (const std::string& line : g.log())
      logged += line.rfind("Error in GUI pass of MainMenu on \"Menu\": ", 0) == 0;
    EXPECT_EQ(logged, c.errors);
  }
}

TEST(MainMenu, QuitEndsTheApplication) {
  Game g({});
  g.tap(menu::kQuit);
  EXPECT_TRUE(g.engine().quitRequested());
  EXPECT_EQ(Game::adRequests(), 0);
}

TEST(MainMenu, BackKeyIsNotAnswered) {
  Game g({});
  g.backKey();
  // Further frames give a delayed reaction time to show.
  g.run(2);
  EXPECT_EQ(g.engine().sceneName(), "Main Menu");
  EXPECT_FALSE(g.engine().quitRequested());
  EXPECT_TRUE(drawnInOrder(g.drawList(), 0, menuRows(), Screen{}));
}

TEST(MainMenu, PlayAndPracticeStartTheirMatchFromScoreZero) {
  const struct {
    eng::Vec2 button;
    const char* scene;
  } cases[] = {{menu::kPlay, "PlayMode"}, {menu::kPractice, "ArcadeMode"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Game g({});
    // A leftover score from an earlier match; without it, the 0 below could simply be the starting
    // value.
    Score::score = 12;
    g.tap(c.button);
    // The tap's two frames are enough: the new scene is in place once the frame with the release
    // has run.
    EXPECT_EQ(g.engine().sceneName(), c.scene);
    EXPECT_EQ(Score::score, 0);
    EXPECT_EQ(Game::adRequests(), 0);  // starting a game never asks for an ad
  }
}

}  // namespace
