// The shot feedback on the real timed court: balls let go over, on and beside the ring
// with the real physics, and what the player then sees and hears. It must never draw over
// the HUD's buttons, and it changes nothing the rules keep.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/court.h"
#include "hoop/through_hoop.h"
#include "match/shot_feedback.h"
#include "match/streak_meter.h"
#include "match/throw_hint.h"
#include "platform/engine/engine.h"
#include "platform/gui/gui.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/core/transform.h"
#include "shooting/new_ball.h"

namespace {

using court::Court;

eng::ObjRef& slot(NewBall& nb, int k) {
  eng::ObjRef* slots[] = {&nb.ball1, &nb.ball2, &nb.ball3, &nb.ball4, &nb.ball5};
  return *slots[k - 1];
}

eng::Vec3 ringCentre(Court& c) { return c.named("Hoop")->transform().position(); }

// The shooter's ball, moved to `at` in its holder and thrown by the launcher, then given
// `velocity` instead of the throw's own.
void letGo(Court& c, eng::Vec3 at, eng::Vec3 velocity) {
  NewBall& nb = c.the<NewBall>();
  eng::GameObject& ball = *slot(nb, nb.shootBall);
  ball.transform().setPosition(at);
  c.run(1);
  ASSERT_TRUE(nb.shoot(nb.shootBall));
  ball.getComponent<eng::Rigidbody>()->setVelocity(velocity);
}

// The labels the feedback drew in the last frame.
std::vector<std::string> feedbackTexts(Court& c) {
  std::vector<std::string> out;
  for (const auto& d : c.e().gui().drawList())
    if (d.kind == eng::gui::DrawKind::Label && d.style->name.rfind("feedback", 0) == 0)
      out.emplace_back(d.text);
  return out;
}

bool shows(Court& c, const std::string& text) {
  for (const auto& t : feedbackTexts(c))
    if (t == text) return true;
  return false;
}

// Runs until `text` shows, at most `seconds`; true if it did.
bool runUntilShown(Court& c, const std::string& text, float seconds) {
  for (int i = 0; i < int(seconds / c.dt); ++i) {
    c.run(1);
    if (shows(c, text)) return true;
  }
  return false;
}

class ShotFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ThroughHoop::hitCount = 0;
    Score::score = 0;
  }
};

TEST_F(ShotFeedbackTest, CleanDropThroughTheRingPopsUpPlusOneAndSwish) {
  Court c("PlayMode");
  c.run(2);
  const eng::Vec3 ring = ringCentre(c);
  letGo(c, ring + eng::Vec3(0, 0.9f, 0), {0, -1, 0});
  ASSERT_TRUE(runUntilShown(c, "+1", 2.f));
  EXPECT_TRUE(shows(c, "SWISH"));
  EXPECT_EQ(Score::score, 1);
  EXPECT_EQ(c.records({"audio", "\"Cues\"", "oneshot throw"}).size(), 1u);
  EXPECT_EQ(c.records({"audio", "\"Net\"", "oneshot swish"}).size(), 1u);
  EXPECT_TRUE(c.records({"audio", "oneshot missCue"}).empty());
  // The pop-up goes after its moment; the ball lands without a miss.
  c.runUntil(double(c.e().unscaledTime()) + 2.0);
  EXPECT_FALSE(shows(c, "+1"));
  EXPECT_TRUE(c.records({"audio", "oneshot missCue"}).empty());
}

TEST_F(ShotFeedbackTest, BallBesideTheRingLandsAsAMiss) {
  Court c("PlayMode");
  c.run(2);
  letGo(c, ringCentre(c) + eng::Vec3(-2.f, 0.5f, -2.f), {0, 0, 0});
  ASSERT_TRUE(runUntilShown(c, "MISS", 2.f));
  EXPECT_EQ(c.records({"audio", "\"Cues\"", "oneshot missCue"}).size(), 1u);
  EXPECT_EQ(Score::score, 0);
  // The ball's bounces do not count again.
  c.run(120);
  EXPECT_EQ(c.records({"audio", "oneshot missCue"}).size(), 1u);
}

TEST_F(ShotFeedbackTest, RimKnocksAreAsLoudAsTheImpactAndADropOffTheRimIsNoSwish) {
  Court c("PlayMode");
  c.run(2);
  const auto* rim = c.named("Rim")->getComponent<eng::RingCollider>();
  ASSERT_NE(rim, nullptr);
  // Straight down onto the front of the ring, slow and then fast.
  const eng::Vec3 ring = ringCentre(c);
  letGo(c, ring + eng::Vec3(0, 0.6f, -rim->radius), {0, -0.5f, 0});
  c.run(90);
  const auto soft = c.records({"audio", "\"Impacts\"", "oneshot clank"});
  ASSERT_FALSE(soft.empty());
  EXPECT_FALSE(shows(c, "SWISH"));
  c.run(300);
  c.the<NewBall>().UpdatePlayerPos();
  c.run(1);
  // The first ball may have rolled round the ring and knocked again meanwhile.
  const size_t before = c.records({"audio", "\"Impacts\"", "oneshot clank"}).size();
  letGo(c, ring + eng::Vec3(0, 3.f, -rim->radius), {0, -6.f, 0});
  c.run(90);
  const auto all = c.records({"audio", "\"Impacts\"", "oneshot clank"});
  ASSERT_GT(all.size(), before);
  auto volumeOf = [](const std::string& r) { return std::stof(r.substr(r.rfind(' ') + 1)); };
  EXPECT_LT(volumeOf(soft.front()), volumeOf(all[before]));
}

