// Rigid bodies, contacts, triggers and materials as the game's components see them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "support/probe.h"

namespace {

// rfind() with position 0 looks only at the start of the line, and each match adds one to the
// count.
int linesStartingWith(const std::string& prefix) {
  int n = 0;
  for (const auto& l : probeLog()) n += l.rfind(prefix, 0) == 0;
  return n;
}

// Finds the ball's first contact with the thing whose label ends the line and reads the number
// that follows the prefix; stof() stops at the first character that is not part of it. The size
// check keeps the substr() position from wrapping below zero on a short line. Without such a
// contact the result is -1, which no real speed can equal.
float firstContactSpeed(const std::string& label) {
  for (const auto& l : probeLog())
    if (l.rfind("contact Ball(Clone) ", 0) == 0 && l.size() > label.size() && l.substr(l.size() - label.size()) == label)
      return std::stof(l.substr(std::string("contact Ball(Clone) ").size()));
  return -1;
}

// Makes a ball from the scene's template, unturned, and switches its gravity on so that it falls
// from the given point.
eng::ObjRef dropBall(eng::Engine& e, eng::Vec3 at) {
  eng::Template t = e.objectTemplate("Ball");
  eng::ObjRef ball = e.instantiate(t, at, eng::Quat(1, 0, 0, 0));
  ball->getComponent<eng::Rigidbody>()->setUseGravity(true);
  return ball;
}

}  // namespace

TEST(PhysicsScene, BallDroppedThroughTheRingEntersTheTriggerOnceAndBouncesOnTheFloor) {
  TestEngine e("Drop");
  e->start();
  eng::ObjRef ball = dropBall(*e, {0, 4, 0});
  EXPECT_EQ(ball->name(), "Ball(Clone)");
  e->run(4 * 60);
  EXPECT_EQ(probeCount("trigger Ball(Clone) net"), 1);
  EXPECT_EQ(probeCount("trigger Net ball"), 1);  // both sides hear of it
  // Speed after a free fall, the square root of 2gh. The ball's centre starts at 4 and is taken to
  // be 0.12 above the floor when it touches, so it falls 3.88 m and lands at about 8.7 m/s.
  const float expected = std::sqrt(2 * 9.81f * (4.f - 0.12f));
  EXPECT_NEAR(firstContactSpeed("floor"), expected, 0.15f);
  // The ball passed the ring without touching the rim.
  EXPECT_EQ(linesStartingWith("contact Rim"), 0);
  const int bounces = linesStartingWith("contact Ball(Clone)");
  EXPECT_GE(bounces, 2);
  // At rest: no chatter.
  e->run(6 * 60);
  EXPECT_LT(ball->transform().position().y, 0.2f);
  // Counted only after ten seconds in all, when the ball should lie still; the next three seconds
  // may not add a single contact.
  const int later = linesStartingWith("contact Ball(Clone)");
  e->run(3 * 60);
  EXPECT_EQ(linesStartingWith("contact Ball(Clone)"), later);
}

TEST(PhysicsScene, OneContactPerBounceWithItsRelativeVelocity) {
  TestEngine e("Drop");
  e->start();
  // The start height is 1 m above the 0.12 at which the centre stops, and the point is off to the
  // side of the earlier drop.
  dropBall(*e, {2, 1.12f, 2});
  e->run(40);  // falls 1 m: lands after about 0.45 s, then is in the air again
  int floorContacts = 0;
  for (const auto& l : probeLog()) floorContacts += l.rfind("contact Ball(Clone)", 0) == 0 && l.find(" floor") != std::string::npos;
  EXPECT_EQ(floorContacts, 1);
  // A fall of 1 m gives about 4.43 m/s.
  EXPECT_NEAR(firstContactSpeed("floor"), std::sqrt(2 * 9.81f), 0.1f);
}

TEST(PhysicsScene, SettingBouncinessGivesTheColliderItsOwnMaterial) {
  TestEngine e("Drop");
  e->start();
  e->frame();
  auto* rim = e->find("Rim")->getComponent<eng::Collider>();
  auto* post = e->find("Post")->getComponent<eng::Collider>();
  // The two have to start with one shared material, or the checks below would not show that a
  // change separates them.
  ASSERT_TRUE(rim->sharesMaterialWith(*post));
  rim->setBounciness(0.9f);
  EXPECT_FLOAT_EQ(rim->bounciness(), 0.9f);
  EXPECT_FLOAT_EQ(post->bounciness(), 0.5f);
  EXPECT_FALSE(rim->sharesMaterialWith(*post));
  // Asks the physics world as well, through the bodies, since it is the world's value that decides
  // how things bounce.
  EXPECT_FLOAT_EQ(e->physicsWorld().material(rim->body()).bounciness, 0.9f);
  EXPECT_FLOAT_EQ(e->physicsWorld().material(post->body()).bounciness, 0.5f);
  rim->setBounciness(0.f);  // its own copy now: changed in place
  EXPECT_FLOAT_EQ(rim->bounciness(), 0.f);
}

