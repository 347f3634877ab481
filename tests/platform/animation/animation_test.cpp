// Clips pose a figure's joints frame by frame, also after the figure's hierarchy changes
// under a playing clip (joints moved, renamed, destroyed, the figure switched off).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "support/probe.h"

namespace {

// The clip's rotation of `joint` at `t` seconds of play, read straight off its keys.
eng::Quat clipPose(const std::string& clip, const std::string& joint, float t) {
  const eng::AnimClip* c = eng::findClip(clip);
  if (!c) throw std::logic_error("no clip " + clip);
  t = c->loop ? std::fmod(t, c->length) : std::min(t, c->length);
  for (const auto& tr : c->tracks) {
    if (tr.joint != joint) continue;
    eng::Vec3 e = tr.keys.back().euler;
    if (t <= tr.keys.front().t) e = tr.keys.front().euler;
    for (size_t k = 1; k < tr.keys.size(); ++k)
      if (t >= tr.keys[k - 1].t && t < tr.keys[k].t) {
        const float f = (t - tr.keys[k - 1].t) / (tr.keys[k].t - tr.keys[k - 1].t);
        e = tr.keys[k - 1].euler * (1 - f) + tr.keys[k].euler * f;
      }
    return glm::normalize(eng::quatFromEuler(e));
  }
  throw std::logic_error("clip " + clip + " has no track " + joint);
}

bool sameTurn(eng::Quat a, eng::Quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

const eng::Quat kMarker = glm::normalize(eng::Quat(0.5f, 0.5f, -0.5f, 0.5f));

// A figure with the joints the game's clips move, nested as a player's are.
struct Figure {
  eng::GameObject* root = nullptr;
  std::map<std::string, eng::GameObject*> joints;
  eng::Animation* anim = nullptr;
  float t = 0;  // seconds the current clip has played, summed as the clip sums them

  eng::GameObject& operator[](const std::string& n) { return *joints.at(n); }
};

Figure makeFigure(eng::Engine& e) {
  Figure f;
  f.root = &e.createObject("Figure");
  const std::vector<std::pair<std::string, std::string>> layout = {
      {"torso", ""},      {"head", "torso"}, {"armL", "torso"}, {"foreL", "armL"}, {"armR", "torso"},
      {"foreR", "armR"}, {"legL", ""},      {"shinL", "legL"}, {"legR", ""},      {"shinR", "legR"}};
  for (const auto& [name, parent] : layout) {
    eng::GameObject& j = e.createObject(name);
    j.transform().setParent(parent.empty() ? &f.root->transform() : &f[parent].transform(), false);
    f.joints[name] = &j;
  }
  f.anim = &f.root->addComponent<eng::Animation>();
  return f;
}

void frames(eng::Engine& e, Figure& f, int n) {
  for (int i = 0; i < n; ++i) {
    e.frame();
    if (f.root->activeInHierarchy()) f.t += e.deltaTime();
  }
}

// Every joint named (all of them when none are) shows `clip` at the figure's time.
void expectPosed(Figure& f, const std::string& clip, std::vector<std::string> only = {}) {
  if (only.empty())
    for (const auto& [n, j] : f.joints) only.push_back(n);
  for (const auto& n : only)
    EXPECT_TRUE(sameTurn(f[n].transform().localRotation(), clipPose(clip, n, f.t))) << n << " at " << f.t;
}

}  // namespace

TEST(Animation, JointsFollowTheClipEveryFrameAndHoldItsLastPose) {
  TestEngine e("Plain");
  e->start();
  Figure f = makeFigure(*e);
  f.anim->playQueued("idle");
  expectPosed(f, "idle");
  for (int i = 0; i < 150; ++i) {  // past the end of the loop
    frames(*e, f, 1);
    expectPosed(f, "idle");
  }
  f.anim->playQueued("aim");  // a looping clip gives way at once
  f.t = 0;
  for (int i = 0; i < 40; ++i) {  // past its end: the last pose holds
    frames(*e, f, 1);
    expectPosed(f, "aim");
  }
  // A joint turned by someone else while the pose holds is put back.
  f["head"].transform().setLocalRotation(kMarker);
  frames(*e, f, 1);
  expectPosed(f, "aim");
}

// What the figure's clip does after its hierarchy changed with the clip under way: a
// joint is found by its name below the figure, whatever happened since the clip began.
TEST(Animation, JointsAreFoundAgainAfterTheHierarchyChangesMidClip) {
  struct Case {
    const char* what;
    std::function<void(eng::Engine&, Figure&)> change;
    std::vector<std::string> left;  // joints no longer posed: they keep the marker turn
  };
  const std::vector<Case> cases = {
      {"a joint taken out of the figure",
       [](eng::Engine& e, Figure& f) { f["head"].transform().setParent(&e.createObject("Shelf").transform()); },
       {"head"}},
      {"a joint moved within the figure",
       [](eng::Engine&, Figure& f) { f["foreL"].transform().setParent(&f["legR"].transform()); },
       {}},
      {"a joint renamed", [](eng::Engine&, Figure& f) { f["armL"].setName("armL-old"); }, {"armL"}},
      {"a joint renamed and another given its name",
       [](eng::Engine& e, Figure& f) {
         f["armR"].setName("armR-old");
         eng::GameObject& fresh = e.createObject("armR");
         fresh.transform().setParent(&f.root->transform());
         fresh.transform().setLocalRotation(kMarker);
         f.joints["armR-old"] = &f["armR"];
         f.joints["armR"] = &fresh;
       },
       {"armR-old"}},
      {"a joint destroyed",
       [](eng::Engine& e, Figure& f) {
         e.destroy(f["shinL"]);
         f.joints.erase("shinL");
       },
       {}},
      {"the figure switched off and on",
       [](eng::Engine& e, Figure& f) {
         f.root->setActive(false);
         frames(e, f, 20);  // its clip waits meanwhile
         for (const auto& [n, j] : f.joints) j->transform().setLocalRotation(kMarker);
         f.root->setActive(true);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine e("Plain");
    (*e).start();
    Figure f = makeFigure(*e);
    f.anim->playQueued("shoot");
    frames(*e, f, 10);  // the clip's joints are in use
    expectPosed(f, "shoot");
    c.change(*e, f);
    for (const auto& n : c.left) f[n].transform().setLocalRotation(kMarker);
    for (int i = 0; i < 60; ++i) {  // through the end of the clip and into its held pose
      frames(*e, f, 1);
      std::vector<std::string> posed;
      for (const auto& [n, j] : f.joints)
        if (std::find(c.left.begin(), c.left.end(), n) == c.left.end()) posed.push_back(n);
      expectPosed(f, "shoot", posed);
      for (const auto& n : c.left) EXPECT_TRUE(sameTurn(f[n].transform().localRotation(), kMarker)) << n;
    }
    EXPECT_EQ(e->errorCount(), 0);
  }
}