TEST_F(ShotFeedbackTest, FireBallInHandIsAnnouncedAndItsBasketPopsUpPlusFive) {
  Court c("PlayMode");
  c.run(2);
  ThroughHoop::hitCount = 4;  // four baskets of the streak so far
  c.the<ThroughHoop>().StartTimer();
  letGo(c, ringCentre(c) + eng::Vec3(0, 0.9f, 0), {0, -1, 0});
  ASSERT_TRUE(runUntilShown(c, "+1", 2.f));
  // The fifth basket makes the next ball a fire ball; none is in play yet, so no call.
  c.run(30);
  EXPECT_FALSE(shows(c, "FIRE BALL!"));
  EXPECT_TRUE(c.records({"audio", "oneshot fireStart"}).empty());
  EXPECT_TRUE(StreakMeter::fireNext());
  EXPECT_FALSE(StreakMeter::onFire());
  // The next ball readied is a fire ball: now the call, and its basket shows +5.
  c.the<NewBall>().UpdatePlayerPos();
  ASSERT_TRUE(runUntilShown(c, "FIRE BALL!", 2.f));
  EXPECT_EQ(c.records({"audio", "\"Cues\"", "oneshot fireStart"}).size(), 1u);
  EXPECT_TRUE(StreakMeter::onFire());
  NewBall& nb = c.the<NewBall>();
  ASSERT_EQ(slot(nb, nb.shootBall)->name(), "Flameball(Clone)");
  letGo(c, ringCentre(c) + eng::Vec3(0, 0.9f, 0), {0, -1, 0});
  ASSERT_TRUE(runUntilShown(c, "+5", 2.f));
  EXPECT_EQ(Score::score, 6);
  // Fire balls keep coming: no second announcement.
  EXPECT_EQ(c.records({"audio", "oneshot fireStart"}).size(), 1u);
}

TEST_F(ShotFeedbackTest, StreakMeterLightsOneSocketPerBasketAndShowsWhatIsLeft) {
  Court c("PlayMode");
  c.run(2);
  for (int hits = 0; hits < 5; ++hits) {
    ThroughHoop::hitCount = hits;
    c.run(1);
    int balls = 0, sockets = 0;
    for (const auto& d : c.e().gui().drawList()) {
      if (d.kind != eng::gui::DrawKind::Texture) continue;
      balls += d.texture.name() == "feedbackBall";
      sockets += d.texture.name() == "feedbackSocket";
    }
    EXPECT_EQ(balls, hits);
    EXPECT_EQ(sockets, 5 - hits);
    EXPECT_TRUE(shows(c, hits == 0 ? "5 baskets in 12 s: fire ball" : std::to_string(5 - hits) + " more for a fire ball"));
  }
}

TEST_F(ShotFeedbackTest, LastFiveSecondsOfATimedMatchTickAndShowTheSecond) {
  Court c("PlayMode", "", {.totalTime = 8});
  std::vector<int> seen;
  while (!Score::isGameOver) {
    c.run(1);
    for (int s = 1; s <= 9; ++s)
      if (shows(c, std::to_string(s)) && (seen.empty() || seen.back() != s)) seen.push_back(s);
  }
  EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(c.records({"audio", "\"Cues\"", "oneshot countdownTick"}).size(), 5u);
}

TEST_F(ShotFeedbackTest, PracticeHasNoCountdown) {
  Court c("ArcadeMode", "", {.totalTime = 8});
  c.runUntil(9.0);
  EXPECT_TRUE(c.records({"audio", "oneshot countdownTick"}).empty());
}

TEST_F(ShotFeedbackTest, HintShowsUntilTheFirstThrowAndNeverAgain) {
  const std::string prefs = court::makeTempDir() + "/prefs.sqlite";
  {
    Court c("PlayMode", "", {.prefsPath = prefs});
    c.run(10);
    EXPECT_TRUE(shows(c, "swipe, hold, lift"));
    EXPECT_TRUE(c.the<ThrowHint>().showing());
    // A real swipe, hold and lift.
    c.script("0.3 touch 1 began 640 100\n0.35 touch 1 moved 640 200\n0.8 touch 1 ended 640 205\n");
    c.runUntil(1.0);
    EXPECT_FALSE(shows(c, "swipe, hold, lift"));
    EXPECT_EQ(eng::Prefs::getInt(ThrowHint::DONE_KEY), 1);
  }
  {
    Court c("ArcadeMode", "", {.prefsPath = prefs});
    c.run(10);
    EXPECT_FALSE(c.the<ThrowHint>().showing());
    EXPECT_FALSE(shows(c, "swipe, hold, lift"));
  }
}

