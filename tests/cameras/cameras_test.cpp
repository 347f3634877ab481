// FollowBall, PlayerCam and BallCenter, added to the real timed court.
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/ball_center.h"
#include "cameras/follow_ball.h"
#include "cameras/player_cam.h"
#include "support/court.h"
#include "match/score.h"

using court::Court;
using court::kDt;

namespace {

// Allowed difference on each axis, not over the whole distance between two points.
constexpr float kEps = 1e-4f;

void expectNear(eng::Vec3 a, eng::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

// Equal rotations, whichever sign the quaternion has.
void expectSameRotation(eng::Quat a, eng::Quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f); }

// Plain pointers to what rig() made in the court; they do not own the objects and must not be used
// after the court is gone.
struct Rig {
  eng::GameObject* target;
  eng::GameObject* camera;
  FollowBall* follow;
};

// The target stands off the origin and is turned a quarter about y, so a follow point computed
// along the world's axes instead of the target's would miss.
Rig rig(Court& c, eng::Vec3 targetScale = eng::Vec3(1.f)) {
  eng::GameObject& t = c.e().createObject("FollowTarget");
  t.transform().setPosition(eng::Vec3(1.f, 2.f, 3.f));
  t.transform().setEulerAngles(eng::Vec3(0.f, 90.f, 0.f));
  t.transform().setLocalScale(targetScale);
  eng::GameObject& cam = c.e().createObject("FollowCamera");
  auto& f = cam.addComponent<FollowBall>();
  f.setTarget(t.transform());
  return {&t, &cam, &f};
}

}  // namespace

// Each case puts the camera in a known pose, runs a single frame and compares the result with the
// same step worked out here from the frame time and the damping.
TEST(FollowBall, EasesTowardsAPointInTheTargetsFrame) {
  struct Case {
    const char* name;
    float damping;
    bool smooth;
    float rotationDamping;
    bool paused;
    float scale;
  };
  const Case cases[] = {
      {"one frame closes the whole gap", 64.f, true, 0.f, false, 1.f},
      {"more than the whole gap is clamped", 1000.f, true, 0.f, false, 1.f},
      {"a fraction of the gap", 10.f, true, 0.f, false, 1.f},
      {"scaled target", 64.f, true, 0.f, false, 2.f},
      {"paused: no movement", 10.f, true, 5.f, true, 1.f},
      {"paused, facing at once", 10.f, false, 0.f, true, 1.f},
      {"facing at once", 10.f, false, 0.f, false, 1.f},
      {"smooth turn", 10.f, true, 32.f, false, 1.f},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Court c("PlayMode");
    c.run(1);
    Rig r = rig(c, eng::Vec3(tc.scale));
    r.follow->damping = tc.damping;
    r.follow->smoothRotation = tc.smooth;
    r.follow->rotationDamping = tc.rotationDamping;
    c.run(1);  // the component's scene start
    if (tc.paused) {
      Score::isGamePaused = true;
      c.run(1);  // the rules stop the clock from the next frame on
    }
    eng::Transform& cam = r.camera->transform();
    eng::Transform& t = r.target->transform();
    // Back to a known pose: the frame of the scene start already took one step.
    cam.setPosition(eng::Vec3(-10.f, 1.f, 0.f));
    cam.setRotation(eng::Quat(1, 0, 0, 0));
    const eng::Vec3 from = cam.position();
    const eng::Quat turnedFrom = cam.rotation();
    c.run(1);
    // A paused frame has no length, so the position must hold, but a camera that faces at once
    // still turns.
    const float dt = tc.paused ? 0.f : kDt;
    // Three units up and five forward in the target's frame. At scale 2 the height above the
    // target becomes 6, so the point lies at y = 2 + 6 = 8.
    const eng::Vec3 wanted = t.transformPoint(eng::Vec3(0.f, 3.f, 5.f));
    // The follow point lies along the target's own forward, scaled with it.
    expectNear(wanted, t.position() + tc.scale * (t.up() * 3.f + t.forward() * 5.f));
    // With a frame of 1/64 s, damping 10 closes 0.15625 of the gap and damping 64 all of it.
    // Damping 1000 would give 15.625 and overshoot without the clamp.
    const float f = std::min(1.f, dt * tc.damping);
    expectNear(cam.position(), from + (wanted - from) * f);
    // At both ends of the range the position must match exactly, with no rounding left over from
    // the interpolation.
    if (f == 1.f) {
      EXPECT_EQ(cam.position(), wanted);
    }
    if (f == 0.f) {
      EXPECT_EQ(cam.position(), from);
    }
    // Taken from the camera's position after the step: the component has to move first and turn
    // second, or the expected facing would differ.
    const eng::Quat facing = eng::lookRotation(t.position() - cam.position(), t.up());
    // Without smoothing the camera snaps to the facing. A zero factor, from a pause or zero
    // damping, must leave the rotation untouched. Otherwise it turns part of the way: 32 over a
    // frame of 1/64 s is half the turn.
    if (!tc.smooth)
      expectSameRotation(cam.rotation(), facing);
    else if (tc.rotationDamping * dt == 0.f)
      EXPECT_EQ(cam.rotation(), turnedFrom);
    else
      expectSameRotation(cam.rotation(), glm::slerp(turnedFrom, facing, tc.rotationDamping * dt));
  }
}

