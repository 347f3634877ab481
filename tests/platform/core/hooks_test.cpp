// Hook order, lookups, messages, destruction and the failure model, on fixture scenes.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "support/probe.h"

namespace {

// Gives the position of the first matching line, or the log's size when there is none. An absent
// line therefore counts as later than all others, and an EXPECT_LT needs its left-hand line to be
// present.
size_t indexOf(const std::string& line) {
  auto& l = probeLog();
  return size_t(std::find(l.begin(), l.end(), line) - l.begin());
}

// The object must be active and carry a Probe, because find skips inactive objects and the result
// is dereferenced unchecked. "A" carries two probes, of which this returns one.
Probe& probe(eng::Engine& e, const char* object) {
  eng::ObjRef o = e.find(object);
  return *o->getComponent<Probe>();
}

}  // namespace

TEST(Hooks, SceneLoadRunsCreationThenEnableThenStartBeforeTheFirstStep) {
  TestEngine e("First");
  e->start();
  e->frame();
  const std::vector<std::string> live = {"a1", "a2", "b", "child"};
  // Tracks the latest awake and the earliest start over all four probes. Comparing the two
  // extremes proves that every creation hook ran before any start hook, not just within one
  // object.
  size_t lastAwake = 0, firstStart = probeLog().size();
  for (const auto& p : live) {
    lastAwake = std::max(lastAwake, indexOf("awake " + p));
    firstStart = std::min(firstStart, indexOf("start " + p));
    EXPECT_LT(indexOf("awake " + p), indexOf("enable " + p)) << p;
    EXPECT_LT(indexOf("start " + p), indexOf("update " + p)) << p;
  }
  EXPECT_LT(lastAwake, firstStart);
  // Destroyed in its own creation hook: nothing more, and not found.
  EXPECT_TRUE(probeLogged("awake doomed"));
  EXPECT_FALSE(probeLogged("enable doomed"));
  EXPECT_FALSE(probeLogged("start doomed"));
  EXPECT_FALSE(e->find("Doomed"));
  // An inactive object is created but its components wait until it is switched on.
  EXPECT_FALSE(probeLogged("awake sleeper"));
}

TEST(Hooks, SwitchingAnObjectOnAndOffRunsEnableAndDisable) {
  TestEngine e("First");
  e->start();
  e->frame();
  eng::ObjRef b = e->find("B");
  b->setActive(false);
  EXPECT_TRUE(probeLogged("disable b"));
  EXPECT_TRUE(probeLogged("disable child"));  // children follow their parent
  // Child's own switch was never touched; being under an inactive parent is enough to hide it from
  // find.
  EXPECT_FALSE(e->find("Child"));
  b->setActive(true);
  // The first enable came with the scene load, the second from switching B back on.
  EXPECT_EQ(probeCount("enable b"), 2);
  EXPECT_EQ(probeCount("enable child"), 2);
  EXPECT_EQ(probeCount("start b"), 1);  // scene start runs once
}

TEST(Hooks, LookupsByNameTagAndTypeName) {
  TestEngine e("First");
  e->start();
  EXPECT_EQ(e->findWithTag("Keeper")->name(), "A");
  EXPECT_FALSE(e->findWithTag("Nobody"));
  EXPECT_NE(e->find("A")->getComponent("Probe"), nullptr);
  EXPECT_EQ(e->find("A")->getComponent("Rigidbody"), nullptr);
  EXPECT_EQ(probe(*e, "B").partner->name(), "A");  // reference set from the scene file
  EXPECT_EQ(e->find("Child")->path(), "B/Child");
}

TEST(Hooks, MessageReachesEveryComponentThatHasTheOperation) {
  TestEngine e("First");
  e->start();
  eng::ObjRef a = e->find("A");
  // The return value tells whether some component had the operation, which is why an unknown name
  // gives false and not an error.
  EXPECT_TRUE(a->sendMessage("Ping"));
  EXPECT_TRUE(probeLogged("ping a1"));
  EXPECT_TRUE(probeLogged("ping a2"));
  EXPECT_FALSE(probeLogged("ping b"));
  EXPECT_FALSE(a->sendMessage("NoSuchOperation"));
}

TEST(Hooks, LoadKeepsClassValuesAndKeptObjectsAndDropsTheRest) {
  TestEngine e("First");
  e->start();
  e->frame();
  Probe::stat = 7;
  eng::ObjRef b = e->find("B");
  eng::Ref<Probe> bProbe = b->getComponentRef<Probe>();
  // Only requests the load. Both references to B stay valid until the next frame carries it out.
  e->loadScene("Second");
  EXPECT_TRUE(b.alive());  // the load happens at the end of the frame
  e->frame();
  EXPECT_EQ(e->sceneName(), "Second");
  EXPECT_EQ(e->sceneIndex(), 1);
  EXPECT_EQ(Probe::stat, 7);
  EXPECT_TRUE(e->find("A"));  // kept across loads
  EXPECT_TRUE(e->find("C"));
  // The object reference and the component reference both notice the destruction, and using either
  // one throws instead of reaching a dead object.
  EXPECT_FALSE(b.alive());
  EXPECT_FALSE(bProbe.alive());
  EXPECT_THROW(b->name(), eng::MissingReferenceError);
  EXPECT_THROW(bProbe->Ping(), eng::MissingReferenceError);
  EXPECT_TRUE(probeLogged("disable b"));
  // A was carried over without being switched off, so its disable hook must not run, unlike that
  // of the dropped B.
  EXPECT_FALSE(probeLogged("disable a1"));
}

