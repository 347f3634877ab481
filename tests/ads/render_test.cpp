// The house ads through the real renderer, offscreen: the menu with its banner at the
// bottom edge, and an interstitial with its close button over a paused match.
// With BB_SCREENSHOT_DIR set, the pictures are kept there (scripts/make_screenshots.sh).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ads/ads_controller.h"
#include "platform/ads/house_ads.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/sdl_window.h"
#include "support/court.h"
#include "support/picture.h"

namespace {

using eng::Rect;
using uitest::Picture;
using uitest::showsArt;

class AdsRender : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* keep = std::getenv("BB_SCREENSHOT_DIR");
    keep_ = keep && *keep;
    dir_ = keep_ ? keep : court::makeTempDir();
    std::filesystem::create_directories(dir_);
    scratch_ = court::makeTempDir();
  }
  void TearDown() override {
    if (!keep_) std::filesystem::remove_all(dir_);
    std::filesystem::remove_all(scratch_);
  }
  // The program's own screenshot of its last frame.
  Picture shoot(const std::string& name, const std::string& args, const std::string& script = "") {
    std::string in;
    if (!script.empty()) {
      in = " --input " + scratch_ + "/" + name + ".txt";
      std::ofstream(scratch_ + "/" + name + ".txt") << script;
    }
    const std::string png = dir_ + "/" + name + ".png";
    const std::string cmd = "MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy " + std::string(BB_BINARY) +
                            " --headless --prefs " + scratch_ + "/" + name + ".sqlite --log /dev/null " + args + in +
                            " --screenshot " + png + " > /dev/null 2>&1";
    const int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
    return Picture(png);
  }
  bool keep_ = false;
  std::string dir_, scratch_;
};

// 320 x 50 points at density 1, centred on the bottom edge of a 1280 x 800 screen.
const Rect kBottomBanner{480, 750, 320, 50};

TEST_F(AdsRender, TheMenuShowsItsBannerAtTheBottomOnceItHasLoaded) {
  const Picture shot = shoot("ads_menu_banner", "--frames 90");
  ASSERT_TRUE(shot.ok());
  EXPECT_TRUE(showsArt(shot, "adBannerArcade", kBottomBanner));
  // Offline the same place shows the menu itself.
  const Picture off = shoot("ads_menu_offline", "--frames 90 --no-ad-fill");
  ASSERT_TRUE(off.ok());
  EXPECT_FALSE(showsArt(off, "adBannerArcade", kBottomBanner, 0.5f));
}

TEST_F(AdsRender, AnInterstitialCoversThePausedMatchWithItsCloseButtonAfterAMoment) {
  // The pause button two seconds in; the ad is up from then and its close button shows
  // two seconds later.
  const std::string pause = "2.0 touch 1 began 1224 56\n2.05 touch 1 ended 1224 56\n";
  const Rect whole{0, 0, 1280, 800}, close{1280 - 12 - 56, 12, 56, 56};
  const Picture early = shoot("ads_interstitial_early", "--scene PlayMode --frames 180", pause);
  ASSERT_TRUE(early.ok());
  EXPECT_TRUE(showsArt(early, "adInterArcade", whole, {200, 200, 880, 400}));
  EXPECT_FALSE(showsArt(early, "adClose", close, 0.5f));
  const Picture later = shoot("ads_interstitial", "--scene PlayMode --frames 300", pause);
  ASSERT_TRUE(later.ok());
  EXPECT_TRUE(showsArt(later, "adInterArcade", whole, {200, 200, 880, 400}));
  EXPECT_TRUE(showsArt(later, "adClose", close));
  // Closed by a tap on that button: the paused match is back, its pause window up.
  const std::string closeTap = "4.5 touch 1 began 1240 760\n4.55 touch 1 ended 1240 760\n";
  const Picture after = shoot("ads_after_close", "--scene PlayMode --frames 330", pause + closeTap);
  ASSERT_TRUE(after.ok());
  EXPECT_FALSE(showsArt(after, "adInterArcade", whole, {200, 200, 880, 400}, 0.5f));
}

TEST_F(AdsRender, AVideoAdCountsDownOverTheMenuThenShowsItsCloseButton) {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  eng::WindowConfig wc;
  wc.offscreen = true;
  wc.vsync = false;
  eng::SdlWindow window(wc);
  eng::GlRenderer renderer(window, eng::GlRendererConfig{});
  court::Court c("Main Menu");
  c.runUntil(1.25);
  c.the<AdsController>().ShowVideoAd();
  const Rect whole{0, 0, 1280, 800}, close{1280 - 12 - 56, 12, 56, 56};
  const auto shot = [&](const std::string& name) {
    c.e().setRenderer(&renderer);
    c.run(1);
    c.e().setRenderer(nullptr);
    EXPECT_TRUE(renderer.screenshot(dir_ + "/" + name + ".png"));
    return Picture(dir_ + "/" + name + ".png");
  };
  const Picture counting = shot("ads_video");
  ASSERT_TRUE(counting.ok());
  EXPECT_TRUE(showsArt(counting, "adVideoCard", whole, {300, 300, 680, 300}));
  EXPECT_FALSE(showsArt(counting, "adClose", close, 0.5f));
  c.runUntil(double(c.e().unscaledTime()) + c.e().facility<eng::HouseAds>().config().videoLength);
  const Picture done = shot("ads_video_done");
  EXPECT_TRUE(showsArt(done, "adClose", close));
}

}  // namespace
