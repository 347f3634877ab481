// The renderer reads the catalog's images while still frames idle, so that a match that
// later shows them (the court, score pop-ups, the fire ball) reads no file in a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/resources.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/gl/scene_images.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"

namespace {

using namespace eng;

// The first menu frame: one picture of the catalog.
RenderFrame menuFrame() {
  RenderFrame f;
  gui::DrawCmd bg;
  bg.kind = gui::DrawKind::Texture;
  bg.screenRect = {0, 0, 320, 200};
  bg.texture = Resources::loadTexture("bg");
  f.gui.push_back(bg);
  return f;
}

// Still frames (a prefetch each, no draw) until the read-ahead has nothing left, at least
// three. The images are read by other threads, which a loaded machine makes slow: no
// bound but a ceiling against a hang.
void idleUntilRead(GlRenderer& renderer) {
  const auto ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  for (int frame = 0; frame < 3 || renderer.texturesPreloading() > 0; ++frame) {
    ASSERT_LT(std::chrono::steady_clock::now(), ceiling) << "the read-ahead hangs: " << renderer.texturesPreloading() << " left";
    renderer.prefetch({});
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Everything of the catalog at once: on the court's meshes and in the GUI over them.
RenderFrame matchFrame(const std::vector<std::string>& names) {
  RenderFrame f;
  f.hasCamera = true;
  f.camera.position = {0, 1, -3};
  for (std::size_t i = 0; i < names.size(); ++i) {
    f.meshes.push_back({"cube", glm::translate(Mat4(1), Vec3(float(i % 8) - 4, float(i / 8) * 0.5f, 2)),
                        {1, 1, 1, 1}, names[i], false, true});
    gui::DrawCmd cmd;
    cmd.kind = gui::DrawKind::Texture;
    cmd.screenRect = {float(i % 8) * 40, float(i / 8) * 25, 40, 25};
    cmd.texture = Resources::loadTexture(names[i]);
    f.gui.push_back(cmd);
  }
  return f;
}

class TexturePreload : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    bbtest::headlessEnvironment();
    window_ = std::make_unique<SdlWindow>(WindowConfig{"test", 320, 200, false, false, true});
    GlRendererConfig config;
    config.preloadTextures = GetParam();
    config.readAheadFrom = {};  // the catalog's read-ahead alone, not the scenes' (below)
    renderer_ = std::make_unique<GlRenderer>(*window_, config, [this](const std::string& l) { log_.push_back(l); });
  }

  // What the engine does while the menu stands still: prefetch every frame, draw none.
  void idle() {
    renderer_->prefetch({});
    renderer_->draw(menuFrame());
    idleUntilRead(*renderer_);
  }

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::vector<std::string> log_;
};

TEST_P(TexturePreload, AnIdleMenuLeavesEveryCatalogImageOnTheGpuForTheMatch) {
  const std::vector<std::string> names = Resources::textureNames();
  ASSERT_GT(names.size(), 10u) << "no texture catalog in the build";
  idle();
  const std::size_t readByTheMenu = renderer_->texturesReadOnDemand();
  std::size_t resident = 0;
  for (const std::string& n : names) resident += renderer_->textureResident(n);
  renderer_->prefetch({});
  renderer_->draw(matchFrame(names));
  const std::size_t readByTheMatch = renderer_->texturesReadOnDemand() - readByTheMenu;
  if (GetParam()) {
    EXPECT_EQ(resident, names.size());
    EXPECT_EQ(renderer_->texturesPreloading(), 0u);
    EXPECT_EQ(readByTheMatch, 0u);
  } else {
    // Without the read-ahead, the match frame reads each image: those the menu did not
    // show, and the menu's own again for the smaller levels the court wants.
    EXPECT_EQ(resident, 1u);
    EXPECT_EQ(readByTheMatch, names.size());
  }
  EXPECT_TRUE(log_.empty()) << log_.front();
}

// A frame that wants images before their turn takes them, read or not yet, and shows
// them; the rest are still read ahead.
TEST_P(TexturePreload, AFrameRightAfterTheFirstTakesWhatItNeedsAtOnce) {
  const std::vector<std::string> names = Resources::textureNames();
  ASSERT_GT(names.size(), 10u);
  renderer_->prefetch({});
  renderer_->draw(menuFrame());
  renderer_->prefetch({});
  const std::vector<std::string> some(names.end() - 3, names.end());
  renderer_->draw(matchFrame(some));
  for (const std::string& n : some) EXPECT_TRUE(renderer_->textureResident(n)) << n;
  idle();
  for (const std::string& n : names) EXPECT_EQ(renderer_->textureResident(n), GetParam() || n == "bg" ||
                                              std::find(some.begin(), some.end(), n) != some.end()) << n;
  EXPECT_TRUE(log_.empty()) << log_.front();
}

INSTANTIATE_TEST_SUITE_P(ReadAheadOnAndOff, TexturePreload, ::testing::Bool());

// The images the game's scene and template files put on meshes (the court's floor, walls
// and players, the balls) and no GUI image: an idle menu holds none of them; once a scene
// is coming they are read on other threads, and the court's first frame, drawn after
// they are read, reads none itself.
TEST(SceneReadAhead, AComingSceneHasTheImagesTheScenesPutOnMeshesRead) {
  const std::vector<std::string> wanted = sceneMeshImages(GlRendererConfig::defaultReadAheadFolders());
  for (const char* name : {"courtFloor", "arenaWall", "skin", "ballTex", "flameTex"})
    EXPECT_EQ(std::count(wanted.begin(), wanted.end(), name), 1) << name;
  for (const char* gui : {"btnPlay", "popupGameOver", "feedbackPanel", "barFrame"})
    EXPECT_EQ(std::count(wanted.begin(), wanted.end(), gui), 0) << gui;
  const auto names = Resources::textureNames();
  for (const std::string& n : wanted) EXPECT_EQ(std::count(names.begin(), names.end(), n), 1) << n;

  bbtest::headlessEnvironment();
  SdlWindow window(WindowConfig{"test", 320, 200, false, false, true});
  std::vector<std::string> log;
  GlRenderer renderer(window, GlRendererConfig{}, [&log](const std::string& l) { log.push_back(l); });
  renderer.prefetch({});
  renderer.draw(menuFrame());
  idleUntilRead(renderer);
  for (const std::string& n : wanted) EXPECT_FALSE(renderer.textureResident(n)) << n << ": held by an idle menu";
  renderer.sceneComing("PlayMode", "Main Menu");
  idleUntilRead(renderer);
  for (const std::string& n : wanted) EXPECT_TRUE(renderer.textureResident(n)) << n;
  EXPECT_FALSE(renderer.textureResident("popupGameOver"));
  const std::size_t before = renderer.texturesReadOnDemand();
  RenderFrame court = matchFrame(wanted);
  court.gui.clear();
  renderer.draw(court);
  EXPECT_EQ(renderer.texturesReadOnDemand(), before);
  EXPECT_TRUE(log.empty()) << log.front();
}

// The frame right after the one that asked for the scene takes each image it shows,
// whether its reading thread is done with it or not.
TEST(SceneReadAhead, TheFirstFrameOfTheComingSceneShowsEveryImageAtOnce) {
  const std::vector<std::string> court = sceneMeshImages(GlRendererConfig::defaultReadAheadFolders());
  ASSERT_GT(court.size(), 5u);
  bbtest::headlessEnvironment();
  SdlWindow window(WindowConfig{"test", 320, 200, false, false, true});
  std::vector<std::string> log;
  GlRenderer renderer(window, GlRendererConfig{}, [&log](const std::string& l) { log.push_back(l); });
  renderer.prefetch({});
  renderer.draw(menuFrame());
  renderer.prefetch({});
  renderer.sceneComing("PlayMode", "Main Menu");
  renderer.prefetch({});
  RenderFrame first = matchFrame(court);
  first.gui.clear();
  renderer.draw(first);
  for (const std::string& n : court) EXPECT_TRUE(renderer.textureResident(n)) << n;
  EXPECT_TRUE(log.empty()) << log.front();
}

// Only "texture" of "MeshRenderer" components counts, wherever it sits in a file; broken
// files name nothing.
TEST(SceneReadAhead, OnlyMeshRenderersNameImages) {
  const auto dir = bbtest::scratchDir("scene_images");
  std::ofstream(dir / "a.json") << R"({"objects": [{"components": [{"type": "MeshRenderer", "texture": "wall"},
      {"type": "GuiImage", "texture": "panel"}, {"type": "MeshRenderer", "mesh": "cube"}]},
      {"children": [{"components": [{"type": "MeshRenderer", "texture": "floor"}, {"type": "MeshRenderer", "texture": "wall"}]}]}]})";
  std::ofstream(dir / "b.json") << R"({"type": "MeshRenderer", "texture": "ball"})";
  std::ofstream(dir / "c.json") << R"({"type": "MeshRenderer", "texture": )";
  std::ofstream(dir / "d.txt") << R"({"type": "MeshRenderer", "texture": "note"})";
  EXPECT_EQ(sceneMeshImages({dir.string(), (dir / "none").string()}),
            (std::vector<std::string>{"wall", "floor", "ball"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
