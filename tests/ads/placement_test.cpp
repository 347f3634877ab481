// The ad placements on the real scenes: the banner by scene position, the copies of the
// ad objects in later scenes, back-to-back requests, identifiers by platform, the video
// ad, and the controller's scene start when an ad object is missing.
#include <gtest/gtest.h>

#include <vector>

#include "ads_support.h"
#include "platform/core/build_settings.h"

using court::Court;
using namespace adstest;

namespace {

// Asks the ad service rather than the component, through the handle the component holds at the
// time of the call.
bool bannerOnScreen(Court& c) { return ads(c).bannerVisible(c.the<AdmobBanner>().bannerView); }

// The menu is position 0, PlayMode 1, ArcadeMode 2, VsModeL1 3 and VsModeL2 4. From 4 on the
// banner keeps the state it arrives with, so the second row stays shown through VsModeL2 and
// VsModeL3, is hidden by VsModeL1, and is then still hidden back in VsModeL2.
TEST(AdPlacement, BannerShowsAtPositionZeroHidesAtOneToThreeAndIsKeptFromFourOn) {
  struct Step {
    const char* scene;
    bool shown;
  };
  struct Case {
    // The scene the process starts in, where the banner is created. The same later scene can give
    // a different answer depending on it.
    const char* first;
    bool shownFirst;
    std::vector<Step> then;
  };
  const Case cases[] = {
      {"Main Menu", true, {{"PlayMode", false}, {"Main Menu", true}, {"ArcadeMode", false}, {"Main Menu", true}}},
      {"Main Menu", true, {{"VsModeL2", true}, {"VsModeL3", true}, {"VsModeL1", false}, {"VsModeL2", false}}},
      {"ArcadeMode", false, {{"VsModeL3", false}, {"Main Menu", true}, {"VsModeL2", true}}},
      {"VsModeL2", false, {{"Main Menu", true}}},  // created at 4: hidden at creation
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.first);
    Court c(tc.first);
    // Lets the load finish first, so that a false below means hidden and not merely still loading.
    waitForFill(c);
    EXPECT_EQ(bannerOnScreen(c), tc.shownFirst);
    for (const Step& s : tc.then) {
      SCOPED_TRACE(s.scene);
      load(c, s.scene);
      EXPECT_EQ(bannerOnScreen(c), s.shown);
    }
    EXPECT_EQ(records(c, {"ads", "createBannerView"}), 1);  // requested once per process
    EXPECT_EQ(c.e().errorCount(), 0);
  }
}

TEST(AdPlacement, ALaterSceneRemovesItsCopiesRequestsNothingAndItsControllerUsesTheFirst) {
  Court c("Main Menu");
  waitForFill(c);
  // Addresses from the first scene. Comparing them after each load proves that the same objects
  // survive, not that equal ones took their place.
  AdmobBanner* banner = &c.the<AdmobBanner>();
  Interstitial* inter = &c.the<Interstitial>();
  for (const char* scene : {"PlayMode", "ArcadeMode", "VsModeL1", "Main Menu"}) {
    SCOPED_TRACE(scene);
    load(c, scene);
    EXPECT_EQ(&c.the<AdmobBanner>(), banner);
    EXPECT_EQ(&c.the<Interstitial>(), inter);
    // Looked up again after each load, because it is the new scene's controller that has to find
    // the kept objects at its own start.
    AdsController& ctl = c.the<AdsController>();
    EXPECT_EQ(ctl.banner.get(), banner);
    EXPECT_EQ(ctl.inter.get(), inter);
  }
  EXPECT_EQ(records(c, {"ads", "createBannerView"}), 1);
  EXPECT_EQ(records(c, {"ads", "createInterstitial"}), 1);
  // Every copy got as far as its creation line; only the first reached a scene start.
  EXPECT_EQ(c.logCount("AdmobBanner created"), 5);
  // Five is the starting scene plus the four loaded in the loop.
  EXPECT_EQ(c.logCount("Interstitial created"), 5);
  EXPECT_EQ(c.logCount("AdmobBanner scene start"), 1);
  EXPECT_EQ(c.logCount("Interstitial scene start"), 1);
  EXPECT_EQ(c.e().errorCount(), 0);
}

