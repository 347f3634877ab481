// World matrices and rotations are kept until a transform or one above it changes; the
// stamp beside each matrix says when it took a new value, so a frame can keep what did
// not move.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/name.h"
#include "support/probe.h"

namespace {

using eng::Quat;
using eng::Vec3;

// Rebuilds a matrix from the local pose alone, so the checks below have something to compare with
// that does not come from the kept world matrix.
eng::Mat4 localOf(const eng::Transform& t) { return eng::trs(t.localPosition(), t.localRotation(), t.localScale()); }

// The steps run in order on one parent and one child, and each starts from the poses the step
// before it left. A new step therefore belongs where its starting pose makes its two flags true.
TEST(Transform, TheWorldStampMovesExactlyWhenTheWorldMatrixChanges) {
  TestEngine e("First");
  e->start();
  eng::Transform& parent = e->createObject("Parent").transform();
  eng::Transform& child = e->createObject("Child").transform();
  child.setParent(&parent, false);
  child.setLocalPosition({1, 0, 0});
  struct Step {
    const char* what;
    std::function<void()> act;
    bool parentChanges, childChanges;
  };
  const std::vector<Step> steps = {
      {"the parent moves", [&] { parent.setLocalPosition({0, 2, 0}); }, true, true},
      {"the child turns", [&] { child.setLocalRotation(eng::quatFromEuler({0, 30, 0})); }, false, true},
      {"the parent is put where it is", [&] { parent.setLocalPosition(parent.localPosition()); }, false, false},
      {"the child is scaled as it is", [&] { child.setLocalScale(child.localScale()); }, false, false},
      {"the parent grows", [&] { parent.setLocalScale({2, 2, 2}); }, true, true},
      {"the parent turns", [&] { parent.setLocalRotation(eng::quatFromEuler({0, 0, 20})); }, true, true},
      {"the child is placed in the world", [&] { child.setPosition({5, 0, 0}); }, false, true},
      {"the parent moves and moves back unseen", [&] {
         // Held by value, since the write to 9, 9, 9 replaces the position that has to be put
         // back.
         const Vec3 p = parent.localPosition();
         parent.setLocalPosition({9, 9, 9});
         parent.setLocalPosition(p);
       }, false, false},
      {"the parent moves and moves back, seen in between", [&] {
         const Vec3 p = parent.localPosition();
         parent.setLocalPosition({9, 9, 9});
         (void)child.worldMatrix();
         // The read just before this took the world matrix at 9, 9, 9, so going back is a second
         // change. In the step above nobody looked in between, and the stamps must stay.
         parent.setLocalPosition(p);
       }, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Both stamps are taken before the step acts, so the comparison covers this step alone.
    const std::uint64_t p0 = parent.worldStamp(), c0 = child.worldStamp();
    s.act();
    // Only a difference is asked for; how far or which way a stamp moves is left open.
    EXPECT_EQ(parent.worldStamp() != p0, s.parentChanges);
    EXPECT_EQ(child.worldStamp() != c0, s.childChanges);
    // Kept matrices are what the poses make.
    EXPECT_EQ(parent.worldMatrix(), localOf(parent));
    // The parent stands on the left. After the first step the parent is at (0, 2, 0) and the child
    // at local (1, 0, 0), which puts the child at (1, 2, 0) in the world.
    EXPECT_EQ(child.worldMatrix(), localOf(parent) * localOf(child));
    EXPECT_EQ(child.rotation(), parent.localRotation() * child.localRotation());
  }
  // The last step changed both matrices, and even then the two transforms must not end on the same
  // stamp.
  EXPECT_NE(parent.worldStamp(), child.worldStamp());
}

// trs() writes out translate * rotate * scale; the numbers are the same.
TEST(Transform, TrsIsTranslateRotateScale) {
  // Besides the identity, the scales include a mirrored axis (-1) and a flattened one (0).
  const struct {
    Vec3 t;
    Quat r;
    Vec3 s;
  } cases[] = {
      {{0, 0, 0}, Quat(1, 0, 0, 0), {1, 1, 1}},
      {{1.5f, -2, 3}, eng::quatFromEuler({30, 45, 60}), {0.5f, 2, 3}},
      {{-0.25f, 10, 0}, glm::normalize(Quat(0.3f, -0.5f, 0.7f, 0.1f)), {-1, 1, 0.2f}},
      {{7, 0, -7}, eng::quatFromEuler({0, 180, 0}), {0, 1, 1}},
  };
  for (const auto& c : cases) {
    // The product is compared exactly, with no tolerance, so trs() may not round differently from
    // glm's three matrices.
    const eng::Mat4 expected = glm::translate(eng::Mat4(1), c.t) * glm::mat4_cast(c.r) * glm::scale(eng::Mat4(1), c.s);
    EXPECT_EQ(eng::trs(c.t, c.r, c.s), expected);
  }
}

TEST(Name, TheSameTextIsTheSameName) {
  const std::string net = "net";
  // The second text is put together at run time, so equality has to come from the characters and
  // not from a shared literal.
  EXPECT_EQ(eng::Name("netTex"), eng::Name(net + "Tex"));
  EXPECT_EQ(eng::Name("netTex").str(), "netTex");
  EXPECT_FALSE(eng::Name("net") == eng::Name("netTex"));
  EXPECT_EQ(eng::Name(""), eng::Name());
  EXPECT_TRUE(eng::Name().empty());
  EXPECT_EQ(eng::Name().str(), "");
  const eng::Name copy = eng::Name("cube");
  EXPECT_EQ(&copy.str(), &eng::Name("cube").str());  // held once
}

}  // namespace