TEST(FollowBall, WithoutATargetItStaysPutAndReportsEveryFrame) {
  Court c("PlayMode");
  c.run(1);
  eng::GameObject& cam = c.e().createObject("LostCamera");
  cam.transform().setPosition(eng::Vec3(4.f, 5.f, 6.f));
  cam.addComponent<FollowBall>();
  // Taken as a baseline, so errors the scene logged earlier do not count against the camera.
  const int errorsBefore = c.e().errorCount();
  c.run(3);
  EXPECT_EQ(cam.transform().position(), eng::Vec3(4.f, 5.f, 6.f));
  // Each frame's failure counts; the log says it once, then how often it came again.
  EXPECT_EQ(c.e().errorCount(), errorsBefore + 3);
  const std::string line = "Error in per-frame step of FollowBall on \"LostCamera\"";
  EXPECT_EQ(c.logCount(line), 1);
  // Three failing frames make one full line and a count of 2. Destroying the camera ends the
  // failures before the log is read.
  c.e().destroy(cam);
  c.run(2);
  const auto log = c.log();
  const auto at = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(line); });
  // Guards the read of at[1] below, which needs a line after the one found.
  ASSERT_TRUE(at != log.end() && at + 1 != log.end());
  EXPECT_EQ(at[1], "(the line above repeated 2 more times)");
}

// Flags and results are strings with one digit per camera. In 01010 camera 2 wins and 4 goes off
// although its flag is set; with no flag set, every camera is left as it was.
TEST(PlayerCam, TheLowestFlagSetPicksTheOnlyCameraSwitchedOn) {
  struct Case {
    const char* flags;  // player1CamOn..player5CamOn
    const char* on;     // cameras 1..5 afterwards; all start on
  };
  const Case cases[] = {{"10000", "10000"}, {"00100", "00100"}, {"01010", "01000"},
                        {"00001", "00001"}, {"11111", "10000"}, {"00000", "11111"}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.flags);
    Court c("PlayMode");
    c.run(1);
    eng::GameObject& holder = c.e().createObject("CamSelector");
    // Switched off before the component is added, so that its enable hook first runs when the
    // cameras and flags are filled in.
    holder.setActive(false);
    auto& pc = holder.addComponent<PlayerCam>();
    // Member pointers let the loop reach the numbered fields by index; both arrays must keep the
    // same order.
    eng::ObjRef PlayerCam::*cams[] = {&PlayerCam::player1Cam, &PlayerCam::player2Cam, &PlayerCam::player3Cam,
                                      &PlayerCam::player4Cam, &PlayerCam::player5Cam};
    bool PlayerCam::*flags[] = {&PlayerCam::player1CamOn, &PlayerCam::player2CamOn, &PlayerCam::player3CamOn,
                                &PlayerCam::player4CamOn, &PlayerCam::player5CamOn};
    std::vector<eng::GameObject*> objs;
    for (int i = 0; i < 5; ++i) {
      eng::GameObject& cam = c.e().createObject("ShooterCam" + std::to_string(i + 1));
      pc.*cams[i] = cam.ref();
      pc.*flags[i] = tc.flags[i] == '1';
      objs.push_back(&cam);
    }
    holder.setActive(true);  // the enable hook selects
    for (int i = 0; i < 5; ++i) EXPECT_EQ(objs[size_t(i)]->activeSelf(), tc.on[i] == '1') << i;
    // Switching the holder off and on again selects again.
    for (auto* o : objs) o->setActive(true);
    // The cameras were all switched back on just before, so the old result cannot pass for a new
    // selection.
    holder.setActive(false);
    holder.setActive(true);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(objs[size_t(i)]->activeSelf(), tc.on[i] == '1') << i;
  }
}

// The failure at the empty third camera does not undo what was done to the first two, and it is
// logged once because the selection runs on enabling, not per frame.
TEST(PlayerCam, AnEmptyCameraStopsTheSelectionAfterTheLowerOnes) {
  Court c("PlayMode");
  c.run(1);
  eng::GameObject& holder = c.e().createObject("CamSelector");
  holder.setActive(false);
  auto& pc = holder.addComponent<PlayerCam>();
  eng::GameObject& one = c.e().createObject("Cam1");
  eng::GameObject& two = c.e().createObject("Cam2");
  pc.player1Cam = one.ref();
  pc.player2Cam = two.ref();  // 3 is missing
  pc.player2CamOn = true;
  holder.setActive(true);
  EXPECT_FALSE(one.activeSelf());
  EXPECT_TRUE(two.activeSelf());
  EXPECT_EQ(c.logCount("Error in enable of PlayerCam on \"CamSelector\""), 1);
}

// The marker inherits the ball's turn as its child, so the component has to cancel it again after
// each change.
TEST(BallCenter, AChildOfASpinningBallKeepsAZeroWorldRotation) {
  Court c("PlayMode");
  c.run(1);
  eng::GameObject& ball = c.e().createObject("Spinner");
  eng::GameObject& marker = c.e().createObject("Marker");
  marker.transform().setParent(&ball.transform(), false);
  marker.transform().setLocalPosition(eng::Vec3(0.f, 0.5f, 0.f));
  marker.addComponent<BallCenter>();
  // Starting at 1 means even the first frame has a turn to cancel; uneven steps about the three
  // axes reach 370, 110 and 50 degrees at the tenth.
  for (int i = 1; i <= 10; ++i) {
    ball.transform().setEulerAngles(eng::Vec3(37.f * float(i), 11.f * float(i), 5.f * float(i)));
    ball.transform().setPosition(eng::Vec3(float(i), 2.f, 0.f));
    c.run(1);
    expectSameRotation(marker.transform().rotation(), eng::Quat(1, 0, 0, 0));
    // Only the rotation is cancelled: the half-unit offset still turns with the ball, so the
    // marker circles its centre.
    expectNear(marker.transform().position(), ball.transform().transformPoint(marker.transform().localPosition()));
  }
}