TEST(AdPlacement, TheFirstInterstitialObjectAsksToShowAtOnceOnlyAtPositionsOneAndTwo) {
  struct Case {
    const char* scene;
    int attempts;
  };
  for (const Case& tc : {Case{"Main Menu", 0}, Case{"PlayMode", 1}, Case{"ArcadeMode", 1}, Case{"VsModeL1", 0}}) {
    SCOPED_TRACE(tc.scene);
    Court c(tc.scene);
    // Long enough for the scene start to run but too short for a fill, so an attempt logs both the
    // request and the refusal.
    c.run(2);
    EXPECT_EQ(c.logCount("Showing Admob Interstitial"), tc.attempts);
    EXPECT_EQ(c.logCount("Not Loaded AdmobInter"), tc.attempts);  // its load has just begun
    EXPECT_EQ(records(c, {"ads", "createInterstitial"}), 1);      // the scene start requests nothing
  }
}

// Interstitial 1 is loaded when the first request shows it and creates 2 in its place. The second
// request finds 2 still loading, shows nothing and replaces it with 3, which is the handle left at
// the end.
TEST(AdPlacement, TwoRequestsInQuickSuccessionShowOneAndAbandonTheNextLoad) {
  Court c("Main Menu");
  waitForFill(c);
  AdsController& ctl = c.the<AdsController>();
  // No frame runs between the two messages, so the replacement made by the first has no time to
  // load.
  ASSERT_TRUE(c.e().find("AdsController")->sendMessage("showAdmobInter"));
  ASSERT_TRUE(c.e().find("AdsController")->sendMessage("showAdmobInter"));
  // This line is logged before the loaded check, so it counts requests and not ads shown.
  EXPECT_EQ(c.logCount("Showing Admob Interstitial"), 2);
  EXPECT_EQ(c.logCount("Not Loaded AdmobInter"), 1);
  EXPECT_EQ(records(c, {"\"interstitial 1\" show adInter"}), 1);
  EXPECT_EQ(records(c, {"\"interstitial 2\" isLoaded false"}), 1);
  EXPECT_EQ(records(c, {"\"interstitial 2\" show"}), 0);
  EXPECT_EQ(ctl.inter->interstitial.id, 3);  // the second request replaced the fresh one again
  EXPECT_EQ(ads(c).interstitialState(ctl.inter->interstitial), eng::HouseAds::State::Loading);
  EXPECT_TRUE(ads(c).covering());
}

