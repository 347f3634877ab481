// A software GL compiles code for every new draw state (program, blending, depth, texture
// kind...) on the first draw that uses it, which stalls that frame. The renderer's warm-up
// before the first frame must have drawn every state a real game goes on to draw: the
// menu, the tap on Play, baskets and their pop-ups, the fire ball, the interstitial over
// the end of the match and the game over window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/resources.h"
#include "platform/sdl/gl/draw_states.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/gl/warm_ahead.h"
#include "platform/sdl/gl/warm_up.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"
#include "support/ui_harness.h"

namespace {

using namespace eng;

// The window's renderer with a twin says how the warm-up's parts were drawn: each part by
// the twin (then read here from the driver's cache) or compiled first here where the twin
// was not ahead (which the twin then left out), never by both.
void expectEachPartDrawnOnce(const std::vector<std::string>& lines, bool sixteenBits) {
  const RenderFrame warm =
      warmUpFrame(standIns(imageKinds(catalogImages(GlRendererConfig::defaultTextureDir(), sixteenBits))));
  const std::size_t all = warm.gui.size() + warm.meshes.size() + warm.particles.size();
  const std::string head = "renderer: a twin of the window drew ";
  std::vector<std::string> said;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(said), [&](const std::string& l) { return l.starts_with(head); });
  ASSERT_EQ(said.size(), 1u);
  std::size_t ahead = 0, of = 0, here = 0;
  ASSERT_EQ(std::sscanf(said[0].c_str() + head.size(), "%zu of the warm-up's %zu parts ahead; %zu were compiled here first",
                        &ahead, &of, &here), 3) << said[0];
  EXPECT_EQ(of, all) << said[0];
  EXPECT_EQ(ahead + here, all) << "a part drawn by both, or by neither: " << said[0];
  EXPECT_GE(ahead, 1u) << "the twin drew none of the warm-up: " << said[0];
  EXPECT_GE(here, 1u) << "the first part is the window's own: " << said[0];
}

// A window's renderer with a twin forced on (a check must not hang on how long a compile
// takes), over a disk cache of the test's own read as the window's display opens, given to
// `play`; once both are gone, the log must show each part drawn once.
template <class Play>
void withTwin(const char* name, Play play) {
  bbtest::headlessEnvironment();
  const std::filesystem::path dir = bbtest::scratchDir(name);
  setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
  setenv("MESA_SHADER_CACHE_DIR", (dir / "cache").c_str(), 1);
  std::vector<std::string> lines;
  bool sixteenBits = false;
  {
    SdlWindow window(WindowConfig{"test", 320, 200, false, false, true});
    GlRendererConfig config;
    config.noteDrawStates = true;
    config.readAheadFrom = {};
    config.twinEvenWhenCached = true;
    GlRenderer renderer(window, config, [&](const std::string& l) { lines.push_back(l); });
    sixteenBits = renderer.sixteenBitTexels();
    play(renderer, dir);
  }
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  unsetenv("MESA_SHADER_CACHE_DIR");
  expectEachPartDrawnOnce(lines, sixteenBits);
  std::filesystem::remove_all(dir);
}

