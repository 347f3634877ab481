// The five screens through the real renderer, offscreen: the artwork sits where the
// layout puts it (under the invisible buttons too) and the numbers can be read.
// With BB_SCREENSHOT_DIR set, the pictures are kept there (scripts/make_screenshots.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "match/score.h"
#include "match/shot_feedback.h"
#include "match/spot_hint.h"
#include "shared/shot_events.h"
#include "shooting/new_ball.h"
#include "platform/sdl/gl/renderer.h"
#include "shooting/new_ball.h"
#include "platform/sdl/sdl_window.h"
#include "support/hud_layout.h"
#include "support/menu_layout.h"
#include "support/picture.h"

namespace {

using namespace uitest;
using eng::Rect;

// Text colours of the style sheet's number and description styles.
const Rgba kWindowInk{20, 31, 64};
const Rgba kWhiteInk{255, 255, 255};
const Rgba kDescriptionInk{235, 242, 255};

class ScreensRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* keep = std::getenv("BB_SCREENSHOT_DIR");
    dir_ = keep && *keep ? std::filesystem::path(keep)
                         : std::filesystem::temp_directory_path() / ("bb_screens_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    eng::WindowConfig wc;
    wc.offscreen = true;
    wc.vsync = false;
    window_ = new eng::SdlWindow(wc);
    renderer_ = new eng::GlRenderer(*window_, eng::GlRendererConfig{});
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    const char* keep = std::getenv("BB_SCREENSHOT_DIR");
    if (!(keep && *keep)) std::filesystem::remove_all(dir_);
  }

  // Draws the game's next frame and reads it back.
  static Picture shoot(Game& g, const std::string& name) {
    g.engine().setRenderer(renderer_);
    g.run(1);
    g.engine().setRenderer(nullptr);
    const std::string path = (dir_ / (name + ".png")).string();
    EXPECT_TRUE(renderer_->screenshot(path));
    return Picture(path);
  }

  static inline std::filesystem::path dir_;
  static inline eng::SdlWindow* window_ = nullptr;
  static inline eng::GlRenderer* renderer_ = nullptr;
};

Rect centred(const char* texture) {
  const eng::Vec2 s = textureSize(texture);
  return {(1280 - s.x) / 2, (800 - s.y) / 2, s.x, s.y};
}

TEST_F(ScreensRender, MenuShowsItsButtonsOverTheBackdrop) {
  Game g({});
  g.run(2);
  const Picture shot = shoot(g, "menu");
  ASSERT_TRUE(shot.ok());
  const eng::Vec2 panel = textureSize("btns_bg");
  EXPECT_TRUE(showsArt(shot, "btns_bg", {(1280 - panel.x) / 2, (800 - panel.y) / 2 - 50, panel.x, panel.y}));
  const struct {
    const char* art;
    Rect at;
  } buttons[] = {{"btnPlay", {490, 570, 300, 150}},     {"btnSettings", {960, 690, 225, 100}},
                 {"btnPractice", {800, 590, 225, 100}}, {"btnQuit", {120, 690, 225, 100}},
                 {"btnInfo", {260, 590, 225, 100}}};
  for (const auto& b : buttons) EXPECT_TRUE(showsArt(shot, b.art, b.at));
}

TEST_F(ScreensRender, SettingsWindowShowsBothSwitchesAndItsText) {
  Game g({.prefs = {{"Music", "OFF"}}});
  g.tap(menu::kSettings);
  const Picture shot = shoot(g, "settings");
  ASSERT_TRUE(shot.ok());
  const Rect window = centred("popupBg");
  // The close button is invisible: the cross of the window's own art shows through.
  EXPECT_TRUE(showsArt(shot, "popupBg", window, {995, 200, 70, 70}));
  EXPECT_TRUE(showsArt(shot, "popupBg", window, {150, 480, 980, 170}));
  const eng::Vec2 on = textureSize("on");
  EXPECT_TRUE(showsArt(shot, "on", {810, 360, on.x, on.y - 10}, 0.8f));  // squeezed to h - 10
  EXPECT_TRUE(showsArt(shot, "off", {810, 440, on.x, on.y - 10}, 0.8f));
  const struct {
    Rect at;
    Rgba ink;
    int atLeast;
  } texts[] = {{{400, 195, 600, 60}, kWhiteInk, 1200},       // "Settings"
               {{320, 365, 120, 30}, kDescriptionInk, 300},  // "Sounds"
               {{320, 440, 120, 30}, kDescriptionInk, 250}};  // "Music"
  for (const auto& t : texts) EXPECT_GE(inkOver(shot, "popupBg", window, t.at, t.ink), t.atLeast);
}

