// Ad identifiers come from the build's settings, are checked for their form and never
// reach the log or the record; and whatever asked for an interstitial still does its own
// work when the controller or the ad service throws.
#include <gtest/gtest.h>

#include <fstream>

#include "ads_support.h"
#include "match/score.h"
#include "platform/core/build_settings.h"
#include "platform/prefs/prefs.h"
#include "shared/match_state.h"
#include "support/hud_layout.h"
#include "support/menu_layout.h"
#include "ui/main_menu.h"

using court::Court;
using namespace adstest;

namespace {

const char* const kBadBanner = "ca-app-pub-12345/SECRETBANNER";
const char* const kBadGame = "SECRET7";

std::string writeSettings(const std::string& dir, const std::string& androidBanner, const std::string& game) {
  const std::string path = dir + "/ads.json";
  std::ofstream(path) << "{\"androidBannerID\": \"" << androidBanner
                      << "\", \"androidInterstitialID\": \"ca-app-pub-3141592653589793/2384626433\","
                      << " \"iosBannerID\": \"x\", \"iosInterstitialID\": \"y\", \"videoGameID\": \"" << game << "\"}";
  return path;
}

// Nothing of `secret` in any log line or record line.
::testing::AssertionResult nowhere(Court& c, const std::string& secret) {
  for (const std::string& l : c.log())
    if (l.find(secret) != std::string::npos) return ::testing::AssertionFailure() << "logged: " << l;
  for (const std::string& r : c.e().records())
    if (r.find(secret) != std::string::npos) return ::testing::AssertionFailure() << "recorded: " << r;
  return ::testing::AssertionSuccess();
}

TEST(AdIdentifiers, AMalformedOneIsAFailedLoadWithOneLineThatDoesNotPrintIt) {
  const std::string dir = court::makeTempDir();
  court::Options o;
  o.platform = eng::Platform::Android;
  o.buildSettingsPath = writeSettings(dir, kBadBanner, kBadGame);
  {
    Court c("Main Menu", "", o);
    waitForFill(c);
    const AdmobBanner& b = c.the<AdmobBanner>();
    EXPECT_EQ(b.bannerViewID, kBadBanner);  // taken as configured, refused by the service
    EXPECT_EQ(ads(c).bannerState(b.bannerView), eng::HouseAds::State::Failed);
    EXPECT_EQ(c.logCount("malformed unit identifier"), 1);
    EXPECT_EQ(c.logCount("video-ad game identifier is not 7 digits"), 1);
    // The well-formed interstitial identifier loads.
    EXPECT_EQ(ads(c).interstitialState(c.the<Interstitial>().interstitial), eng::HouseAds::State::Loaded);
    for (const char* secret : {kBadBanner, "SECRETBANNER", kBadGame, "ca-app-pub-3141592653589793/2384626433"})
      EXPECT_TRUE(nowhere(c, secret)) << secret;
    EXPECT_EQ(c.e().errorCount(), 0);
  }
  std::filesystem::remove_all(dir);
}

TEST(AdIdentifiers, TheBuildsOwnIdentifiersAreNeverLoggedNorRecorded) {
  const eng::BuildSettings build = eng::BuildSettings::load(eng::BuildSettings::defaultPath());
  for (eng::Platform p : {eng::Platform::Android, eng::Platform::IPhone, eng::Platform::Desktop}) {
    SCOPED_TRACE(eng::platformName(p));
    court::Options o;
    o.platform = p;
    Court c("Main Menu", "", o);
    waitForFill(c);
    ASSERT_TRUE(c.e().find("AdsController")->sendMessage("showAdmobInter"));
    c.run(2);
    for (const char* key : {"androidBannerID", "androidInterstitialID", "iosBannerID", "iosInterstitialID", "videoGameID"})
      EXPECT_TRUE(nowhere(c, build.get(key))) << key;
    EXPECT_TRUE(nowhere(c, c.the<AdmobBanner>().bannerViewID));
  }
}

TEST(AdIdentifiers, BadBuildSettingsStopTheStartWithTheFileNamed) {
  const std::string dir = court::makeTempDir();
  std::ofstream(dir + "/ads.json") << "{\"videoGameID\": 1234567}";
  court::Options o;
  o.buildSettingsPath = dir + "/ads.json";
  try {
    Court c("Main Menu", "", o);
    ADD_FAILURE() << "the game started";
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("ads.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("videoGameID"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("1234567"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(dir);
}

// Ways for "showAdmobInter" to throw: the controller lost its interstitial (the object
// gone: every later scene's copy removes itself, so no scene has one), or the service
// refuses a handle it never gave out.
enum class Fault { NoInterstitial, UnknownHandle };

void breakAds(Court& c, Fault f) {
  if (f == Fault::NoInterstitial) c.e().destroy(*c.named("Interstitial"));
  else c.the<Interstitial>().interstitial = eng::Ads::InterstitialAd{999};
}

TEST(AdSenders, AThrowingControllerOrServiceStopsNeitherTheMenuNorThePauseNorTheBestScore) {
  for (Fault f : {Fault::NoInterstitial, Fault::UnknownHandle}) {
    SCOPED_TRACE(f == Fault::NoInterstitial ? "no interstitial" : "unknown handle");
    Court c("Main Menu");
    c.run(2);
    breakAds(c, f);
    int errors = c.e().errorCount();
    tap(c, uitest::menu::kInfo);
    EXPECT_TRUE(c.the<MainMenu>().showHelp);
    EXPECT_EQ(c.e().errorCount(), ++errors);
    tap(c, uitest::menu::kClose);
    tap(c, uitest::menu::kSettings);
    EXPECT_TRUE(c.the<MainMenu>().showSettings);
    EXPECT_EQ(c.e().errorCount(), ++errors);

    load(c, "PlayMode");
    errors = c.e().errorCount();  // without an interstitial the controller's start fails too
    tap(c, uitest::hud::kPause);
    EXPECT_TRUE(Score::isGamePaused);
    EXPECT_EQ(c.the<Score>().popBgTex.name(), "popupPause");
    EXPECT_EQ(c.e().errorCount(), ++errors);
    tap(c, uitest::hud::kWindowRight);
    EXPECT_FALSE(Score::isGamePaused);

    // The end of the match still stores the best score.
    Score::score = 6;
    Score::remainingTime = 0;
    c.run(3);
    EXPECT_TRUE(Score::isGameOver);
    EXPECT_EQ(eng::Prefs::getInt("PlayBestScore"), 6);
    EXPECT_EQ(c.e().errorCount(), ++errors);
    EXPECT_GE(c.logCount("showAdmobInter: "), 4);
  }
}

}  // namespace
