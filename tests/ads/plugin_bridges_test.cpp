// PluginManager, Share and AdvertisementManager against the Java side on a real JVM: the
// app's plug-in classes and stand-ins of the partner wrapper, the legacy banner plug-in
// and the player class record every call; the real menu scene carries Share and
// AdvertisementManager.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/house_ads_gate.h"
#include "ads/native_config.h"
#include "ads/plugin_manager.h"
#include "app/game.h"
#include "ads/share.h"
#include "platform/core/build_settings.h"
#include "platform/bridge/bridge.h"
#include "platform/engine/engine.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"
#include "support/probe.h"
#include "support/jvm_env.h"
#include "support/ui_harness.h"
#include "ui/main_menu.h"

namespace {

using Calls = std::vector<std::string>;
namespace Native = eng::Native;

// Gives each test an empty plug-in handle and a banner class with no memory of earlier starts.
// Both are static state that would otherwise pass from one test to the next and change which Java
// calls are recorded.
class PluginBridges : public jvmtest::JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    PluginManager::jObject = {};  // as at process start
    // Comes after the base set-up, since it already calls into Java. Without it a start in an
    // earlier test would make this test's first start count as ignored.
    eng::NativeHandle banner = Native::openClass(std::string(native_config::kBannerPluginClass));
    Native::callStatic(banner, "forget");
  }
  void TearDown() override {
    // Drops the Java object before the base class tears down.
    PluginManager::jObject = {};
    JvmTest::TearDown();
  }
};

// Loaded during static initialization, in the order written, so the two identifiers below can read
// from it. A load that throws here ends the process before any test runs.
const eng::BuildSettings kSettings = eng::BuildSettings::load(eng::BuildSettings::defaultPath());
const std::string kSection = kSettings.get("leadBoltSectionID");
const std::string kPublisher = kSettings.get("legacyBannerPublisherID");

// The menu's Share asked for a LeadBolt ad.
void askLeadBolt(eng::Engine& engine) {
  // Objects without a Share give null and are passed over. An exception from leadBolt leaves the
  // loop and reaches the caller.
  for (const auto& o : engine.objects())
    if (auto* share = o->getComponent<Share>()) share->leadBolt();
}

// Reads the banner's state through plain JNI instead of the bridge under test, so the answer does
// not depend on the code being checked.
bool bannerOn() {
  std::string name(native_config::kBannerPluginClass);
  // FindClass wants slashes between packages where the configured name has dots: a.b.C becomes
  // a/b/C.
  for (char& c : name)
    if (c == '.') c = '/';
  JNIEnv* e = jvmtest::env();
  jclass c = e->FindClass(name.c_str());
  // The signature ()Z means no arguments and a boolean result.
  const bool on = e->CallStaticBooleanMethod(c, e->GetStaticMethodID(c, "isBannerOn", "()Z"));
  EXPECT_FALSE(e->ExceptionCheck());
  // A native thread that does not return to Java keeps its local references until it detaches, so
  // this one is released by hand.
  e->DeleteLocalRef(c);
  return on;
}

TEST_F(PluginBridges, FirstStaticOperationFetchesThePluginObjectLaterOnesReuseIt) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*run)();
    const char* call;
  };
  const Case cases[] = {
      {"ShareOnClickForGame", [] { PluginManager::ShareOnClickForGame(); }, "basketball.Plugins.ShareOnClick()"},
      {"InitializeAdForGame", [] { PluginManager::InitializeAdForGame("pidpidpid000001"); },
       "basketball.Plugins.InitializeAd(pidpidpid000001)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, or the second would reuse the object fetched by the first and record
    // no instance() call.
    PluginManager::jObject = {};
    const long handles = Native::liveHandles();
    c.run();
    EXPECT_EQ(jvmtest::takeCalls(), (Calls{"basketball.Plugins.instance()", c.call}));
    // The class handle went; the object stays in jObject.
    EXPECT_EQ(Native::liveHandles(), handles + 1);
    EXPECT_FALSE(PluginManager::jObject.empty());
    // Two more uses add only their own calls and leave the handle count where it was.
    c.run();
    c.run();
    EXPECT_EQ(jvmtest::takeCalls(), (Calls{c.call, c.call}));
    EXPECT_EQ(Native::liveHandles(), handles + 1);
  }
}

// Unlike the static operations, the constructor asks for the instance even when one is already
// stored. Two constructions therefore give two fetches but a net gain of one handle.
TEST_F(PluginBridges, ConstructionAlwaysFetchesAndReplacesTheObject) {
  const long handles = Native::liveHandles();
  PluginManager first;
  PluginManager second;
  EXPECT_EQ(jvmtest::takeCalls(), (Calls{"basketball.Plugins.instance()", "basketball.Plugins.instance()"}));
  EXPECT_EQ(Native::liveHandles(), handles + 1);  // the replaced object went
  // Uses the object the second construction stored, so no third fetch is recorded.
  PluginManager::ShareOnClickForGame();
  EXPECT_EQ(jvmtest::takeCalls(), (Calls{"basketball.Plugins.ShareOnClick()"}));
}