TEST_F(ScreensRender, HelpWindowWrapsItsLinesWithoutOverlap) {
  Game g({});
  g.tap(menu::kInfo);
  const Picture shot = shoot(g, "help");
  ASSERT_TRUE(shot.ok());
  const Rect window = centred("popupBg");
  EXPECT_TRUE(showsArt(shot, "popupBg", window, {995, 200, 70, 70}));
  // Every line has ink; the long fourth line wraps within the text width and leaves a
  // clear gap above the fifth.
  for (const float y : {300.f, 350.f, 400.f, 450.f, 480.f, 540.f})
    EXPECT_GE(inkOver(shot, "popupBg", window, {200, y, 880, 28}, kDescriptionInk), 300) << y;
  EXPECT_LT(inkOver(shot, "popupBg", window, {200, 512, 880, 24}, kDescriptionInk), 20);
  EXPECT_LT(inkOver(shot, "popupBg", window, {1080, 300, 40, 300}, kDescriptionInk), 20);
}

TEST_F(ScreensRender, HudPrintsTheNumbersBesideTheirCaptions) {
  Game g({.scene = "PlayMode", .intPrefs = {{"PlayBestScore", 34}}});
  g.run(30);
  Score::score = 12;
  const Picture shot = shoot(g, "hud");
  ASSERT_TRUE(shot.ok());
  const eng::Vec2 cap = textureSize("btnScore");
  const float left = 0.2f * cap.x, right = 1280 - 1.2f * cap.x;
  const struct {
    const char* art;
    Rect at;
  } images[] = {{"btnScore", {left, 10, cap.x, cap.y}},
                {"btnLastScore", {left, 100, cap.x, cap.y}},
                {"btnTimeLeft", {right, 10, cap.x, cap.y}},
                {"pause", {1184, 704, 80, 80}},
                {"backButton", {16, 704, 80, 80}}};
  for (const auto& i : images) EXPECT_TRUE(showsArt(shot, i.art, i.at)) << i.art;
  // White digits, centred under their captions: score, best and time left.
  for (const Rect r : {Rect{left, 60, cap.x, cap.y}, Rect{left, 150, cap.x, cap.y}, Rect{right, 60, cap.x, cap.y}}) {
    SCOPED_TRACE(r.y);
    EXPECT_GE(inkIn(shot, r, kWhiteInk), 150);  // about half of one digit
    EXPECT_NEAR(inkCentreX(shot, r, kWhiteInk), r.x + r.width / 2, 12);
  }
}

// The window's own artwork shows under its two invisible buttons, and the numbers sit
// centred in the wells of the art.
void expectWindow(const Picture& shot, const char* art, float scoreY, float bestY) {
  const Rect window = centred(art);
  EXPECT_TRUE(showsArt(shot, art, window, 0.85f));
  for (const Rect b : {Rect{330, 500, 210, 70}, Rect{730, 500, 210, 70}}) EXPECT_TRUE(showsArt(shot, art, window, b));
  for (const float y : {scoreY, bestY}) {
    SCOPED_TRACE(y);
    const Rect well{730, y, 200, 60};
    EXPECT_GE(inkOver(shot, art, window, well, kWindowInk), 150);
    EXPECT_NEAR(inkCentreX(shot, well, kWindowInk), well.x + well.width / 2, 10);
  }
}

TEST_F(ScreensRender, PauseWindowPrintsTheScoreInItsWells) {
  Game g({.scene = "PlayMode", .intPrefs = {{"PlayBestScore", 34}}});
  g.run(30);
  Score::score = 12;
  g.tap(hud::kPause);
  const Picture shot = shoot(g, "pause");
  ASSERT_TRUE(shot.ok());
  expectWindow(shot, "popupPause", 340, 400);
}

TEST_F(ScreensRender, GameOverWindowPrintsTheFinalScore) {
  Game g({.scene = "PlayMode", .intPrefs = {{"PlayBestScore", 34}}});
  g.run(30);
  Score::score = 7;
  g.the<Score>().totalTime = 0;
  g.run(3);
  const Picture shot = shoot(g, "game_over");
  ASSERT_TRUE(shot.ok());
  expectWindow(shot, "popupGameOver", 330, 395);
}

}  // namespace

