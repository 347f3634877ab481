// What the renderer holds from one scene to the next, through the real scenes (offscreen):
// a scene's first frame lets go of the images it does not draw (the menu's pictures under
// a match, the court's under the menu), but not of those read ahead for it that it shows
// later (the fire ball's); the next scene that shows them reads them again, ahead of its
// first frame: the court's from the scene files, the menu's as its last frame drew them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/gl/scene_images.h"
#include "platform/sdl/sdl_window.h"
#include "support/court.h"
#include "support/render_env.h"

namespace {

using namespace eng;

// Loads the scene and runs until it has drawn a few frames.
void loadAndDraw(court::Court& c, const std::string& scene) {
  ASSERT_TRUE(c.loadAndWait(scene)) << scene << " waits for ever";
  c.run(3);
}

TEST(SceneImagesHeld, AScenesFirstFrameLetsGoOfWhatItDoesNotShowAndTheNextReadsItAgain) {
  bbtest::headlessEnvironment();
  SdlWindow window(WindowConfig{"test", 320, 200, false, false, true});
  GlRenderer renderer(window);
  court::Court c("Main Menu");
  c.e().setRenderer(&renderer);
  c.run(3);
  const std::vector<std::string> menu{"bg", "courtBg", "btns_bg", "btnPlay"}, court{"courtFloor", "arenaWall"};
  // Read ahead for the court and drawn by it later, if at all.
  const std::vector<std::string> ahead = sceneMeshImages(GlRendererConfig::defaultReadAheadFolders());
  const auto held = [&](const std::vector<std::string>& names, bool expected, const char* where) {
    for (const std::string& n : names) EXPECT_EQ(renderer.textureResident(n), expected) << n << " " << where;
  };
  held(menu, true, "on the menu");
  held(court, false, "on the menu");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    loadAndDraw(c, "PlayMode");
    held(menu, false, "under a match");
    held(court, true, "in a match");
    // The read-ahead's last images are stored on the frames after the first.
    const auto ceiling = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (renderer.texturesPreloading() > 0 && std::chrono::steady_clock::now() < ceiling) {
      c.run(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(renderer.texturesPreloading(), 0u) << "the read-ahead hangs";
    held(ahead, true, "read ahead for the match");
    // The menu's own images come back read ahead, as the frame that asks for it is drawn.
    const std::size_t readBefore = renderer.texturesReadOnDemand();
    loadAndDraw(c, "Main Menu");
    held(menu, true, "on the menu after a match");
    EXPECT_EQ(renderer.texturesReadOnDemand(), readBefore) << "the menu's first frame read its images itself";
    held(ahead, false, "on the menu after a match");
  }
  EXPECT_EQ(c.e().errorCount(), 0);
  c.e().setRenderer(nullptr);
}

}  // namespace