TEST(PhysicsScene, ABodyUnderAParentFollowsItUntilDetached) {
  TestEngine e("Drop");
  e->start();
  eng::GameObject& holder = e->createObject("Holder");
  holder.transform().setPosition({-3, 2, 0});
  eng::ObjRef ball = dropBall(*e, {-3, 2, 0});
  // Without gravity only the parent can move the ball.
  ball->getComponent<eng::Rigidbody>()->setUseGravity(false);
  ball->transform().setParent(&holder.transform());
  e->run(10);
  holder.transform().setPosition({-3, 2.5f, 1});
  e->run(10);
  // Ball and holder began at the same point, so there is no offset between them and the ball must
  // be exactly where the holder went.
  EXPECT_NEAR(ball->transform().position().y, 2.5f, 1e-4f);
  EXPECT_NEAR(ball->transform().position().z, 1.f, 1e-4f);
  ball->transform().setParent(nullptr);
  auto* rb = ball->getComponent<eng::Rigidbody>();
  rb->setUseGravity(true);
  rb->setVelocity({0, 0, 2});
  // Half a second of free flight: the ball drops about 1.2 m from 2.5 and travels about 1 m from z
  // = 1, which leaves room on both limits below.
  e->run(30);
  EXPECT_LT(ball->transform().position().y, 2.f);
  EXPECT_GT(ball->transform().position().z, 1.5f);
}

// A static collider's body goes where its object went, however it got there and whoever
// read its world matrix meanwhile (the picture gathers them before the next step).
TEST(PhysicsScene, StaticBodiesFollowTheirObjectsWhenTheyOrAnythingAboveThemMoves) {
  struct Case {
    const char* what;
    void (*move)(eng::GameObject& post, eng::GameObject& stand, eng::GameObject& base);
  };
  const Case cases[] = {
      {"the object itself", [](eng::GameObject& p, eng::GameObject&, eng::GameObject&) { p.transform().setLocalPosition({1, 0, 0}); }},
      {"its parent", [](eng::GameObject&, eng::GameObject& s, eng::GameObject&) { s.transform().setLocalPosition({0, 0, 2}); }},
      {"its grandparent, turned",
       [](eng::GameObject&, eng::GameObject&, eng::GameObject& b) { b.transform().setLocalRotation(eng::quatFromEuler({0, 90, 0})); }},
      {"its parent, after its own matrix was read",
       [](eng::GameObject& p, eng::GameObject& s, eng::GameObject&) {
         (void)p.transform().worldMatrix();
         // The matrix is read before and between the two moves, so it is already fresh once when
         // the last move comes. The body must still end up at the second place and not at the
         // first.
         s.transform().setLocalPosition({0, 1, 0});
         (void)p.transform().worldMatrix();
         s.transform().setLocalPosition({0, 2, 0});
       }},
      {"a move of the grandparent over a parent already moved",
       [](eng::GameObject&, eng::GameObject& s, eng::GameObject& b) {
         s.transform().setLocalPosition({0, 0, 1});
         b.transform().setLocalPosition({-4, 0, 0});
       }},
      {"a new parent", [](eng::GameObject& p, eng::GameObject&, eng::GameObject& b) { p.transform().setParent(&b.transform(), false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds its own engine and objects, so no move carries over into the next.
    TestEngine e("Plain");
    e->start();
    eng::GameObject& base = e->createObject("Base");
    eng::GameObject& stand = e->createObject("Stand");
    eng::GameObject& post = e->createObject("Post");
    base.transform().setPosition({2, 0, 0});
    stand.transform().setParent(&base.transform(), false);
    stand.transform().setLocalPosition({0, 1, 0});
    post.transform().setParent(&stand.transform(), false);
    // The three positions add up: the post stands at (2.5, 1, 0) in the world before the case
    // moves anything.
    post.transform().setLocalPosition({0.5f, 0, 0});
    auto& box = post.addComponent<eng::BoxCollider>();
    // Lets the body be made at the old place first; otherwise it could simply be created where the
    // object ends up, and nothing would have been followed.
    e->run(3);
    c.move(post, stand, base);
    // One frame has to be enough for the body to catch up.
    e->run(1);
    ASSERT_NE(box.body(), 0u);
    const eng::Vec3 at = e->physicsWorld().position(box.body());
    const eng::Vec3 want = post.transform().position();
    EXPECT_LT(glm::length(at - want), 1e-5f) << at.x << " " << at.y << " " << at.z;
    // A quaternion and its negative are the same turn, so the sign of the dot product is dropped;
    // a size near 1 means equal rotations.
    EXPECT_GT(std::abs(glm::dot(e->physicsWorld().rotation(box.body()), post.transform().rotation())), 1 - 1e-5f);
    // Standing still costs nothing and changes nothing.
    e->run(3);
    EXPECT_LT(glm::length(e->physicsWorld().position(box.body()) - want), 1e-5f);
  }
}

// The collider's rigidbody is looked up again when components come or go.
TEST(PhysicsScene, AColliderSeesARigidbodyAddedOrDestroyedAfterItsBodyWasMade) {
  TestEngine e("Plain");
  e->start();
  eng::GameObject& crate = e->createObject("Crate");
  crate.transform().setPosition({0, 3, 0});
  auto& box = crate.addComponent<eng::BoxCollider>();
  // The collider goes through two frames alone, so it has already been without a rigidbody when
  // one is added.
  e->run(2);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  auto& rb = crate.addComponent<eng::Rigidbody>();
  // Asked straight after adding, with no frame in between, so the answer cannot wait for the next
  // step.
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  eng::GameObject& other = e->createObject("Other");
  auto& otherBox = other.addComponent<eng::BoxCollider>();
  auto& otherRb = other.addComponent<eng::Rigidbody>();
  EXPECT_EQ(otherBox.attachedRigidbody(), &otherRb);
  // Here too no frame runs before the question: the collider must stop naming the rigidbody as
  // soon as destroy() returns.
  e->destroy(other);
  EXPECT_EQ(otherBox.attachedRigidbody(), nullptr);  // destroyed with its object
  // Destroying another object leaves this collider's own rigidbody as it was.
  EXPECT_EQ(box.attachedRigidbody(), &rb);
}