TEST_F(ShotFeedbackTest, NothingOverThePauseOrGameOverWindows) {
  Court c("PlayMode");
  c.run(2);
  c.the<ShotFeedback>().basket({shot::Flight{}, 5.f});
  c.run(1);
  ASSERT_TRUE(shows(c, "+1"));
  Score::isGamePaused = true;
  c.run(1);
  EXPECT_TRUE(feedbackTexts(c).empty());
  Score::isGamePaused = false;
  Score::isGameOver = true;
  c.run(1);
  EXPECT_TRUE(feedbackTexts(c).empty());
}

// Every piece of feedback at once, on two screen sizes: none of it reaches the HUD's
// pause and back buttons, its captions and numbers, or the power bar.
TEST_F(ShotFeedbackTest, NeverCoversTheHud) {
  const eng::Rect hud[] = {{16, 704, 80, 80}, {1184, 704, 80, 80},  // back, pause
                           {0, 0, 260, 200},  {1020, 0, 260, 120},  // the two columns
                           {26, 426, 38, 208}};                     // the power bar
  auto overlaps = [](const eng::Rect& v, const eng::Rect& r) {
    return v.x < r.x + r.width && r.x < v.x + v.width && v.y < r.y + r.height && r.y < v.y + v.height;
  };
  for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Court c("PlayMode", "", {.width = w, .height = h, .totalTime = 5});
    c.run(2);
    ShotFeedback& f = c.the<ShotFeedback>();
    ThroughHoop::hitCount = 3;
    c.the<ThroughHoop>().StartTimer();
    NewBall::tempBasketBall = c.the<ThroughHoop>().flameBall;
    c.the<NewBall>().UpdatePlayerPos();  // a fire ball in hand: the call
    // Each moment on its own, then all at once: the slot shows the newest only.
    const std::vector<std::pair<std::function<void()>, std::vector<const char*>>> moments{
        {[] {}, {"FIRE BALL!", "swipe, hold, lift"}},
        {[&] { f.basket({shot::Flight{}, 5.f}); }, {"+1", "SWISH"}},
        {[&] { f.basket({shot::Flight{.kind = shot::BallKind::Fire, .touched = true}, 5.f}); }, {"+5"}},
        {[&] { f.landed({shot::Flight{}, true}); }, {"MISS", "short"}},
    };
    int checked = 0;
    for (const auto& [make, want] : moments) {
      make();
      c.run(2);
      const std::vector<std::string> texts = feedbackTexts(c);
      for (const char* t : want) EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
      int slotTexts = 0;
      for (const char* t : {"+1", "+5", "MISS", "FIRE BALL!"}) slotTexts += std::find(texts.begin(), texts.end(), t) != texts.end();
      EXPECT_EQ(slotTexts, 1);  // never two of them over each other
      for (const auto& d : c.e().gui().drawList()) {
        const std::string& name = d.kind == eng::gui::DrawKind::Texture ? d.texture.name() : d.style->name;
        if (name.rfind("feedback", 0) != 0) continue;
        ++checked;
        for (const eng::Rect& r : hud)
          EXPECT_FALSE(overlaps(d.virtualRect, r)) << "\"" << d.text << "\" " << name << " at " << d.virtualRect.x
                                                   << "," << d.virtualRect.y;
      }
    }
    EXPECT_GT(checked, 20);
    NewBall::tempBasketBall = c.the<ThroughHoop>().basketBall;
  }
}

}  // namespace

// A short vibration at the release, at a basket and at each knock on the rim, where the
// device has one; none at all with the sound switched off.
TEST_F(ShotFeedbackTest, VibratesAtTheReleaseTheBasketAndTheRimUnlessTheSoundIsOff) {
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    Court c("PlayMode");
    c.run(2);
    eng::Prefs::setString("Sound", soundOn ? "ON" : "OFF");
    const auto* rim = c.named("Rim")->getComponent<eng::RingCollider>();
    ASSERT_NE(rim, nullptr);
    // Down onto the front of the ring: a knock, then (from there) in or out.
    letGo(c, ringCentre(c) + eng::Vec3(0, 1.5f, -rim->radius), {0, -3.f, 0});
    c.run(120);
    const size_t knocks = c.records({"audio", "\"Impacts\"", "oneshot clank"}).size();
    ASSERT_GT(knocks, 0u);
    const size_t baskets = c.records({"audio", "\"Net\"", "oneshot swish"}).size();
    const auto pulses = c.records({"haptics", "pulse"});
    EXPECT_EQ(pulses.size(), soundOn ? 1 + knocks + baskets : 0u);
  }
}
