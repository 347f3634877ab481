// The program's --screenshot of a court with a ball in flight: the ball, the ring and the
// shooter show where the scene puts them.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/game.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"
#include "platform/sdl/gl/scene_pass.h"
#include "support/render_env.h"
#include "shooting/new_ball.h"

namespace {

constexpr int kW = 640, kH = 400;
constexpr int kFrames = 75;  // 0.35 s after the lift at 0.9 s
constexpr int kSeed = 5;
const char* kScript =
    "0.5 touch 1 began 320 100\n"
    "0.55 touch 1 moved 320 200\n"
    "0.9 touch 1 ended 320 210\n";

struct Pixel {
  int r, g, b;
};

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  Pixel at(int x, int y) const {
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // Whether any pixel within `r` of (x, y) passes the test.
  bool near(eng::Vec2 p, int r, const std::function<bool(Pixel)>& test) const {
    for (int y = int(p.y) - r; y <= int(p.y) + r; ++y)
      for (int x = int(p.x) - r; x <= int(p.x) + r; ++x)
        if (x >= 0 && y >= 0 && x < w && y < h && test(at(x, y))) return true;
    return false;
  }
};

bool orange(Pixel p) { return p.r > 140 && p.g > 40 && p.g < 175 && p.b < 100 && p.r - p.b > 90; }
bool jersey(Pixel p) { return (p.r > 110 && p.g < 80 && p.b < 90) || (p.b > 110 && p.r < 90); }

// Where the scene stands at the screenshot's frame, replayed in-process with the same seed.
struct Scene {
  eng::CameraView camera;
  eng::Vec3 ball{0}, chest{0};
  bool ballFound = false;
};

Scene replay(const std::string& dir) {
  app::registerAllComponents();
  eng::EngineConfig cfg;
  cfg.firstScene = "PlayMode";
  cfg.seed = kSeed;
  cfg.screenWidth = kW;
  cfg.screenHeight = kH;
  cfg.prefsPath = dir + "/replay.sqlite";
  cfg.logPath = dir + "/replay.log";
  eng::Engine e(cfg, std::make_unique<eng::ScriptInput>(eng::parseInputScript(kScript)),
                std::make_unique<eng::NullAudio>());
  e.start();
  e.run(kFrames);
  Scene s;
  e.gatherRenderFrame();
  s.camera = e.renderFrame().camera;
  for (const auto& o : e.objects())
    if (!o->destroyed() && o->name() == "Basketball(Clone)" && !o->transform().parent()) {
      s.ball = o->transform().position();
      s.ballFound = true;
    }
  const NewBall* launcher = nullptr;
  for (const auto& o : e.objects())
    if (auto* nb = o->getComponent<NewBall>()) launcher = nb;
  for (const eng::ObjRef* p : {&launcher->player1, &launcher->player2, &launcher->player3, &launcher->player4,
                               &launcher->player5})
    if ((*p)->activeInHierarchy()) s.chest = (*p)->transform().position() + eng::Vec3(0, 1.35f, 0);
  return s;
}

eng::Vec2 project(const eng::CameraView& cam, eng::Vec3 p) {
  const eng::Vec4 clip = eng::cameraProjection(cam, float(kW) / float(kH)) * eng::cameraView(cam) * eng::Vec4(p, 1);
  const eng::Vec3 ndc = eng::Vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * kW, (0.5f - ndc.y * 0.5f) * kH};
}

}  // namespace

TEST(CourtScreenshot, BallInFlightRingAndShooterShowWhereTheSceneSays) {
  bbtest::headlessEnvironment();
  const std::string dir = bbtest::scratchDir("court").string();
  std::ofstream(dir + "/in.txt") << kScript;
  const std::string png = dir + "/court.png";
  const std::string cmd = std::string(BB_BINARY) + " --headless --scene PlayMode --screen 640x400 --seed " +
                          std::to_string(kSeed) + " --frames " + std::to_string(kFrames) + " --input " + dir +
                          "/in.txt --prefs " + dir + "/p.sqlite --log " + dir + "/log.txt --screenshot " + png;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  Picture pic;
  int n = 0;
  unsigned char* data = stbi_load(png.c_str(), &pic.w, &pic.h, &n, 4);
  ASSERT_NE(data, nullptr);
  pic.rgba.assign(data, data + size_t(pic.w) * size_t(pic.h) * 4);
  stbi_image_free(data);
  ASSERT_EQ(pic.w, kW);
  ASSERT_EQ(pic.h, kH);

  const Scene s = replay(dir);
  ASSERT_TRUE(s.ballFound) << "no ball in flight at the screenshot's frame";
  const eng::Vec2 ball = project(s.camera, s.ball);
  ASSERT_TRUE(ball.x > 0 && ball.x < kW && ball.y > 0 && ball.y < kH) << ball.x << "," << ball.y;
  EXPECT_TRUE(pic.near(ball, 3, orange)) << "ball at " << ball.x << "," << ball.y;
  // Away from the ball, the sky of the arena is not orange.
  EXPECT_FALSE(pic.near({ball.x, 6}, 2, orange));

  int rimSeen = 0;
  for (int i = 0; i < 16; ++i) {
    const float a = float(i) * 6.2831853f / 16.f;
    rimSeen += pic.near(project(s.camera, eng::Vec3(0.3f * std::cos(a), 3.05f, 4.f + 0.3f * std::sin(a))), 2, orange);
  }
  EXPECT_GE(rimSeen, 8) << "the ring shows at too few of its points";
  EXPECT_TRUE(pic.near(project(s.camera, s.chest), 6, jersey)) << "no jersey where the shooter stands";
  std::filesystem::remove_all(dir);
}
