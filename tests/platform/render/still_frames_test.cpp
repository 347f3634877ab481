// A still screen is drawn once: frames equal to the last one drawn reach no renderer
// (nothing drawn, nothing shown), while the game loop, its input and its time go on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/components.h"
#include "platform/render/frame.h"
#include "platform/render/gather.h"
#include "support/hud_layout.h"
#include "support/menu_layout.h"
#include "support/ui_harness.h"

namespace {

using namespace uitest;

// Stands in for the GPU: counts what reaches it.
class CountingRenderer : public eng::Renderer {
 public:
  void draw(const eng::RenderFrame& f) override {
    ++draws;
    if (!f.meshes.empty() && last.meshes.empty()) heard.push_back("court drawn");
    last = f;
  }
  bool screenshot(const std::string&) override { return false; }
  bool settled() const override { return settledAfterDraw; }
  void sceneComing(const std::string&, const std::string&) override { heard.push_back("scene coming"); }
  int draws = 0;
  std::vector<std::string> heard;  // scene warnings, and each first draw of a scene
  bool settledAfterDraw = true;
  eng::RenderFrame last;
};

// Frames drawn while running `frames` frames.
int drawsOver(Game& g, CountingRenderer& r, int frames) {
  const int before = r.draws;
  g.run(frames);
  return r.draws - before;
}

TEST(StillFrames, TheIdleMenuIsDrawnOnceAndAChangeIsDrawnAtOnce) {
  Game g({});
  CountingRenderer r;
  g.engine().setRenderer(&r);
  g.run(3);  // the first frames settle the layout
  const float t0 = g.engine().unscaledTime();
  EXPECT_EQ(drawsOver(g, r, 60), 0);
  EXPECT_GT(g.engine().unscaledTime(), t0 + 0.9f);  // time went on
  EXPECT_FALSE(g.engine().frameDrawn());
  // The help window opens: the frame that shows it is drawn, then the screen is still again.
  g.tap(menu::kInfo);
  EXPECT_GE(r.draws, 1);
  EXPECT_EQ(r.last, g.engine().renderFrame());
  g.run(2);
  EXPECT_EQ(drawsOver(g, r, 30), 0);
  // The window system lost the picture: drawn again, once.
  g.engine().requestRedraw();
  EXPECT_EQ(drawsOver(g, r, 30), 1);
  g.engine().setRenderer(nullptr);
}

// The tap on Play tells the renderer that a scene is coming, once, in the frame before the
// court's first: time for it to start reading the court's images.
TEST(StillFrames, TheRendererHearsOfTheCourtAFrameBeforeItIsDrawn) {
  Game g({});
  CountingRenderer r;
  g.engine().setRenderer(&r);
  g.run(3);
  EXPECT_TRUE(r.heard.empty());
  g.tap(menu::kPlay);
  g.run(3);
  EXPECT_EQ(r.heard, (std::vector<std::string>{"scene coming", "court drawn"}));
  g.engine().setRenderer(nullptr);
}

TEST(StillFrames, ARendererStillLoadingIsGivenTheFrameAgain) {
  Game g({});
  CountingRenderer r;
  r.settledAfterDraw = false;
  g.engine().setRenderer(&r);
  EXPECT_EQ(drawsOver(g, r, 5), 5);
  r.settledAfterDraw = true;
  g.run(1);
  EXPECT_EQ(drawsOver(g, r, 5), 0);
  g.engine().setRenderer(nullptr);
}

TEST(StillFrames, TheOpenPauseWindowIsStillAndTheMatchDrawsEveryChange) {
  Game g({.scene = "PlayMode"});
  CountingRenderer r;
  g.engine().setRenderer(&r);
  g.run(30);
  g.tap(hud::kPause);
  g.run(3);
  EXPECT_EQ(drawsOver(g, r, 60), 0) << "the pause window is still";
  // Resumed, the clock counts down: each second changes the HUD, so the match is drawn.
  g.tap(hud::kWindowRight);
  EXPECT_GE(drawsOver(g, r, 130), 2);
  g.engine().setRenderer(nullptr);
}

// The scene part of a frame as a gatherer that never saw the scene before finds it.
eng::RenderFrame gatheredAfresh(eng::Engine& e) {
  eng::SceneGatherer g;
  g.collect(e.objects());
  eng::RenderFrame f;
  g.gather(f);
  return f;
}

void expectSameScene(const eng::RenderFrame& drawn, const eng::RenderFrame& fresh) {
  EXPECT_TRUE(drawn.meshes == fresh.meshes) << drawn.meshes.size() << " meshes drawn, " << fresh.meshes.size() << " found";
  EXPECT_TRUE(drawn.particles == fresh.particles);
  EXPECT_EQ(drawn.hasCamera, fresh.hasCamera);
  EXPECT_TRUE(drawn.camera == fresh.camera);
  EXPECT_TRUE(drawn.light == fresh.light);
}

eng::GameObject& object(eng::Engine& e, const char* name) {
  eng::ObjRef o = e.find(name);
  if (!o) throw std::logic_error(std::string("no object ") + name);
  return *o;
}
eng::MeshRenderer& meshOf(eng::Engine& e, const char* name) { return *object(e, name).getComponent<eng::MeshRenderer>(); }

// The frame keeps what did not change since the last one and looks only at stamps and
// flags to know it: every kind of change must still reach the screen, once, as a frame
// gathered from nothing would show it.
TEST(StillFrames, EveryChangeToAStillCourtIsDrawnOnceAsAFreshGatheringShowsIt) {
  struct Change {
    const char* what;
    std::function<void(eng::Engine&)> apply;
    bool drawn = true;
    bool gatheredBetweenFrames = false;  // someone gathers the frame before the loop does
  };
  Game g({.scene = "PlayMode"});
  CountingRenderer r;
  eng::GameObject& pad = object(g.engine(), "Pad");  // found while active
  const std::vector<Change> changes = {
      {"a mesh moves", [](eng::Engine& e) { auto& t = object(e, "Pole").transform(); t.setLocalPosition(t.localPosition() + eng::Vec3(0.2f, 0, 0)); }},
      {"a mesh is put where it is", [](eng::Engine& e) { auto& t = object(e, "Pole").transform(); t.setLocalPosition(t.localPosition()); }, false},
      {"the object holding meshes turns", [](eng::Engine& e) { object(e, "Hoop").transform().setLocalRotation(eng::quatFromEuler({0, 10, 0})); }},
      {"a colour", [](eng::Engine& e) { meshOf(e, "Pole").setColor({0.2f, 0.9f, 0.3f, 1}); }},
      {"a texture", [](eng::Engine& e) { meshOf(e, "Pole").setTexture("netTex"); }},
      {"a shape", [](eng::Engine& e) { meshOf(e, "Pole").setMesh("sphere"); }},
      {"a glow", [](eng::Engine& e) { meshOf(e, "Pole").setEmissive(true); }},
      {"no shadow", [](eng::Engine& e) { meshOf(e, "Pole").setCastsShadow(false); }},
      {"an object goes", [&](eng::Engine&) { pad.setActive(false); }},
      {"and comes back", [&](eng::Engine&) { pad.setActive(true); }},
      {"a renderer is switched off", [](eng::Engine& e) { meshOf(e, "Arm").setEnabled(false); }},
      {"and on", [](eng::Engine& e) { meshOf(e, "Arm").setEnabled(true); }},
      {"a mesh grows", [](eng::Engine& e) { object(e, "Pad").transform().setLocalScale({2, 2, 2}); }},
      {"the light turns", [](eng::Engine& e) { object(e, "Sun").transform().setLocalRotation(eng::quatFromEuler({60, 0, 0})); }},
      {"the view widens", [](eng::Engine& e) {
         for (const auto& o : e.objects())
           if (auto* cam = o->getComponent<eng::Camera>()) cam->fieldOfView += 5;
       }},
      {"a change gathered between frames", [](eng::Engine& e) { meshOf(e, "Pole").setColor({1, 0, 0, 1}); }, true, true},
      {"a move gathered between frames", [](eng::Engine& e) { auto& t = object(e, "Pad").transform(); t.setLocalPosition(t.localPosition() + eng::Vec3(0, 0.3f, 0)); }, true, true},
  };
  g.engine().setRenderer(&r);
  g.run(30);
  g.tap(hud::kPause);
  g.run(3);
  ASSERT_EQ(drawsOver(g, r, 10), 0) << "the pause window is still";
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(g.engine());
    if (c.gatheredBetweenFrames) g.engine().gatherRenderFrame();
    EXPECT_EQ(drawsOver(g, r, 1), c.drawn ? 1 : 0);
    expectSameScene(r.last, gatheredAfresh(g.engine()));
    EXPECT_EQ(drawsOver(g, r, 5), 0) << "still again";
  }
  g.engine().setRenderer(nullptr);
}

}  // namespace
