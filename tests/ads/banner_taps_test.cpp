// The house banner takes the taps that land on it. On a phone's density it is 640 x 100
// pixels of a 1280 x 800 screen and covers the bottom of the menu's Play button: a tap
// there is the banner's (recorded as such) and reaches no button, a tap on Play above it
// still plays, and with no banner (offline) the same tap is Play's.
#include <gtest/gtest.h>

#include "ads_support.h"

using court::Court;
using namespace adstest;

namespace {

TEST(BannerTaps, ATapOnTheBannerReachesNoButtonUnderIt) {
  struct Case {
    const char* name;
    bool fill;
    eng::Vec2 at;  // virtual canvas, origin top-left
    const char* scene;
    int bannerTaps;
  };
  const Case cases[] = {
      {"on the banner, over Play", true, {640, 710}, "Main Menu", 1},
      {"on Play, above the banner", true, {640, 650}, "PlayMode", 0},
      {"the same place with no banner", false, {640, 710}, "PlayMode", 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    court::Options o;
    o.density = 2.f;
    o.adFill = tc.fill;
    Court c("Main Menu", "", o);
    waitForFill(c);
    ASSERT_EQ(ads(c).bannerVisible(c.the<AdmobBanner>().bannerView), tc.fill);
    tap(c, tc.at);
    c.run(3);
    EXPECT_EQ(c.e().sceneName(), tc.scene);
    EXPECT_EQ(records(c, {"ads", "tapped"}), tc.bannerTaps);
    EXPECT_EQ(c.e().errorCount(), 0);
  }
}

// A finger that goes down on the banner stays the banner's when it slides up onto the
// menu and lifts there: no button sees its lift.
TEST(BannerTaps, ATouchThatBeganOnTheBannerStaysItsOwn) {
  court::Options o;
  o.density = 2.f;
  Court c("Main Menu", "", o);
  waitForFill(c);
  const double t = c.e().unscaledTime();
  c.script(court::touchLine(t, 1, "began", {640, 800 - 710}) + court::touchLine(t + c.dt, 1, "moved", {640, 800 - 650}) +
           court::touchLine(t + 2 * c.dt, 1, "ended", {640, 800 - 650}));
  c.run(6);
  EXPECT_EQ(c.e().sceneName(), "Main Menu");
  EXPECT_EQ(records(c, {"ads", "tapped"}), 0);  // it did not end on the banner
}

}  // namespace