TEST_F(PluginBridges, AFailedFetchReleasesTheClassAndReachesTheCaller) {
  const long handles = Native::liveHandles();
  jvmtest::plan("basketball.Plugins.instance", "throw");
  try {
    PluginManager manager;
    FAIL() << "no error";
  } catch (const eng::NativeError& e) {
    // Checked inside the handler: the class handle was released while the exception travelled
    // here.
    EXPECT_EQ(Native::liveHandles(), handles);
    EXPECT_EQ(e.className(), "com.corvalin.basketball.Plugins");
    EXPECT_EQ(e.member(), "instance");
    EXPECT_NE(e.detail().find("IllegalStateException: told to throw"), std::string::npos) << e.detail();
  }
  EXPECT_TRUE(PluginManager::jObject.empty());
  // Nothing was stored by the failed fetch, so this tries again and fails the same way. That is
  // the second instance() call below, and ShareOnClick is never reached.
  EXPECT_THROW(PluginManager::ShareOnClickForGame(), eng::NativeError);
  EXPECT_EQ(Native::liveHandles(), handles);
  EXPECT_EQ(jvmtest::takeCalls(), (Calls{"basketball.Plugins.instance()", "basketball.Plugins.instance()"}));
}

// A null from Java is not a Java exception, so the error is a MissingReferenceError raised when
// the empty handle is used, not a NativeError from the fetch.
TEST_F(PluginBridges, InstanceGivingNullStoresTheEmptyHandleAndTheNextUseAsksAgain) {
  jvmtest::plan("basketball.Plugins.instance", "null");
  EXPECT_THROW(PluginManager::InitializeAdForGame("pidpidpid000001"), eng::MissingReferenceError);
  EXPECT_TRUE(PluginManager::jObject.empty());
  EXPECT_EQ(jvmtest::takeCalls(), (Calls{"basketball.Plugins.instance()"}));
  jvmtest::reset();  // the plug-in answers again
  PluginManager::ShareOnClickForGame();
  EXPECT_EQ(jvmtest::takeCalls(), (Calls{"basketball.Plugins.instance()", "basketball.Plugins.ShareOnClick()"}));
}

TEST_F(PluginBridges, TheMenusShareOpensTheClassAndFetchesTheObjectOnEveryCall) {
  uitest::Game g({});
  auto* menuShare = dynamic_cast<Share*>(g.the<MainMenu>().share.get());
  ASSERT_NE(menuShare, nullptr);
  // Proves that the menu's reference leads to the scene's own Share, so the calls below go the way
  // a press would.
  EXPECT_EQ(menuShare, &g.the<Share>());
  Share& share = *menuShare;
  // Throws away what the scene's creation recorded, so that only the calls made below are
  // compared.
  jvmtest::takeCalls();
  const long handles = Native::liveHandles();
  share.share();
  share.share();
  EXPECT_EQ(jvmtest::takeCalls(), (Calls{"myplugin.Plugins.instance()", "myplugin.Plugins.ShareOnClick()",
                                         "myplugin.Plugins.instance()", "myplugin.Plugins.ShareOnClick()"}));
  // Share keeps nothing between calls, so the count returns to its baseline, where PluginManager
  // would hold one handle more.
  EXPECT_EQ(Native::liveHandles(), handles);

  jvmtest::plan("myplugin.Plugins.instance", "null");
  EXPECT_THROW(share.share(), eng::MissingReferenceError);
  // Replaces the null plan for the same method. Either failure must release the handles already
  // opened.
  jvmtest::plan("myplugin.Plugins.instance", "throw");
  EXPECT_THROW(share.share(), eng::NativeError);
  EXPECT_EQ(Native::liveHandles(), handles);
}

TEST_F(PluginBridges, LeadBoltLoadsTheSectionThroughAWrapperBoundToTheHostActivity) {
  uitest::Game g({});
  Share& share = g.the<Share>();
  jvmtest::takeCalls();
  const long handles = Native::liveHandles();
  share.leadBolt();
  const Calls calls = jvmtest::takeCalls();
  // Stops the test here on a wrong count, since the next lines index both entries.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "PartnerAd.<init>(HostActivity)");
  EXPECT_TRUE(calls[1] == "PartnerAd.loadAd(" + kSection + ")");  // the identifier stays out of the output
  EXPECT_EQ(Native::liveHandles(), handles);
}

TEST_F(PluginBridges, AFailingLoadAdReleasesTheWrapperFirstThenReachesTheCaller) {
  uitest::Game g({});
  Share& share = g.the<Share>();
  jvmtest::takeCalls();
  const long handles = Native::liveHandles();
  jvmtest::plan("PartnerAd.loadAd", "throw");
  try {
    share.leadBolt();
    FAIL() << "no error";
  } catch (const eng::NativeError& e) {
    EXPECT_EQ(Native::liveHandles(), handles);  // already gone when the error arrives
    EXPECT_EQ(e.className(), std::string(native_config::kPartnerAdClass));
    EXPECT_EQ(e.member(), "loadAd");
    // The section is an argument of the failed call, and the error names the class and method
    // without it.
    EXPECT_EQ(std::string(e.what()).find(kSection), std::string::npos);
  }
  // The constructor and the failed loadAd are both recorded. Only the count is compared, which
  // keeps the section out of a failure message.
  EXPECT_EQ(jvmtest::takeCalls().size(), 2u);
}