TEST(AdPlacement, AndroidAndIosTakeTheBuildIdentifiersAnyOtherPlatformTheStoredOnes) {
  const eng::BuildSettings build = eng::BuildSettings::load(eng::BuildSettings::defaultPath());
  struct Case {
    eng::Platform platform;
    std::string banner, interstitial;
  };
  const Case cases[] = {
      {eng::Platform::Android, build.get("androidBannerID"), build.get("androidInterstitialID")},
      {eng::Platform::IPhone, build.get("iosBannerID"), build.get("iosInterstitialID")},
      // What assets/scenes/ads.json stores in bannerViewID and interstitialID.
      {eng::Platform::Desktop, "ca-app-pub-0000000000000000/0000000001", "ca-app-pub-0000000000000000/0000000002"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(eng::platformName(tc.platform));
    court::Options o;
    o.platform = tc.platform;
    Court c("Main Menu", "", o);
    // The identifiers are checked before any frame runs, since they are chosen when the objects
    // are created. Both the component's field and the unit the service received must match.
    const AdmobBanner& b = c.the<AdmobBanner>();
    const Interstitial& i = c.the<Interstitial>();
    EXPECT_EQ(b.bannerViewID, tc.banner);
    EXPECT_EQ(ads(c).unitOf(b.bannerView), tc.banner);
    EXPECT_EQ(i.interstitialID, tc.interstitial);
    EXPECT_EQ(ads(c).unitOf(i.interstitial), tc.interstitial);
    waitForFill(c);
    EXPECT_TRUE(bannerOnScreen(c));
  }
}

// The first request comes one frame in, before the video has filled, and must leave the game
// uncovered. The second comes after the fill and must cover it.
TEST(AdPlacement, AVideoAdThatIsNotReadyOnlyLogsAReadyOneCoversTheGameUntilItsCountdownEnds) {
  Court c("Main Menu");
  c.run(1);
  AdsController& ctl = c.the<AdsController>();
  ctl.ShowVideoAd();
  EXPECT_EQ(c.logCount("ShowVideoAd"), 1);
  EXPECT_EQ(records(c, {"\"video\" show"}), 0);
  EXPECT_FALSE(ads(c).covering());
  waitForFill(c);
  ctl.ShowVideoAd();
  EXPECT_EQ(c.logCount("ShowVideoAd"), 2);
  EXPECT_EQ(records(c, {"\"video\" show default"}), 1);
  c.run(1);
  EXPECT_TRUE(c.e().suspended());
  // A script line is a time followed by the input. It uses the unscaled clock, which runs on while
  // the ad suspends the game.
  c.script(std::to_string(c.e().unscaledTime()) + " back\n");
  c.run(2);
  EXPECT_TRUE(ads(c).covering());  // the back key waits for the countdown too
  // By now the countdown has run its full length, so the close button exists and the back key can
  // close the ad.
  c.runUntil(double(c.e().unscaledTime()) + ads(c).config().videoLength);
  ASSERT_TRUE(ads(c).closeBox(1280, 800));
  c.script(std::to_string(c.e().unscaledTime()) + " back\n");
  c.run(2);
  EXPECT_FALSE(ads(c).covering());
  EXPECT_EQ(records(c, {"\"video\" closed"}), 1);
  // Two requests to show the video still leave a single initialization, the one from the
  // controller's start.
  EXPECT_EQ(records(c, {"\"video\" initialize"}), 1);
}

// The start looks up the interstitial, then the banner, then initializes the video. Without the
// interstitial neither reference is set; without the banner only the interstitial's is. Both cases
// stop before the video.
TEST(AdPlacement, AMissingAdObjectEndsTheControllersSceneStartWhereItIsLookedUp) {
  struct Case {
    const char* missing;
    bool interFound;
  };
  for (const Case& tc : {Case{"Interstitial", false}, Case{"AdmobBanner", true}}) {
    SCOPED_TRACE(tc.missing);
    Court c("Main Menu");
    c.e().destroy(*c.named(tc.missing));  // before the first frame: the scene starts without it
    // Taken after creation, so the banner's own creation records are in the baseline and only
    // calls from the controller could raise it.
    const int bannerCalls = records(c, {"\"banner 1\""});
    c.run(2);
    AdsController& ctl = c.the<AdsController>();
    EXPECT_EQ(bool(ctl.inter), tc.interFound);
    EXPECT_FALSE(ctl.banner);  // never reached, or not found
    EXPECT_EQ(c.logCount("Error in scene start of AdsController on \"AdsController\""), 1);
    EXPECT_EQ(records(c, {"\"video\" initialize"}), 0);
    EXPECT_EQ(records(c, {"\"banner 1\""}), bannerCalls);  // the controller showed and hid nothing
    // With the controller's banner empty its banner operations do nothing.
    ctl.ShowAdmobBanner();
    ctl.HideAdmobBanner();
    EXPECT_EQ(records(c, {"\"banner 1\""}), bannerCalls);
  }
}

}  // namespace