TEST(WarmUp, ImagesOfEachKindStandInForTheirKind) {
  struct Case {
    std::vector<CatalogImage> sizes;
    std::vector<ImageKind> want;
  } cases[] = {
      {{}, {}},
      {{{64, 64}, {8, 8}, {1, 1}}, {{true, true}}},
      {{{1280, 800}, {1024, 640}, {26, 194}, {256, 160}}, {{false, false}, {true, false}}},
      {{{3, 4}, {4, 3}, {5, 5}, {16, 16}}, {{false, false}, {false, true}, {true, false}, {true, true}}},
      // A file without alpha is a kind of its own: it is stored in 16 bits.
      {{{1280, 800, true}, {1024, 640}, {900, 330}, {64, 64, true}},
       {{false, false, false}, {false, false, true}, {true, false, false}, {true, true, true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(imageKinds(c.sizes), c.want) << c.sizes.size();

  const std::vector<StandIn> images = standIns({{false, true}, {true, true}});
  ASSERT_EQ(images.size(), 4u);  // each kind with and without smaller levels
  const auto names = Resources::textureNames();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const StandIn& s = images[i];
    const ImageKind k = i < 2 ? ImageKind{false, true} : ImageKind{true, true};
    EXPECT_EQ(imageKinds({{s.width, s.height}}), std::vector<ImageKind>{k}) << s.name;
    EXPECT_EQ(s.mipmaps, i % 2 == 1) << s.name;
    EXPECT_EQ(std::count(names.begin(), names.end(), s.name), 0) << s.name;
  }
  // An image without alpha is stored in 16 bits in the world only: it stands in with
  // smaller levels alone.
  const std::vector<StandIn> both = standIns({{true, true, false}, {true, true, true}});
  ASSERT_EQ(both.size(), 3u);
  for (std::size_t i = 0; i < both.size(); ++i) {
    EXPECT_EQ(both[i].opaque, i == 2) << both[i].name;
    EXPECT_EQ(both[i].mipmaps, i >= 1) << both[i].name;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(both[i].name, both[j].name);
  }
}

TEST(WarmUp, AWholeAutoplayedGameDrawsNoStateTheWarmUpDidNot) {
  bbtest::headlessEnvironment();
  WindowConfig wc{"test", 320, 200, false, false, true};
  SdlWindow window(wc);
  GlRendererConfig config;
  config.noteDrawStates = true;
  GlRenderer renderer(window, config);
  ASSERT_NE(renderer.drawStates(), nullptr);

  // From the menu: the autoplayer taps Play, plays the timed match to its end, closes the
  // interstitial and looks at the game over window. Every fourth frame is drawn: what a
  // game shows stays for longer than that.
  uitest::Game game({.screen = {320, 200}, .autoplay = true});
  const auto saw = [&](const std::string& part) {
    const auto& r = game.engine().records();
    return std::any_of(r.begin(), r.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  int closedAt = -1;
  for (int frame = 0; frame < 64 * 70 && (closedAt < 0 || frame < closedAt + 128); ++frame) {
    game.engine().setRenderer(frame % 4 == 0 ? &renderer : nullptr);
    game.run(1);
    if (closedAt < 0 && frame % 16 == 0 && saw("\"interstitial 1\" closed")) closedAt = frame;
  }
  game.engine().setRenderer(nullptr);
  for (const char* moment : {"\"Foam\" emission on", "\"Fire\" emission on", "\"interstitial 1\" show",
                             "\"interstitial 1\" closed"})
    EXPECT_TRUE(saw(moment)) << "the game never got to " << moment;

  // The warm-up drew as the first frame began.
  const std::size_t warmed = renderer.warmedDrawStates();
  ASSERT_GT(warmed, 0u);
  const std::vector<GlDrawState>& seen = renderer.drawStates()->seen();
  EXPECT_GT(renderer.drawStates()->draws(), 1000u);
  std::string late;
  for (std::size_t i = warmed; i < seen.size(); ++i) late += "\n  " + seen[i].describe();
  EXPECT_EQ(seen.size(), warmed) << "drawn first in the game, not in the warm-up:" << late;
}

// The first frame of the menu compiles only what it draws (a cold start pays for no
// scene); the still frames after it warm the rest, leaving the picture as it was.
TEST(WarmUp, AMenuFirstFrameCompilesItsOwnDrawsAndStillFramesWarmTheRest) {
  bbtest::headlessEnvironment();
  SdlWindow window(WindowConfig{"test", 320, 200, false, false, true});
  GlRendererConfig config;
  config.noteDrawStates = true;
  config.readAheadFrom = {};
  config.lendContext = false;  // a step a still frame on this thread, as a page has them
  GlRenderer renderer(window, config);
  const std::vector<std::string> names = Resources::textureNames();
  ASSERT_FALSE(names.empty());
  RenderFrame menu;
  menu.hasCamera = true;  // the menu's camera clears the screen and shows no scene
  menu.gui.push_back(bbtest::guiImage(names.front(), {0, 0, 320, 200}));
  renderer.prefetch({});
  renderer.draw(menu);

  const std::vector<GlDrawState>& seen = renderer.drawStates()->seen();
  const std::size_t firstFrame = seen.size();
  EXPECT_EQ(renderer.warmedDrawStates(), 0u);
  ASSERT_GE(firstFrame, 1u);
  for (const GlDrawState& s : seen) EXPECT_EQ(s.depthTest, 0) << "a scene's state: " << s.describe();

  const std::filesystem::path dir = bbtest::scratchDir("warm_up");
  const auto picture = [&](const char* name) {
    const std::string path = (dir / name).string();
    EXPECT_TRUE(renderer.screenshot(path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = picture("before.png");
  renderer.prefetch({});  // the next frame's, after one that drew
  EXPECT_EQ(renderer.warmedDrawStates(), 0u);
  // The scene's and the particles' programs on a still frame each, then one draw of the
  // warm-up frame on each.
  const RenderFrame warm =
      warmUpFrame(standIns(imageKinds(catalogImages(GlRendererConfig::defaultTextureDir(), renderer.sixteenBitTexels()))));
  const std::size_t draws = warm.gui.size() + warm.meshes.size() + warm.particles.size();
  std::size_t still = 0;
  for (; still < 2 * draws && renderer.warmedDrawStates() == 0; ++still) renderer.prefetch({});
  EXPECT_EQ(still, draws + 2);
  EXPECT_GT(renderer.warmedDrawStates(), firstFrame);
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const GlDrawState& s) { return s.depthTest != 0; }));
  EXPECT_TRUE(picture("after.png") == before) << "the warm-up showed in the still menu's picture";
  std::filesystem::remove_all(dir);
}

// Where the driver keeps a disk cache of its compiled code, a twin of the window draws the
// warm-up first on a thread of its own; the still frames then draw each part after it,
// and the picture stays as it was.
TEST(WarmUp, ATwinOfTheWindowDrawsTheWarmUpAheadOfTheStillFrames) {
  withTwin("warm_ahead", [](GlRenderer& renderer, const std::filesystem::path& dir) {
    const std::vector<std::string> names = Resources::textureNames();
    ASSERT_FALSE(names.empty());
    RenderFrame menu;
    menu.hasCamera = true;
    menu.gui.push_back(bbtest::guiImage(names.front(), {0, 0, 320, 200}));
    renderer.prefetch({});
    renderer.draw(menu);
    const auto picture = [&](const char* name) {
      const std::string path = (dir / name).string();
      EXPECT_TRUE(renderer.screenshot(path));
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = picture("before.png");

    // Still frames until the warm-up is done; the clock only guards against a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (renderer.warmedDrawStates() == 0 && std::chrono::steady_clock::now() < giveUp) {
      renderer.prefetch({});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(renderer.warmedDrawStates(), 0u) << "the warm-up never finished";
    EXPECT_TRUE(std::any_of(renderer.drawStates()->seen().begin(), renderer.drawStates()->seen().end(),
                            [](const GlDrawState& s) { return s.depthTest != 0; }));
    EXPECT_TRUE(picture("after.png") == before) << "the warm-up showed in the still menu's picture";
  });
}

// Straight into a court with an empty disk cache, the first frame shares the warm-up with
// a twin, and has all of it drawn before the court.
TEST(WarmUp, ACourtFirstFrameSharesTheWarmUpWithATwin) {
  withTwin("warm_ahead_court", [](GlRenderer& renderer, const std::filesystem::path&) {
    RenderFrame court;
    court.hasCamera = true;
    court.camera.position = {0, 1, -4};
    court.meshes = {{"plane", Mat4(1), {0.5f, 0.5f, 0.5f, 1}, "", false, true}};
    renderer.prefetch({});
    renderer.draw(court);
    EXPECT_GT(renderer.warmedDrawStates(), 0u);
    EXPECT_FALSE(renderer.warming());
    EXPECT_EQ(renderer.drawStates()->seen().size(), renderer.warmedDrawStates());
  });
}

// The share of the parts left, [front, back), between the twin and a frame of the window's
// renderer: a still menu's, or one while a scene waits for the warm-up.
TEST(WarmUp, AFrameTakesWhatTheTwinHasDrawnElseCompilesWhatItHasNotBegunWhileASceneWaits) {
  const std::size_t lead = kWarmAheadLead;
  using enum WarmStep;
  struct Case {
    std::size_t front, back;
    bool twin;
    WarmTwin progress;
    WarmStep still, sceneWaits;
  } cases[] = {
      {0, 30, false, {}, Front, Front},                          // no twin: in order
      {4, 30, true, {4 + lead + 2, 4 + lead + 1}, Front, Front},  // drawn, and a few after it
      {4, 30, true, {4 + lead + 1, 4 + lead}, Wait, Back},        // drawn, but its cache may not be written
      {0, 30, true, {1, 0}, Wait, Back},                         // the twin is on its first part
      {4, 6, true, {6, 5}, Wait, Wait},                          // the twin has all that is left in hand
      {4, 6, true, {6, 6, true}, Wait, Wait},                    // ... drawn, its cache not yet written
      {4, 6, true, {6, 6, true, true}, Front, Front},            // ... a few frames later
      {4, 6, true, {6, 4, true}, Back, Back},                    // it gave up: none of it is the twin's
      {4, 6, true, {6, 5, true}, Back, Back},                    // ... after one of it
  };
  for (const Case& c : cases)
    for (const bool waits : {false, true})
      EXPECT_EQ(nextWarmStep(c.front, c.back, c.twin ? &c.progress : nullptr, waits), waits ? c.sceneWaits : c.still)
          << c.front << "-" << c.back << " twin " << c.twin << " begun " << c.progress.begun << " drawn "
          << c.progress.drawn << " finished " << c.progress.finished << " settled " << c.progress.settled
          << " a scene waits " << waits;
}

// A scene asked for before the still frames have warmed all waits for them: each frame
// meanwhile takes one step of the warm-up, and the court's first frame compiles nothing.
TEST(WarmUp, ASceneAskedForDuringTheWarmUpWaitsAStepAFrameForIt) {
  bbtest::headlessEnvironment();  // no disk cache: no twin, so the steps are the still frames'
  SdlWindow window(WindowConfig{"test", 320, 200, false, false, true});
  GlRendererConfig config;
  config.noteDrawStates = true;
  config.lendContext = false;  // the steps counted are the loop's own
  GlRenderer renderer(window, config);
  uitest::Game game({.screen = {320, 200}});
  game.engine().setRenderer(&renderer);
  const std::string menu = game.engine().sceneName();
  game.run(1);  // the menu's first frame: no scene drawn, nothing warmed
  ASSERT_TRUE(renderer.warming());
  const RenderFrame warm =
      warmUpFrame(standIns(imageKinds(catalogImages(GlRendererConfig::defaultTextureDir(), renderer.sixteenBitTexels()))));
  const std::size_t steps = 2 + warm.gui.size() + warm.meshes.size() + warm.particles.size();  // the programs, the parts
  game.engine().loadScene("PlayMode");
  std::size_t waited = 0;
  while (game.engine().sceneName() == menu && waited <= steps) {
    EXPECT_TRUE(renderer.warming()) << "frame " << waited;
    game.run(1);
    ++waited;
  }
  ASSERT_EQ(game.engine().sceneName(), "PlayMode");
  EXPECT_FALSE(renderer.warming());
  EXPECT_EQ(waited, steps);
  const std::size_t warmed = renderer.warmedDrawStates();
  ASSERT_GT(warmed, 0u);
  game.run(8);  // the court's first frames
  const std::vector<GlDrawState>& seen = renderer.drawStates()->seen();
  std::string late;
  for (std::size_t i = warmed; i < seen.size(); ++i) late += "\n  " + seen[i].describe();
  EXPECT_EQ(seen.size(), warmed) << "drawn first by the court, not in the warm-up:" << late;
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const GlDrawState& s) { return s.depthTest != 0; }));
  game.engine().setRenderer(nullptr);
}

}  // namespace