TEST(Hooks, NewEngineStartsClassValuesAfresh) {
  Probe::stat = 0;
  {
    TestEngine e("First");
    // Set after the engine is built, so the 0 below cannot be left over from the first line.
    // Constructing the next engine is enough to see the reset; start() is not needed. A scene
    // load, by contrast, keeps the value.
    Probe::stat = 42;
  }
  TestEngine again("First");
  EXPECT_EQ(Probe::stat, 0);
}

TEST(Hooks, AFailingHookIsLoggedOnceAndTheFrameGoesOn) {
  TestEngine e("First");
  e->start();
  e->frame();
  probe(*e, "A").throwInUpdate = true;
  // The baseline shows that B still gets its step in the very frame in which A's throws.
  const int before = probe(*e, "B").updates;
  e->frame();
  EXPECT_EQ(e->errorCount(), 1);
  EXPECT_EQ(probe(*e, "B").updates, before + 1);
  // Destroys the engine first so that the log is closed and complete when it is read. References
  // into the scene are dead from here on.
  e.engine.reset();
  const std::string log = readFile(e.dir + "/log.txt");
  EXPECT_NE(log.find("Error in per-frame step of Probe on \"A\": the partner is gone"), std::string::npos) << log;
}

TEST(Time, TimeScaleZeroFreezesRoutinesAndScheduledCallsButNotGuiPasses) {
  TestEngine e("First");
  e->start();
  e->frame();
  Probe& b = probe(*e, "B");
  // A routine runs up to its first wait inside startRoutine, so its opening line is logged before
  // another frame passes.
  b.startRoutine(b.Wait(), "Wait");
  b.invoke("Ping", 0.5f);
  EXPECT_TRUE(probeLogged("wait begins b"));
  e->setTimeScale(0);
  const int gui = b.guiPasses;
  const float t = e->time(), sinceLoad = e->timeSinceLevelLoad();
  // These 120 frames far exceed the half second both waits need, so only frozen time can keep them
  // from ending.
  e->run(120);
  EXPECT_FALSE(probeLogged("wait ends b"));
  EXPECT_FALSE(probeLogged("ping b"));
  EXPECT_EQ(b.guiPasses, gui + 120);
  EXPECT_EQ(e->time(), t);
  EXPECT_EQ(e->timeSinceLevelLoad(), sinceLoad);
  EXPECT_EQ(e->deltaTime(), 0.f);
  e->setTimeScale(1);
  // Half a second of game time falls between 29 and 31 frames of run(). The spare frame absorbs
  // rounding in the summed time, and the frozen frames count for nothing.
  e->run(29);
  EXPECT_FALSE(probeLogged("wait ends b"));
  e->run(2);
  EXPECT_EQ(probeCount("wait ends b"), 1);
  EXPECT_EQ(probeCount("ping b"), 1);
}

TEST(Time, RoutinesAndScheduledCallsDieWithTheirComponent) {
  TestEngine e("First");
  e->start();
  e->frame();
  Probe& b = probe(*e, "B");
  b.startRoutine(b.WaitFor(0.2f), "WaitFor");
  b.invoke("Ping", 0.2f);
  // An unknown operation is refused when it is scheduled, not when it falls due.
  EXPECT_THROW(b.invoke("NoSuchOperation", 1.f), eng::DataError);
  e->destroy(*e->find("B"));
  // Thirty frames are well past the 0.2 s both were waiting for, so silence means they were
  // cancelled and not merely pending.
  e->run(30);
  EXPECT_FALSE(probeLogged("waited b"));
  EXPECT_FALSE(probeLogged("ping b"));
}

TEST(Time, SwitchingAnObjectOffEndsItsRoutinesEvenFromInsideOne) {
  TestEngine e("First");
  e->start();
  e->frame();
  Probe& b = probe(*e, "B");
  b.startRoutine(b.WaitFor(0.2f), "WaitFor");
  // One routine is suspended in its wait while the other switches the object off from its own
  // body. Both must end without reaching their last log line, and the cancellation must not count
  // as an error.
  b.startRoutine(b.SwitchOffThenWait(), "SwitchOffThenWait");
  e->run(30);
  EXPECT_FALSE(e->find("B"));
  EXPECT_FALSE(probeLogged("waited b"));
  EXPECT_FALSE(probeLogged("still running b"));
  EXPECT_EQ(e->errorCount(), 0);
}
