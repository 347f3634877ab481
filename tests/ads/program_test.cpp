// The ad placements through the whole program, headless: the same script gives the same
// record, --no-ad-fill leaves every placement empty, and an autoplayed evening (pauses,
// a visit to the menu, a whole match) shows its interstitials and ends with no error.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/court.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class AdsProgram : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = court::makeTempDir(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Runs the game headless; `name` prefixes its log, record and state files.
  int run(const std::string& name, const std::string& args) {
    const std::string p = dir_ + "/" + name;
    const std::string cmd = std::string(BB_BINARY) + " --headless --prefs " + p + ".sqlite --log " + p + ".log --record " +
                            p + ".rec --state " + p + ".json " + args + " > /dev/null 2>&1";
    const int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::string file(const std::string& name) const { return slurp(dir_ + "/" + name); }
  std::string script(const std::string& lines) {
    const std::string path = dir_ + "/script.txt";
    std::ofstream(path) << lines;
    return path;
  }
  std::string dir_;
};

// A pause on the HUD two seconds in (the button's centre, screen pixels from the bottom-left).
const char* const kPause = "2.0 touch 1 began 1224 56\n2.05 touch 1 ended 1224 56\n";

TEST_F(AdsProgram, TheSameScriptGivesTheSameRecordAndNoFillLeavesEveryPlacementEmpty) {
  const std::string in = script(kPause);
  const std::string args = "--scene PlayMode --frames 400 --input " + in;
  ASSERT_EQ(run("a", args), 0);
  ASSERT_EQ(run("b", args), 0);
  ASSERT_EQ(run("off", args + " --no-ad-fill"), 0);
  EXPECT_EQ(file("a.rec"), file("b.rec"));
  EXPECT_EQ(file("a.log"), file("b.log"));
  const std::string on = file("a.rec"), off = file("off.rec");
  EXPECT_EQ(count(on, "\"interstitial 1\" show adInter"), 1);
  EXPECT_EQ(count(on, "\"game\" suspended"), 1);
  EXPECT_EQ(count(off, " show adInter"), 0);
  EXPECT_EQ(count(off, "\"game\" suspended"), 0);
  EXPECT_GE(count(off, "failed: no fill"), 3);
  EXPECT_EQ(count(file("off.log"), "Not Loaded AdmobInter"), 2);  // the scene start and the pause
  // Every call is in the record: the banner's creation, request and load among them.
  for (const char* call : {"createBannerView 320x50 bottom", "\"request\" build", "\"banner 1\" load", "\"banner 1\" hide",
                           "createInterstitial", "\"interstitial 1\" load", "isLoaded", "\"video\" initialize"})
    EXPECT_NE(on.find(call), std::string::npos) << call;
}

TEST_F(AdsProgram, AnAutoplayedEveningWithPausesAndAMenuVisitShowsItsInterstitialsWithNoError) {
  // The autoplayer presses play a second in; the script pauses, resumes after the ad is
  // closed, goes back to the menu, and the autoplayer plays a whole match from there.
  const std::string in = script(
      "5.0 touch 1 began 1224 56\n5.05 touch 1 ended 1224 56\n"   // pause
      "9.0 touch 1 began 835 265\n9.05 touch 1 ended 835 265\n"   // resume
      "15.0 touch 1 began 56 56\n15.05 touch 1 ended 56 56\n");   // back to the menu
  ASSERT_EQ(run("eve", "--autoplay --seed 4 --frames 5400 --input " + in), 0);
  const std::string rec = file("eve.rec");
  const nlohmann::json state = nlohmann::json::parse(file("eve.json"));
  EXPECT_EQ(state["errors"], 0);
  const int shown = count(rec, "\" show adInter");
  EXPECT_GE(shown, 2);  // the pause and the end of the match
  EXPECT_EQ(count(rec, "\" closed"), shown);
  EXPECT_EQ(count(rec, "\"game\" resumed"), shown);
  EXPECT_GE(count(file("eve.log"), "Restart Called"), 1);
  EXPECT_EQ(count(file("eve.log"), "Error"), 0);
}

}  // namespace
