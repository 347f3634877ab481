/*
 * Drives a physics world through its public calls and checks positions, velocities, sleep state
 * and the lists of contact and trigger events. Small builders make the body descriptions; a test
 * adds them, keeps the returned ids and advances time in whole substeps or in 1/60 s frames. Both
 * event lists grow across steps until a test clears them, so a count taken after a run covers
 * everything since the world was made or last cleared. Parameterized tests take their bodies and
 * expected results from tables.
 */
#include "platform/physics/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/errors.h"

namespace eng {
namespace {

constexpr float kStep = 1.f / 120.f;
// The world is never handed this value. Expected speeds and heights are computed from it, so it
// has to agree with the gravity the world applies by itself.
constexpr float kGravity = 9.81f;
constexpr float kBallRadius = 0.12f;
constexpr float kRingRadius = 0.23f;

// A 10 m slab whose top is at y = 0.
BodyDesc floorDesc(float bounciness = 0.f) {
  BodyDesc d;
  d.shape.halfExtents = Vec3(5.f, 0.05f, 5.f);
  // One half-height below zero puts the top face at y = 0, so a ball resting on it has its centre
  // at kBallRadius.
  d.position = Vec3(0, -0.05f, 0);
  d.material.bounciness = bounciness;
  return d;
}

BodyDesc ballDesc(Vec3 at, float bounciness = 0.f) {
  BodyDesc d;
  d.shape.kind = ShapeKind::Sphere;
  d.shape.radius = kBallRadius;
  d.mass = 0.6f;
  d.material.bounciness = bounciness;
  d.position = at;
  return d;
}

BodyDesc ringDesc(Vec3 at) {
  BodyDesc d;
  d.shape.kind = ShapeKind::Ring;
  d.shape.ringRadius = kRingRadius;
  d.shape.tubeRadius = 0.01f;
  d.position = at;
  return d;
}

// The score volume inside a rim: a flat cylinder just inside the tube.
BodyDesc ringTriggerDesc(Vec3 at) {
  BodyDesc d;
  d.shape.kind = ShapeKind::Cylinder;
  d.shape.halfExtents = Vec3(0.2f, 0.03f, 0.2f);
  d.trigger = true;
  d.position = at;
  return d;
}

// One substep at a time, so each event can be matched to the substep that produced it.
template <class F>
void runSubsteps(PhysicsWorld& w, float seconds, F&& afterEach) {
  // Rounds instead of truncating: the float quotient can land just under a whole number, and
  // cutting it off would lose a substep. For example, 0.5 s gives 60 substeps.
  const int n = int(std::lround(seconds / kStep));
  for (int i = 0; i < n; ++i) {
    w.step(kStep);
    afterEach(i);
  }
}

void run(PhysicsWorld& w, float seconds) {
  runSubsteps(w, seconds, [](int) {});
}

// Table rows print as their names in failure messages.
template <class Row>
  requires requires(const Row& r) { r.name; }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row types. The constraint keeps it away from parameters with no name member, such as the plain
// float drop heights.
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

bool involves(const ContactEvent& c, BodyId id) { return c.a == id || c.b == id; }

// Highest point of the ball's bottom over the floor after its first bounce.
float firstReboundHeight(PhysicsWorld& w, BodyId ball) {
  float best = 0.f;
  runSubsteps(w, 3.f, [&](int) {
    // The event list is not cleared here, so from the first contact on the condition stays true
    // and each later substep is measured. Later bounces are lower, so the maximum is the first
    // rebound. Starting from 0 means a ball that settles slightly into the floor still reads as 0.
    if (!w.contactEvents().empty()) best = std::max(best, w.position(ball).y - kBallRadius);
  });
  return best;
}

TEST(PhysicsWorldTest, BallThroughRingEntersTriggerOnceAndMissesTube) {
  PhysicsWorld w;
  const Vec3 rim(0, 3.f, 0);
  const BodyId ring = w.add(ringDesc(rim));
  const BodyId score = w.add(ringTriggerDesc(rim));
  const BodyId floor = w.add(floorDesc());
  // Off centre by sqrt(0.03^2 + 0.02^2) = 0.036 m, while the ball has 0.23 - 0.01 - 0.12 = 0.10 m
  // of room before it touches the tube.
  const BodyId ball = w.add(ballDesc(Vec3(0.03f, 4.f, -0.02f)));
  run(w, 2.f);

  ASSERT_EQ(w.triggerEvents().size(), 1u);
  EXPECT_EQ(w.triggerEvents()[0].trigger, score);
  EXPECT_EQ(w.triggerEvents()[0].other, ball);
  int ringContacts = 0, floorContacts = 0;
  for (const ContactEvent& c : w.contactEvents()) {
    ringContacts += involves(c, ring);
    floorContacts += involves(c, floor);
  }
  EXPECT_EQ(ringContacts, 0);
  // Neither ball nor floor has any bounciness, so there is one landing, and the resting contact
  // that follows must not be reported again.
  EXPECT_EQ(floorContacts, 1);
  EXPECT_NEAR(w.position(ball).y, kBallRadius, 0.01f);
}

TEST(PhysicsWorldTest, LeavingAndEnteringTriggerAgainReportsAgain) {
  PhysicsWorld w;
  const BodyId score = w.add(ringTriggerDesc(Vec3(0)));
  BodyDesc d = ballDesc(Vec3(0, 1.f, 0));
  d.useGravity = false;
  const BodyId ball = w.add(d);
  // At 4 m/s for 0.5 s the ball goes from y = 1 to y = -1 and leaves the thin volume completely,
  // so the way back is a second entry.
  w.setVelocity(ball, Vec3(0, -4.f, 0));
  run(w, 0.5f);
  EXPECT_EQ(w.triggerEvents().size(), 1u);
  w.setVelocity(ball, Vec3(0, 4.f, 0));
  run(w, 0.5f);
  ASSERT_EQ(w.triggerEvents().size(), 2u);
  EXPECT_EQ(w.triggerEvents()[1].trigger, score);
  EXPECT_EQ(w.triggerEvents()[1].other, ball);
  EXPECT_TRUE(w.contactEvents().empty());
}

enum class Kind { Dynamic, Kinematic, Static };

struct Crossing {
  const char* name;
  Kind mover;  // a ball passing down through the obstacle
  Kind obstacle;
  bool obstacleIsTrigger;
  size_t triggers, contacts;
  Vec2 offset{0};  // of the ball's path from the obstacle's centre, in xz
};

class PhysicsWorldCrossingTest : public ::testing::TestWithParam<Crossing> {};

TEST_P(PhysicsWorldCrossingTest, ReportsByKind) {
  const Crossing& c = GetParam();
  PhysicsWorld w;
  BodyDesc box;
  box.shape.halfExtents = Vec3(0.3f);
  box.trigger = c.obstacleIsTrigger;
  box.kinematic = c.obstacle == Kind::Kinematic;
  // Mass 0 is what makes the box static. A kinematic box keeps a mass of 1 and is set apart by its
  // flag.
  box.mass = c.obstacle == Kind::Static ? 0.f : 1.f;
  w.add(box);
  BodyDesc d = ballDesc(Vec3(c.offset.x, 1.f, c.offset.y));
  d.useGravity = false;
  d.kinematic = c.mover == Kind::Kinematic;
  const BodyId ball = w.add(d);
  w.setVelocity(ball, Vec3(0, -4.f, 0));
  for (int frame = 1; frame <= 30; ++frame) {
    // A kinematic ball gets a new pose before each step, on the same path as the 4 m/s dynamic
    // one: frame 15 puts it at y = 1 - 4 * 15 / 60 = 0 and frame 30 at y = -1.
    if (d.kinematic) w.setPose(ball, Vec3(c.offset.x, 1.f - 4.f * float(frame) / 60.f, c.offset.y), Quat(1, 0, 0, 0));
    w.step(1.f / 60.f);
  }
  EXPECT_EQ(w.triggerEvents().size(), c.triggers);
  EXPECT_EQ(w.contactEvents().size(), c.contacts);
}

// The two offset rows aim at a vertical edge of the box. An offset of 0.37 is 0.07 beyond it in
// both x and z, or 0.099 m away, under the 0.12 m radius. An offset of 0.4 is 0.141 m away and
// misses, although bounds reaching 0.3 + 0.12 = 0.42 would still overlap.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PhysicsWorldCrossingTest,
    ::testing::Values(Crossing{"DynamicIntoStaticTrigger", Kind::Dynamic, Kind::Static, true, 1, 0},
                      // Inside the box's bounds but 2 cm clear of its edge: no entry.
                      Crossing{"DynamicPastTriggerEdge", Kind::Dynamic, Kind::Static, true, 0, 0, Vec2(0.4f, 0.4f)},
                      Crossing{"DynamicGrazingTriggerEdge", Kind::Dynamic, Kind::Static, true, 1, 0, Vec2(0.37f, 0.37f)},
                      Crossing{"KinematicIntoStaticTrigger", Kind::Kinematic, Kind::Static, true, 1, 0},
                      Crossing{"DynamicIntoKinematicTrigger", Kind::Dynamic, Kind::Kinematic, true, 1, 0},
                      Crossing{"KinematicIntoKinematicTrigger", Kind::Kinematic, Kind::Kinematic, true, 1, 0},
                      Crossing{"DynamicOntoKinematicSolid", Kind::Dynamic, Kind::Kinematic, false, 0, 1},
                      Crossing{"KinematicThroughStaticSolid", Kind::Kinematic, Kind::Static, false, 0, 0},
                      Crossing{"KinematicThroughKinematicSolid", Kind::Kinematic, Kind::Kinematic, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct FastShot {
  const char* name;
  bool ring;  // else the floor
  Vec3 start;
  Vec3 target;  // the point of the obstacle aimed at
};

class PhysicsWorldFastBallTest : public ::testing::TestWithParam<FastShot> {};

TEST_P(PhysicsWorldFastBallTest, DoesNotPassThrough) {
  const FastShot& s = GetParam();
  PhysicsWorld w;
  const BodyId obstacle = w.add(s.ring ? ringDesc(Vec3(0)) : floorDesc());
  BodyDesc d = ballDesc(s.start, 0.5f);
  d.useGravity = false;
  const BodyId ball = w.add(d);
  const Vec3 dir = glm::normalize(s.target - s.start);
  // 15 m/s is 0.125 m per substep, more than the floor slab's 0.1 m thickness and the tube's 0.02
  // m. A ball looked at only where each substep ends could already be deep in the obstacle or past
  // it.
  w.setVelocity(ball, dir * 15.f);
  run(w, 0.3f);

  ASSERT_EQ(w.contactEvents().size(), 1u);
  EXPECT_TRUE(involves(w.contactEvents()[0], obstacle));
  // Projects the offset from the target onto the shot's direction. A negative result means the
  // ball's centre is on the side it came from.
  EXPECT_LT(glm::dot(w.position(ball) - s.target, dir), 0.f) << "ended beyond the obstacle";
}

// Starts a fraction of a substep's travel (12.5 cm) apart, so the first overlap varies in depth.
INSTANTIATE_TEST_SUITE_P(
    Shots, PhysicsWorldFastBallTest,
    ::testing::Values(FastShot{"RimTopFromAbove", true, Vec3(kRingRadius, 1.f, 0), Vec3(kRingRadius, 0, 0)},
                      FastShot{"RimTopFromAboveLate", true, Vec3(kRingRadius, 1.06f, 0), Vec3(kRingRadius, 0, 0)},
                      FastShot{"RimFromOutside", true, Vec3(1.5f, 0, 0), Vec3(kRingRadius, 0, 0)},
                      FastShot{"RimFromInside", true, Vec3(-0.1f, 0, 1.f), Vec3(0, 0, kRingRadius)},
                      FastShot{"RimSlanted", true, Vec3(0.9f, 0.7f, 0.1f), Vec3(kRingRadius, 0, 0)},
                      FastShot{"Floor", false, Vec3(0, 1.f, 0), Vec3(0)},
                      FastShot{"FloorLate", false, Vec3(0.4f, 1.04f, 0), Vec3(0.4f, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

struct RimProbe {
  const char* name;
  float degrees;  // around the ring; capsule joints sit at multiples of 15
  float radius;   // from the ring's axis
  bool touches;
};

class PhysicsWorldRimShapeTest : public ::testing::TestWithParam<RimProbe> {};

// A pellet falls straight down past the ring: it must touch where the tube is and only there.
TEST_P(PhysicsWorldRimShapeTest, TubeFollowsTheCircle) {
  const RimProbe& p = GetParam();
  PhysicsWorld w;
  const BodyId ring = w.add(ringDesc(Vec3(0)));
  const float a = glm::radians(p.degrees);
  BodyDesc d = ballDesc(Vec3(p.radius * std::cos(a), 0.1f, p.radius * std::sin(a)));
  d.shape.radius = 0.004f;
  d.useGravity = false;
  const BodyId pellet = w.add(d);
  w.setVelocity(pellet, Vec3(0, -2.f, 0));
  run(w, 0.2f);
  const bool touched = !w.contactEvents().empty();
  EXPECT_EQ(touched, p.touches);
  if (touched) {
    EXPECT_TRUE(involves(w.contactEvents()[0], ring));
  }
}

// The pellet touches within 0.01 + 0.004 = 0.014 m of the tube's centre line, so probes 0.02 m
// outside and 0.022 m inside must miss. At 97.5 degrees, midway between joints, a straight 15
// degree piece runs 0.23 * (1 - cos 7.5) = 0.002 m inside the circle, which still leaves that
// probe 0.02 m away.
INSTANTIATE_TEST_SUITE_P(Probes, PhysicsWorldRimShapeTest,
                         ::testing::Values(RimProbe{"Joint", 0.f, kRingRadius, true},
                                           RimProbe{"MidSegment", 7.5f, kRingRadius, true},
                                           RimProbe{"FarSide", 187.f, kRingRadius, true},
                                           RimProbe{"JustOutside", 0.f, kRingRadius + 0.02f, false},
                                           RimProbe{"JustInside", 97.5f, kRingRadius - 0.022f, false},
                                           RimProbe{"Centre", 0.f, 0.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class PhysicsWorldBounceEventsTest : public ::testing::TestWithParam<float> {};

TEST_P(PhysicsWorldBounceEventsTest, OneContactPerBounceWithImpactSpeed) {
  const float height = GetParam();
  PhysicsWorld w;
  const BodyId floor = w.add(floorDesc(0.6f));
  const BodyId ball = w.add(ballDesc(Vec3(0, kBallRadius + height, 0), 0.6f));
  std::vector<int> rebounds;  // substeps that turned the ball around
  std::vector<float> impactSpeeds;
  std::vector<int> eventSteps;
  float before = 0.f;
  runSubsteps(w, 8.f, [&](int i) {
    const float vy = w.velocity(ball).y;
    // The speed before a bounce is known only from the previous substep, so this test comes before
    // the update. It must also come before the event loop, which compares each event with the
    // latest bounce recorded here.
    if (before < 0.f && vy > 0.f) {
      rebounds.push_back(i);
      impactSpeeds.push_back(-before);
    }
    before = vy;
    for (const ContactEvent& c : w.contactEvents()) {
      eventSteps.push_back(i);
      // A fatal failure here returns from the lambda only; the run goes on with the next substep.
      ASSERT_EQ(c.a, floor);
      ASSERT_EQ(c.b, ball);
      ASSERT_TRUE(!rebounds.empty() && rebounds.back() == i) << "contact without a bounce at substep " << i;
      // Floor minus ball: the ball's downward speed as it was before the bounce.
      EXPECT_NEAR(c.relativeVelocity.y, impactSpeeds.back(), 1e-3f);
      EXPECT_NEAR(c.relativeVelocity.x, 0.f, 1e-3f);
      EXPECT_NEAR(c.point.y, 0.f, 0.5f * impactSpeeds.back() * kStep);  // midway into the overlap
    }
    // Emptying the list each substep ties an event to the substep in which it appeared. Left in
    // place, it would be recorded again in the next one.
    w.contactEvents().clear();
  });

  ASSERT_FALSE(impactSpeeds.empty());
  EXPECT_NEAR(impactSpeeds[0], std::sqrt(2.f * kGravity * height), 0.05f);
  int hard = 0;  // bounces that leave the floor's contact margin for sure
  for (size_t k = 0; k < rebounds.size(); ++k) {
    if (impactSpeeds[k] < 0.5f) continue;
    ++hard;
    EXPECT_EQ(std::count(eventSteps.begin(), eventSteps.end(), rebounds[k]), 1) << "bounce " << k;
  }
  // Each bounce keeps 0.6 of the speed. The lowest drop, 0.5 m, gives about 3.13, 1.88, 1.13 and
  // 0.68 m/s before falling under the 0.5 limit, so even that one has three.
  EXPECT_GE(hard, 3);
  // Resting for the last seconds: asleep, and quiet.
  EXPECT_LT(eventSteps.back(), int(6.f / kStep));
  EXPECT_FALSE(w.awake(ball));
}

INSTANTIATE_TEST_SUITE_P(DropHeights, PhysicsWorldBounceEventsTest, ::testing::Values(0.5f, 1.f, 1.7f));

TEST(PhysicsWorldTest, RollingBallStaysInOneContact) {
  PhysicsWorld w;
  w.add(floorDesc());
  const BodyId ball = w.add(ballDesc(Vec3(0, kBallRadius, 0)));
  // The ball starts by sliding, and friction turns that into rolling. A solid sphere ends at 5/7
  // of its speed, about 1.43 m/s, and covers some 4.3 m in 3 s, short of the floor's edge at 5 m.
  w.setVelocity(ball, Vec3(2.f, 0, 0));
  run(w, 3.f);
  EXPECT_EQ(w.contactEvents().size(), 1u);
  EXPECT_GT(w.position(ball).x, 3.f);
}

struct Bounce {
  const char* name;
  float ball, floor, heightRatio;  // rebound height over drop height: the averaged bounciness squared
};

class PhysicsWorldRestitutionTest : public ::testing::TestWithParam<Bounce> {};

TEST_P(PhysicsWorldRestitutionTest, ReboundHeightFollowsAveragedBounciness) {
  const Bounce& b = GetParam();
  PhysicsWorld w;
  w.add(floorDesc(b.floor));
  const BodyId ball = w.add(ballDesc(Vec3(0, kBallRadius + 1.f, 0), b.ball));
  EXPECT_NEAR(firstReboundHeight(w, ball), b.heightRatio, 0.03f);
}

// The unequal pairs tell an average from other rules: 0.8 on 0 gives 0.4, squared 0.16, and 0.3 on
// 0.9 gives 0.6, squared 0.36. A maximum or a product would give other heights.
INSTANTIATE_TEST_SUITE_P(Pairs, PhysicsWorldRestitutionTest,
                         ::testing::Values(Bounce{"Dead", 0.f, 0.f, 0.f}, Bounce{"Lively", 0.8f, 0.8f, 0.64f},
                                           Bounce{"OnDeadFloor", 0.8f, 0.f, 0.16f},
                                           Bounce{"OnLivelyFloor", 0.3f, 0.9f, 0.36f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldTest, MaterialsArePerBody) {
  PhysicsWorld w;
  const BodyId floor = w.add(floorDesc(0.8f));
  const BodyId lively = w.add(ballDesc(Vec3(-1.f, kBallRadius + 1.f, 0)));
  const BodyId dead = w.add(ballDesc(Vec3(1.f, kBallRadius + 1.f, 0)));
  w.setMaterial(lively, {0.8f, 0.2f});
  EXPECT_FLOAT_EQ(w.material(lively).bounciness, 0.8f);
  EXPECT_FLOAT_EQ(w.material(lively).friction, 0.2f);
  EXPECT_FLOAT_EQ(w.material(dead).bounciness, 0.f);
  EXPECT_FLOAT_EQ(w.material(dead).friction, 0.6f);
  EXPECT_FLOAT_EQ(w.material(floor).bounciness, 0.8f);

  float liveTop = 0.f, deadTop = 0.f;
  runSubsteps(w, 0.5f, [](int) {});  // past the first impact (0.45 s), before the second
  // Tracking starts after the first impact, or the 1 m drop itself would be the highest point. The
  // lively ball leaves at 0.8 * 4.43 = 3.54 m/s and peaks about 0.36 s later, inside this window.
  // The dead one averages 0 and 0.8 to 0.4 and peaks sooner.
  runSubsteps(w, 0.6f, [&](int) {
    liveTop = std::max(liveTop, w.position(lively).y - kBallRadius);
    deadTop = std::max(deadTop, w.position(dead).y - kBallRadius);
  });
  EXPECT_NEAR(liveTop, 0.64f, 0.03f);
  EXPECT_NEAR(deadTop, 0.16f, 0.03f);
}

TEST(PhysicsWorldTest, ZeroGravityBallSleepsThenFallsWhenGravityReturns) {
  PhysicsWorld w;
  BodyDesc d = ballDesc(Vec3(0, 2.f, 0));
  d.useGravity = false;
  const BodyId ball = w.add(d);
  run(w, 3.f);
  EXPECT_EQ(w.position(ball), Vec3(0, 2.f, 0));
  EXPECT_FALSE(w.awake(ball));

  w.setUseGravity(ball, true);
  EXPECT_TRUE(w.awake(ball));
  run(w, 0.5f);
  EXPECT_NEAR(w.position(ball).y, 2.f - 0.5f * kGravity * 0.25f, 0.03f);
}

TEST(PhysicsWorldTest, SwitchingGravityOffKeepsTheVelocity) {
  PhysicsWorld w;
  const BodyId ball = w.add(ballDesc(Vec3(0, 5.f, 0)));
  run(w, 0.2f);
  w.setUseGravity(ball, false);
  // Read after the switch, so a switch that cleared the velocity would fail the next line. The 0.2
  // s of fall has built up about 1.96 m/s.
  const Vec3 v = w.velocity(ball);
  EXPECT_LT(v.y, -1.5f);
  run(w, 0.2f);
  EXPECT_NEAR(w.velocity(ball).y, v.y, 1e-3f);
}

TEST(PhysicsWorldTest, KinematicFollowsPosesThenFliesWhenMadeDynamic) {
  PhysicsWorld w;
  BodyDesc d = ballDesc(Vec3(0, 1.f, 0));
  d.kinematic = true;
  const BodyId ball = w.add(d);
  w.setPose(ball, Vec3(1.f, 1.f, 0), Quat(1, 0, 0, 0));
  EXPECT_EQ(w.position(ball), Vec3(1.f, 1.f, 0));
  w.step(1.f / 60.f);
  EXPECT_EQ(w.position(ball), Vec3(1.f, 1.f, 0));
  run(w, 1.f);
  EXPECT_EQ(w.position(ball), Vec3(1.f, 1.f, 0)) << "gravity moved a kinematic body";

  // Moved over the frame's substeps, so it carries the frame's speed.
  w.setPose(ball, Vec3(1.1f, 1.f, 0), Quat(1, 0, 0, 0));
  w.step(1.f / 60.f);
  EXPECT_NEAR(w.velocity(ball).x, 6.f, 0.01f);

  // Turning dynamic drops the 6 m/s the body carried, so a throw has to set its velocity after
  // this call, as happens below.
  w.setKinematic(ball, false);
  EXPECT_EQ(w.velocity(ball), Vec3(0));
  EXPECT_NEAR(w.position(ball).x, 1.1f, 1e-5f);
  w.setVelocity(ball, Vec3(0, 5.f, 0));
  for (int i = 0; i < 30; ++i) w.step(1.f / 60.f);
  EXPECT_NEAR(w.position(ball).x, 1.1f, 1e-4f);
  EXPECT_NEAR(w.position(ball).y, 1.f + 5.f * 0.5f - 0.5f * kGravity * 0.25f, 0.03f);
}

TEST(PhysicsWorldTest, KinematicPaddlePushesABall) {
  PhysicsWorld w;
  BodyDesc paddle;
  paddle.shape.halfExtents = Vec3(0.05f, 0.3f, 0.3f);
  paddle.mass = 1.f;
  paddle.kinematic = true;
  paddle.position = Vec3(-0.5f, 0, 0);
  const BodyId hand = w.add(paddle);
  BodyDesc d = ballDesc(Vec3(0));
  d.useGravity = false;
  const BodyId ball = w.add(d);
  for (int frame = 1; frame <= 30; ++frame) {
    // Moves the paddle at 2 m/s. Its front face starts at x = -0.45, 0.33 m from the ball's near
    // side at -0.12, so it arrives after about ten frames and pushes for the rest.
    w.setPose(hand, Vec3(-0.5f + 2.f * float(frame) / 60.f, 0, 0), Quat(1, 0, 0, 0));
    w.step(1.f / 60.f);
  }
  EXPECT_GT(w.velocity(ball).x, 1.5f);
  ASSERT_EQ(w.contactEvents().size(), 1u);
  EXPECT_NEAR(glm::length(w.contactEvents()[0].relativeVelocity), 2.f, 0.1f);
}

struct Frames {
  const char* name;
  std::vector<float> dts;
  int substeps;
};

class PhysicsWorldFixedStepTest : public ::testing::TestWithParam<Frames> {};

TEST_P(PhysicsWorldFixedStepTest, CountsSubsteps) {
  PhysicsWorld w(kStep);
  for (float dt : GetParam().dts) w.step(dt);
  EXPECT_EQ(w.stepsTaken(), GetParam().substeps);
}

// Time short of a substep is kept for the next frame: three frames of 4 ms make 12 ms, one substep
// of 8.33 ms, and six of 20 ms make 14.4 substeps, of which 14 run. After a stall the excess is
// dropped instead: the 10 s frame runs maxSubsteps, and the kStep after it adds exactly one.
INSTANTIATE_TEST_SUITE_P(
    Frames, PhysicsWorldFixedStepTest,
    ::testing::Values(Frames{"TwoFramesAt60", {1.f / 60.f, 1.f / 60.f}, 4}, Frames{"Zero", {0.f}, 0},
                      Frames{"Negative", {-1.f}, 0}, Frames{"HalvesCarryOver", {1.f / 240.f, 1.f / 240.f}, 1},
                      Frames{"RemainderCarries", {0.004f, 0.004f, 0.004f}, 1},
                      Frames{"FramesAt50", {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f}, 14},
                      Frames{"StallIsCapped", {10.f, kStep}, PhysicsWorld::maxSubsteps() + 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct Resting {
  const char* name;
  ShapeDesc shape;
  Vec3 scale;
  float height;  // of the body's origin once settled on the floor
};

// Callers pass 0 for sizes their kind does not use. A capsule's height is its full length with
// both caps: the row with height 1 rests at 0.5.
ShapeDesc shapeOf(ShapeKind kind, Vec3 halfExtents, float radius, float height, Vec3 center = Vec3(0)) {
  ShapeDesc s;
  s.kind = kind;
  s.halfExtents = halfExtents;
  s.radius = radius;
  s.height = height;
  s.center = center;
  return s;
}

class PhysicsWorldShapeRestTest : public ::testing::TestWithParam<Resting> {};

TEST_P(PhysicsWorldShapeRestTest, SettlesAtItsSize) {
  const Resting& r = GetParam();
  PhysicsWorld w;
  w.add(floorDesc());
  BodyDesc d;
  d.shape = r.shape;
  d.scale = r.scale;
  d.mass = 1.f;
  d.position = Vec3(0, r.height + 0.2f, 0);
  const BodyId body = w.add(d);
  run(w, 2.f);
  EXPECT_NEAR(w.position(body).y, r.height, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsWorldShapeRestTest,
    ::testing::Values(Resting{"Box", shapeOf(ShapeKind::Box, Vec3(0.3f, 0.2f, 0.3f), 0, 0), Vec3(1), 0.2f},
                      Resting{"ThinBox", shapeOf(ShapeKind::Box, Vec3(0.4f, 0.01f, 0.4f), 0, 0), Vec3(1), 0.01f},
                      Resting{"ScaledBox", shapeOf(ShapeKind::Box, Vec3(0.5f), 0, 0), Vec3(1, 0.4f, 1), 0.2f},
                      Resting{"OffsetBox", shapeOf(ShapeKind::Box, Vec3(0.3f, 0.2f, 0.3f), 0, 0, Vec3(0, 0.1f, 0)),
                              Vec3(1), 0.1f},
                      Resting{"Sphere", shapeOf(ShapeKind::Sphere, Vec3(0), 0.3f, 0), Vec3(1), 0.3f},
                      Resting{"ScaledSphere", shapeOf(ShapeKind::Sphere, Vec3(0), 0.5f, 0), Vec3(0.24f), 0.12f},
                      Resting{"Capsule", shapeOf(ShapeKind::Capsule, Vec3(0), 0.2f, 1.f), Vec3(1), 0.5f},
                      Resting{"Cylinder", shapeOf(ShapeKind::Cylinder, Vec3(0.3f, 0.25f, 0.3f), 0, 0), Vec3(1), 0.25f},
                      Resting{"FlatRing", ringDesc(Vec3(0)).shape, Vec3(1), 0.01f},
                      Resting{"ScaledRing", ringDesc(Vec3(0)).shape, Vec3(2), 0.02f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldTest, TeleportedBallLeavesItsPairAndLandsAgain) {
  PhysicsWorld w;
  w.add(floorDesc());
  const BodyId ball = w.add(ballDesc(Vec3(0, kBallRadius, 0)));
  run(w, 3.f);
  ASSERT_EQ(w.contactEvents().size(), 1u);
  ASSERT_FALSE(w.awake(ball));

  const Quat turned = glm::angleAxis(1.f, Vec3(0, 0, 1));
  // Posing a sleeping dynamic body moves it at once, wakes it and ends its pair with the floor. If
  // the pair lived on, the landing would pass for the old contact and bring no second event.
  w.setPose(ball, Vec3(1.f, 1.f, 0), turned);
  EXPECT_EQ(w.position(ball), Vec3(1.f, 1.f, 0));
  EXPECT_NEAR(glm::dot(w.rotation(ball), turned), 1.f, 1e-5f);
  EXPECT_TRUE(w.awake(ball));
  run(w, 1.f);
  EXPECT_EQ(w.contactEvents().size(), 2u);
  EXPECT_NEAR(w.position(ball).y, kBallRadius, 0.01f);
}

TEST(PhysicsWorldTest, RemovedBodyIsGoneAndItsPairsWithIt) {
  PhysicsWorld w;
  w.add(floorDesc());
  const BodyId first = w.add(ballDesc(Vec3(0, kBallRadius, 0)));
  run(w, 0.5f);
  ASSERT_EQ(w.contactEvents().size(), 1u);
  w.contactEvents().clear();

  w.remove(first);
  w.remove(first);  // again: ignored
  EXPECT_THROW(w.position(first), MissingReferenceError);
  EXPECT_THROW(w.setVelocity(first, Vec3(1)), MissingReferenceError);
  run(w, 0.5f);
  EXPECT_TRUE(w.contactEvents().empty());

  const BodyId second = w.add(ballDesc(Vec3(0, kBallRadius, 0)));
  // Ids are not reused, so a stale id keeps failing instead of reaching a body added later.
  EXPECT_NE(second, first);
  run(w, 0.5f);
  ASSERT_EQ(w.contactEvents().size(), 1u);
  EXPECT_TRUE(involves(w.contactEvents()[0], second));
}

}  // namespace
}  // namespace eng