namespace {

// Feedback inks, as the pop-ups and the hint print them.
const Rgba kSwishInk{140, 230, 255};
const Rgba kHintInk{255, 217, 89};
const Rgba kFireInk{255, 158, 31};

}  // namespace

TEST_F(ScreensRender, BasketPopUpsPrintOverTheCourtAndLeaveTheButtonsClear) {
  Game g({.scene = "PlayMode", .intPrefs = {{"ThrowHintDone", 1}}});
  g.run(30);
  g.the<ShotFeedback>().basket({shot::Flight{}, 5.f});
  g.run(3);
  const Picture plain = shoot(g, "popup");
  ASSERT_TRUE(plain.ok());
  EXPECT_GE(inkIn(plain, {560, 466, 160, 84}, kWhiteInk), 600);  // "+1", in the slot below the ring
  EXPECT_GE(inkIn(plain, {540, 538, 200, 46}, kSwishInk), 300);   // "SWISH"
  for (const auto& [art, at] : {std::pair{"pause", Rect{1184, 704, 80, 80}}, std::pair{"backButton", Rect{16, 704, 80, 80}}})
    EXPECT_TRUE(showsArt(plain, art, at)) << art;

  g.run(90);  // that pop-up is gone; a fire ball's basket and a miss follow
  g.the<ShotFeedback>().basket({shot::Flight{.kind = shot::BallKind::Fire, .touched = true}, 5.f});
  g.run(3);
  const Picture fire = shoot(g, "popup_fire");
  EXPECT_GE(inkIn(fire, {560, 466, 160, 84}, kFireInk), 600);  // "+5"
  EXPECT_LT(inkIn(fire, {540, 538, 200, 46}, kSwishInk), 20);   // off the rim: no "SWISH"
}

TEST_F(ScreensRender, FirstMatchHintPrintsInItsPanelUntilTheFirstThrow) {
  Game g({.scene = "PlayMode"});
  g.run(30);
  const Picture hint = shoot(g, "hint");
  ASSERT_TRUE(hint.ok());
  EXPECT_GE(inkIn(hint, {420, 170, 440, 56}, kHintInk), 800);          // "swipe, hold, lift"
  EXPECT_GE(inkIn(hint, {500, 232, 370, 90}, kDescriptionInk), 600);  // its three steps
  // The panel under them is dark, whatever the crowd behind it shows.
  int dark = 0;
  for (int y = 175; y < 315; y += 5) dark += hint.at(406, y).brightness() < 120;
  EXPECT_GE(dark, 26);
  // The first throw takes it away.
  NewBall& nb = g.the<NewBall>();
  ASSERT_TRUE(nb.shoot(nb.shootBall));
  g.run(2);
  const Picture after = shoot(g, "hint_after");
  for (const auto& d : g.drawList()) EXPECT_NE(d.text, "swipe, hold, lift");
  // The arena's scoreboard may glow behind that place, but with less ink than the title had.
  EXPECT_LT(inkIn(after, {420, 170, 440, 56}, kHintInk), inkIn(hint, {420, 170, 440, 56}, kHintInk));
}

// The spot hint after two misses from a spot, at the foot of the screen between the HUD's
// corner buttons, over the court: its title and its line print in their panel.
TEST_F(ScreensRender, SpotHintPrintsAtTheFootOfTheScreen) {
  Game g({.scene = "PlayMode", .intPrefs = {{"ThrowHintDone", 1}}});
  g.run(30);
  SpotHint& h = g.the<SpotHint>();
  NewBall& n = g.the<NewBall>();
  for (int i = 0; i < 2; ++i) {
    shot::Flight f{.shooter = n.shootBall};
    h.landed({f, true});
  }
  const int k = n.shootBall;
  for (int i = 0; i < 200 && !(n.shootBall == k && !h.text().empty()); ++i) n.UpdatePlayerPos();
  ASSERT_FALSE(h.text().empty());
  g.run(3);
  const Picture hint = shoot(g, "spot_hint");
  ASSERT_TRUE(hint.ok());
  EXPECT_GE(inkIn(hint, {500, 696, 280, 36}, kHintInk), 300);         // "from this spot"
  EXPECT_GE(inkIn(hint, {360, 734, 560, 40}, kDescriptionInk), 400);  // the spot's throw
  for (const auto& [art, at] : {std::pair{"pause", Rect{1184, 704, 80, 80}}, std::pair{"backButton", Rect{16, 704, 80, 80}}})
    EXPECT_TRUE(showsArt(hint, art, at)) << art;
}