// The old scene's manager disables the banner before the new one starts it. The Java side ignores
// the second start, so it is the enable that follows which brings the banner back.
TEST_F(PluginBridges, TwoScenesWithAnAdvertisementManagerStartEnableDisableStartEnable) {
  uitest::Game g({});
  g.run(1);  // scene starts run before the first frame
  const std::string start = "(" + kPublisher + ", 0, 1, 48, 1, false, 0, 1, 1)";
  Calls calls = jvmtest::takeCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0] == "LegacyBanner.start" + start);
  EXPECT_EQ(calls[1], "LegacyBanner.enableAds()");
  EXPECT_TRUE(bannerOn());

  g.engine().loadScene("Main Menu");
  g.run(2);  // the change at the end of one frame, the new scene's starts before the next
  calls = jvmtest::takeCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], "LegacyBanner.disableAds()");
  EXPECT_TRUE(calls[1] == "LegacyBanner.start ignored" + start);
  EXPECT_EQ(calls[2], "LegacyBanner.enableAds()");
  EXPECT_TRUE(bannerOn());
  EXPECT_EQ(g.engine().errorCount(), 0);

  g.engine().loadScene("PlayMode");
  g.run(2);
  // A match enables nothing, so the menu's disable is the only call and the banner stays off.
  EXPECT_EQ(jvmtest::takeCalls(), (Calls{"LegacyBanner.disableAds()"}));
  EXPECT_FALSE(bannerOn());
}

TEST_F(PluginBridges, AFailingBannerStartEndsTheHookWithoutLoggingTheIdentifier) {
  jvmtest::plan("LegacyBanner.start", "throw");
  uitest::Game g({});
  g.run(1);
  // The throwing start is recorded itself, so one call means that enableAds was not reached.
  EXPECT_EQ(jvmtest::takeCalls().size(), 1u);  // no enable after the failed start
  EXPECT_EQ(g.engine().errorCount(), 1);
  int failures = 0;
  for (const std::string& line : g.log()) {
    EXPECT_EQ(line.find(kPublisher), std::string::npos);
    // Searching backwards from position 0 can match only at the start of the line. The comparison
    // adds one for each line that begins this way.
    failures += line.rfind("Error in scene start of AdvertisementManager on \"Menu\": Java " +
                               std::string(native_config::kBannerPluginClass) + ".start: ",
                           0) == 0;
  }
  EXPECT_EQ(failures, 1);
  g.run(2);  // the menu plays on
  EXPECT_EQ(g.engine().sceneName(), "Main Menu");
}

TEST_F(PluginBridges, AnIdentifierOfTheWrongFormIsAnErrorThatDoesNotShowIt) {
  const std::string dir = makeTempDir();
  // Starts from the real settings and spoils two entries, so the other identifiers cannot be the
  // cause of an error.
  nlohmann::json settings = nlohmann::json::parse(readFile(eng::BuildSettings::defaultPath()));
  // This is 15 characters long, so the length is right and only the capitals and hyphens can get
  // it refused.
  settings["legacyBannerPublisherID"] = "Not-A-Good-Id-7";
  settings["leadBoltSectionID"] = "12345";
  std::ofstream(dir + "/ads.json") << settings.dump();
  // The test builds its own engine to pass in the altered settings, so it also registers the
  // components and installs the ad service itself.
  app::registerAllComponents();
  eng::EngineConfig cfg;
  cfg.buildSettingsPath = dir + "/ads.json";
  cfg.prefsPath = dir + "/prefs.sqlite";
  cfg.logPath = dir + "/log.txt";
  {
    eng::Engine engine(cfg, std::make_unique<eng::ScriptInput>(std::vector<eng::ScriptEvent>{}),
                       std::make_unique<eng::NullAudio>());
    app::installHouseAds(engine);
    engine.start();
    engine.run(2);
    // Called directly, the bad section throws to the caller. The bad publisher fails inside a
    // scene start, where the engine logs the error and runs on.
    EXPECT_THROW(askLeadBolt(engine), eng::DataError);
  }
  for (const std::string& call : jvmtest::takeCalls())  // checked before anything is asked
    EXPECT_TRUE(call.find("start") == std::string::npos && call.find("PartnerAd") == std::string::npos) << call;
  // Read once the engine's scope has ended. The log must name the setting and the expected form
  // but not the refused value.
  const std::string log = readFile(dir + "/log.txt");
  EXPECT_NE(log.find("the build setting 'legacyBannerPublisherID' is not 15 lowercase letters and digits"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Not-A-Good-Id-7"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
