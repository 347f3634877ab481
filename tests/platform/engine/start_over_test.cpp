// One engine playing run after run (the scene fuzzer does): after startOver nothing of the
// run before is left, and the same scene plays as it did on the engine when it was new.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/core/game_object.h"
#include "platform/physics/world.h"
#include "support/probe.h"

namespace {

// Every object where it is, and the engine's clocks and random numbers, after `frames`.
std::string played(eng::Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.frame();
  std::string out = "time " + std::to_string(e.time()) + " frame " + std::to_string(e.frameCount()) + " steps " +
                    std::to_string(e.physicsWorld().stepsTaken()) + " random " + std::to_string(e.random()()) + "\n";
  for (const auto& o : e.objects()) {
    const eng::Vec3 p = o->transform().position();
    const eng::Quat q = o->transform().rotation();
    char line[256];
    std::snprintf(line, sizeof line, "%s %d %.7g %.7g %.7g %.7g %.7g %.7g %.7g\n", o->name().c_str(),
                  int(o->activeInHierarchy()), p.x, p.y, p.z, q.w, q.x, q.y, q.z);
    out += line;
  }
  return out;
}

TEST(StartOver, TheSameSceneOnTheSameEnginePlaysAsOnANewOne) {
  TestEngine t("PlayMode", "", eng::AssetPaths::defaults().source);
  eng::Engine& e = *t;
  e.start();
  const std::string early = played(e, 1);
  const std::string first = played(e, 150);
  ASSERT_NE(early, first);  // the court moves in that time: the comparison below means something
  // What a run may leave: an object kept across loads, a slower clock, numbers drawn.
  e.keepOnLoad(e.createObject("Kept"));
  e.setTimeScale(0.5f);
  (void)e.random()();
  for (int i = 0; i < 30; ++i) e.frame();

  e.startOver();
  EXPECT_TRUE(e.objects().empty());
  EXPECT_EQ(e.time(), 0.f);
  EXPECT_EQ(e.unscaledTime(), 0.f);
  EXPECT_EQ(e.frameCount(), 0);
  EXPECT_EQ(e.timeScale(), 1.f);
  EXPECT_EQ(e.physicsWorld().stepsTaken(), 0);
  std::mt19937 fresh(e.config().seed);
  EXPECT_EQ(e.random()(), fresh());
  e.random().seed(e.config().seed);

  e.start();
  EXPECT_EQ(played(e, 1), early);
  EXPECT_EQ(played(e, 150), first);
}

// Bodies still in the world cannot be forgotten: the world says so instead.
TEST(StartOver, APhysicsWorldRestartsOnlyEmpty) {
  eng::PhysicsWorld w;
  const eng::BodyId a = w.add(eng::BodyDesc{});
  w.step(0.1f);
  EXPECT_THROW(w.restart(), std::logic_error);
  w.remove(a);
  w.restart();
  EXPECT_EQ(w.stepsTaken(), 0);
  EXPECT_EQ(w.add(eng::BodyDesc{}), a);  // the ids start again too
}

}  // namespace
