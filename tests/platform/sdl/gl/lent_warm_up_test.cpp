// The still frames' warm-up drawn on a thread of its own, with the window's GL context lent
// to it: the loop's thread draws no part of it on a frame that shows nothing new, a frame
// that draws has the context back first, and a driver that refuses the loan leaves the
// steps to the loop's thread as before. Every check counts parts and frames; the clock
// only guards against a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/resources.h"
#include "platform/sdl/gl/draw_states.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/gl/warm_up.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"

namespace {

using namespace eng;

std::size_t warmUpParts(const GlRenderer& renderer) {
  const RenderFrame warm =
      warmUpFrame(standIns(imageKinds(catalogImages(GlRendererConfig::defaultTextureDir(), renderer.sixteenBitTexels()))));
  return warm.gui.size() + warm.meshes.size() + warm.particles.size();
}

RenderFrame menuShowing(const std::string& image) {
  RenderFrame menu;
  menu.hasCamera = true;  // the menu's camera clears the screen and shows no scene
  menu.gui.push_back(bbtest::guiImage(image, {0, 0, 320, 200}));
  return menu;
}

struct Lent {
  const char* name;
  bool refused;  // the driver will not bind the window's context on another thread
};

class LentWarmUp : public ::testing::TestWithParam<Lent> {
 protected:
  void SetUp() override {
    bbtest::headlessEnvironment();
    dir_ = bbtest::scratchDir(std::string("lent_") + GetParam().name);
    window_ = std::make_unique<SdlWindow>(WindowConfig{"test", 320, 200, false, false, true});
    GlRendererConfig config;
    config.noteDrawStates = true;
    config.readAheadFrom = {};
    if (GetParam().refused) config.bindLent = [] { return false; };
    renderer_ = std::make_unique<GlRenderer>(*window_, config, [this](const std::string& l) { log_.push_back(l); });
    names_ = Resources::textureNames();
    ASSERT_GE(names_.size(), 2u);
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::string picture() {
    const std::string path = (dir_ / "shot.png").string();
    EXPECT_TRUE(renderer_->screenshot(path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Still frames (a prefetch each, as the engine's) until the warm-up is drawn; the clock
  // only guards against a hang.
  void stillUntilWarmed() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (renderer_->warming() && std::chrono::steady_clock::now() < giveUp) {
      renderer_->prefetch({});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(renderer_->warming()) << "the warm-up never finished";
  }
  // Every part was drawn once in the window's context: by the lent thread, or by the
  // loop's own still frames where the loan was refused; none by a frame that showed.
  void expectShare() {
    const WarmUpShare share = renderer_->warmUpShare();
    const std::size_t all = warmUpParts(*renderer_);
    EXPECT_EQ(share.shownFrames, 0u);
    EXPECT_EQ(share.lentThread, GetParam().refused ? 0u : all);
    EXPECT_EQ(share.stillFrames, GetParam().refused ? all : 0u);
    // The recorder notes the window's context on whichever thread holds it: the scene's
    // states the warm-up drew are among those noted.
    EXPECT_GT(renderer_->warmedDrawStates(), 0u);
    const auto& seen = renderer_->drawStates()->seen();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const GlDrawState& s) { return s.depthTest != 0; }));
    const std::string refusal = "renderer: the GL context could not be lent to a thread of its own";
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [&](const std::string& l) { return l.starts_with(refusal); }),
              GetParam().refused ? 1 : 0);
  }

  std::filesystem::path dir_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::vector<std::string> log_;
  std::vector<std::string> names_;
};

// A still menu: the warm-up is drawn where the loop's frames do not wait for it, and the
// picture stays as it was.
TEST_P(LentWarmUp, AStillMenuWarmsUpOffTheLoopsThread) {
  renderer_->prefetch({});
  renderer_->draw(menuShowing(names_.front()));
  const std::string before = picture();
  stillUntilWarmed();
  expectShare();
  EXPECT_TRUE(picture() == before) << "the warm-up showed in the still menu's picture";
}

// Frames that draw between still ones, each of another picture: each shows its own, so
// each had the context back before it drew (one drawn without it shows the last one).
TEST_P(LentWarmUp, EachFrameThatDrawsHasTheContextBackFirst) {
  renderer_->prefetch({});
  renderer_->draw(menuShowing(names_[0]));
  const std::string pictures[2] = {picture(), (renderer_->draw(menuShowing(names_[1])), picture())};
  ASSERT_NE(pictures[0], pictures[1]);
  for (int frame = 0; frame < 12; ++frame) {
    // Two still frames, then one that draws: the first after a drawn frame waits, the
    // second lends the context (or, refused, takes a step here).
    renderer_->prefetch({});
    renderer_->prefetch({});
    renderer_->draw(menuShowing(names_[frame % 2]));
    EXPECT_TRUE(picture() == pictures[frame % 2]) << "frame " << frame << " drew without the context";
  }
  stillUntilWarmed();
  expectShare();
}

INSTANTIATE_TEST_SUITE_P(Loans, LentWarmUp, ::testing::Values(Lent{"lent", false}, Lent{"refused", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
