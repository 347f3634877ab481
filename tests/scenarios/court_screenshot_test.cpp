// The program's --screenshot of a court with a ball in flight, the planned throw of each
// spot seen through that spot's camera: the ball, the ring and the shooter show where the
// scene puts them. With BB_SCREENSHOT_DIR set, the pictures are kept there as
// court_spot1.png ... court_spot5.png, and the same frames as .jpg for the README
// (scripts/make_screenshots.sh).
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/house_ads_gate.h"
#include "app/game.h"
#include "shared/court_plan.h"
#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"
#include "platform/sdl/gl/scene_pass.h"
#include "support/render_env.h"
#include "shooting/new_ball.h"

namespace {

constexpr int kW = 640, kH = 400;
constexpr double kAfterTheLift = 0.5;  // the ball is high in its arc

// The spot's planned gesture, as the README tells it: down, a drag along the swipe, held for
// the middle of the band, lifted further along.
struct Shot {
  std::string script;
  int frames;
};

Shot plannedShot(const plan::ScoringShot& plan) {
  const float a = plan.direction.middle() * 3.14159265f / 180.f;
  const eng::Vec2 from(320.f, 150.f), along(-std::sin(a), std::cos(a));
  const double lift = 0.55 + double(plan.hold.middle());
  std::ostringstream s;
  s << "0.5 touch 1 began " << from.x << " " << from.y << "\n"
    << "0.55 touch 1 moved " << from.x + 80.f * along.x << " " << from.y + 80.f * along.y << "\n"
    << lift << " touch 1 ended " << from.x + 100.f * along.x << " " << from.y + 100.f * along.y << "\n";
  return {s.str(), int((lift + kAfterTheLift) * 60.0)};
}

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

eng::EngineConfig config(const std::string& dir, int seed) {
  app::registerAllComponents();
  eng::EngineConfig cfg;
  cfg.firstScene = "PlayMode";
  cfg.seed = std::uint32_t(seed);
  cfg.screenWidth = kW;
  cfg.screenHeight = kH;
  cfg.prefsPath = dir + "/replay.sqlite";
  cfg.logPath = dir + "/replay.log";
  return cfg;
}

// A seed whose scene start draws shooter k, who then throws first.
int seedFor(int k, const std::string& dir) {
  for (int seed = 1; seed <= 100; ++seed) {
    eng::Engine e(config(dir, seed), std::make_unique<eng::ScriptInput>(eng::parseInputScript("")),
                  std::make_unique<eng::NullAudio>());
    app::installHouseAds(e);
    e.start();
    e.run(1);
    for (const auto& o : e.objects())
      if (auto* nb = o->getComponent<NewBall>(); nb && nb->shootBall == k) return seed;
  }
  return 0;
}

Scene replay(const std::string& dir, int seed, const Shot& shot) {
  eng::Engine e(config(dir, seed), std::make_unique<eng::ScriptInput>(eng::parseInputScript(shot.script)),
                std::make_unique<eng::NullAudio>());
  app::installHouseAds(e);
  e.start();
  e.run(shot.frames);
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
    if ((*p)->activeInHierarchy())  // the chest stands 1.3 figure units up (1.35 m at the usual size)
      s.chest = (*p)->transform().position() + eng::Vec3(0, 1.3f * (*p)->transform().lossyScale().y, 0);
  return s;
}

eng::Vec2 project(const eng::CameraView& cam, eng::Vec3 p) {
  const eng::Vec4 clip = eng::cameraProjection(cam, float(kW) / float(kH)) * eng::cameraView(cam) * eng::Vec4(p, 1);
  const eng::Vec3 ndc = eng::Vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * kW, (0.5f - ndc.y * 0.5f) * kH};
}

}  // namespace

class CourtScreenshot : public testing::TestWithParam<int> {};

TEST_P(CourtScreenshot, BallInFlightRingAndShooterShowWhereTheSceneSays) {
  bbtest::headlessEnvironment();
  const int k = GetParam();
  const std::string dir = bbtest::scratchDir("court" + std::to_string(k)).string();
  const int seed = seedFor(k, dir);
  ASSERT_NE(seed, 0) << "no seed draws shooter " << k << " first";
  const Shot shot = plannedShot(plan::scoringShot(k));
  std::ofstream(dir + "/in.txt") << shot.script;
  const char* keep = std::getenv("BB_SCREENSHOT_DIR");
  const std::string name = "court_spot" + std::to_string(k) + ".png";
  const std::string png = keep && *keep ? (std::filesystem::path(keep) / name).string() : dir + "/" + name;
  const std::string cmd = std::string(BB_BINARY) + " --headless --scene PlayMode --screen 640x400 --seed " +
                          std::to_string(seed) + " --frames " + std::to_string(shot.frames) + " --input " + dir +
                          "/in.txt --prefs " + dir + "/p.sqlite --log " + dir + "/log.txt --screenshot ";
  ASSERT_EQ(std::system((cmd + png).c_str()), 0) << cmd << png;
  if (keep && *keep) {
    const std::string jpg = png.substr(0, png.size() - 4) + ".jpg";
    std::filesystem::remove(dir + "/p.sqlite");
    ASSERT_EQ(std::system((cmd + jpg).c_str()), 0) << cmd << jpg;
  }
  Picture pic;
  int n = 0;
  unsigned char* data = stbi_load(png.c_str(), &pic.w, &pic.h, &n, 4);
  ASSERT_NE(data, nullptr);
  pic.rgba.assign(data, data + size_t(pic.w) * size_t(pic.h) * 4);
  stbi_image_free(data);
  ASSERT_EQ(pic.w, kW);
  ASSERT_EQ(pic.h, kH);

  const Scene s = replay(dir, seed, shot);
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

INSTANTIATE_TEST_SUITE_P(Spots, CourtScreenshot, testing::Range(1, 6), [](const auto& info) {
  return "Spot" + std::to_string(info.param);
});
