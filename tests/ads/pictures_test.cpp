// What the ads hold in the real renderer (offscreen): a loaded full-screen ad's picture is
// read when the ad shows and let go when it closes, so that an ad waiting to be shown
// holds no texels; the banner's while it is on the screen.
#include <gtest/gtest.h>

#include <string>

#include "ads_support.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"

using namespace adstest;

namespace {

// The picture a fill gave: the last word of its record line.
std::string filledWith(const court::Court& c, std::string_view slot) {
  const auto lines = c.records({slot, " filled "});
  return lines.empty() ? "" : lines.back().substr(lines.back().rfind(' ') + 1);
}

TEST(AdPictures, AFullScreenAdsPictureIsReadWhenItShowsAndLetGoWhenItCloses) {
  struct Case {
    const char* scene;
    const char* slot;     // in the record
    const char* message;  // to "AdsController", to show it
    double closesAfter;   // seconds until its close button shows
  };
  const Case cases[] = {{"PlayMode", "\"interstitial 1\"", "showAdmobInter", 2.0},
                        {"Main Menu", "\"video\"", "ShowVideoAd", 5.0}};
  bbtest::headlessEnvironment();
  eng::SdlWindow window(eng::WindowConfig{"test", 320, 200, false, false, true});
  eng::GlRenderer renderer(window);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scene);
    court::Court c(k.scene);
    c.e().setRenderer(&renderer);
    waitForFill(c);
    const std::string picture = filledWith(c, k.slot);
    ASSERT_FALSE(picture.empty()) << "no fill recorded";
    c.run(2);
    EXPECT_FALSE(renderer.textureResident(picture)) << picture << " held while it waits to be shown";
    ASSERT_TRUE(c.e().find("AdsController")->sendMessage(k.message));
    c.run(1);
    ASSERT_TRUE(c.e().suspended());
    EXPECT_TRUE(renderer.textureResident(picture)) << picture << " not drawn by the frame that shows it";
    c.runUntil(double(c.e().unscaledTime()) + k.closesAfter + 0.1);
    EXPECT_TRUE(renderer.textureResident(picture)) << picture << " gone while the ad is up";
    ASSERT_TRUE(tapClose(c));
    EXPECT_FALSE(c.e().suspended());
    EXPECT_FALSE(renderer.textureResident(picture)) << picture << " still held once the ad closed";
    EXPECT_EQ(c.e().errorCount(), 0);
    c.e().setRenderer(nullptr);
  }
}

// The menu's banner is held while it shows; a match hides it, and lets it go.
TEST(AdPictures, TheBannersPictureIsHeldWhileItIsOnTheScreen) {
  bbtest::headlessEnvironment();
  eng::SdlWindow window(eng::WindowConfig{"test", 320, 200, false, false, true});
  // The warm-up a step a still frame on this thread, so that it is done within the frames
  // counted below before the match is asked for (a thread of its own takes its own time).
  eng::GlRendererConfig config;
  config.lendContext = false;
  eng::GlRenderer renderer(window, config);
  court::Court c("Main Menu");
  c.e().setRenderer(&renderer);
  waitForFill(c);
  const std::string picture = filledWith(c, "\"banner 1\"");
  ASSERT_FALSE(picture.empty()) << "no fill recorded";
  c.run(1);
  EXPECT_TRUE(renderer.textureResident(picture));
  // The warm-up the menu's still frames draw can hold a load back a while.
  ASSERT_TRUE(c.loadAndWait("PlayMode"));
  c.run(2);
  EXPECT_FALSE(renderer.textureResident(picture)) << "held under a match that hides it";
  ASSERT_TRUE(c.loadAndWait("Main Menu"));
  c.run(2);
  EXPECT_TRUE(renderer.textureResident(picture));
  c.e().setRenderer(nullptr);
}

}  // namespace
