#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/gl/scene_pass.h"
#include "platform/sdl/sdl_window.h"
#include "support/alloc_count.h"
#include "support/render_env.h"

namespace {

using namespace eng;
// The window and scene() share this size, and the pixel positions written out in the tests depend
// on it.
constexpr int kW = 320, kH = 200;

struct Rgb {
  int r, g, b;
};

// Owns the decoded pixels and frees them once, so an Image must not be copied. shoot() returns a
// fresh temporary, which is built directly in the caller's variable.
class Image {
 public:
  explicit Image(const std::string& path) {
    int n = 0;
    // The last argument forces three channels whatever the file holds, which at() relies on. A
    // failed load leaves null, so ok() has to be checked before at() where that can happen.
    data_ = stbi_load(path.c_str(), &w_, &h_, &n, 3);
  }
  ~Image() { stbi_image_free(data_); }
  bool ok() const { return data_ != nullptr; }
  int width() const { return w_; }
  int height() const { return h_; }
  // x, y from the top-left, as GUI rectangles are.
  Rgb at(int x, int y) const {
    // Rows are packed without padding: at width 320, pixel (5, 195) starts at byte (195 * 320 + 5)
    // * 3 = 187215. Neither coordinate is range checked.
    const unsigned char* p = data_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  unsigned char* data_ = nullptr;
  int w_ = 0, h_ = 0;
};

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance) {
  // The tolerance applies to each channel separately, so a large error in one cannot hide behind
  // two good ones. A tolerance of 0 asks for the exact colour.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b
                                       << "), want (" << want.r << ", " << want.g << ", " << want.b
                                       << ") +- " << tolerance;
}

int brightness(Rgb c) { return c.r + c.g + c.b; }

// Counts pixels in a rectangle that are bright: text on a dark ground.
int inked(const Image& img, Rect r) {
  int n = 0;
  // The right and bottom edges are excluded, and the rectangle must lie inside the image. The
  // limit of 120 is for the sum of the channels: a grey of 40 does not count, one of 41 (sum 123)
  // does.
  for (int y = int(r.y); y < int(r.y + r.height); ++y)
    for (int x = int(r.x); x < int(r.x + r.width); ++x) n += brightness(img.at(x, y)) > 120;
  return n;
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbtest::headlessEnvironment();
    dir_ = bbtest::scratchDir("gl");
    // These two colours are what the GUI tests expect to read back wherever "red" or "blue" is
    // drawn.
    bbtest::writeSolidPng(dir_ / "red.png", 8, 8, 230, 20, 20);
    bbtest::writeSolidPng(dir_ / "blue.png", 8, 8, 20, 40, 230);
    window_ = std::make_unique<SdlWindow>(WindowConfig{"test", kW, kH, false, false, true});
    GlRendererConfig config;
    config.textureDir = dir_.string();
    // The callback writes to log_, a member declared after renderer_ and so destroyed before it.
    // The explicit reset in TearDown() ends the renderer while log_ still exists.
    renderer_ = std::make_unique<GlRenderer>(*window_, config, [this](const std::string& line) {
      log_.push_back(line);
    });
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    std::filesystem::remove_all(dir_);
  }

  // An orange ball straight ahead of the camera, on a grey floor, with a ring beside it.
  static RenderFrame scene() {
    // Tests change this scene by index, so the order matters: mesh 0 is the floor, 1 the ball, 2
    // the ring. The ball's centre is at the camera's height and straight ahead, which puts it on
    // the middle pixel (160, 100).
    RenderFrame f;
    f.hasCamera = true;
    f.screenWidth = kW;
    f.screenHeight = kH;
    f.camera.position = {0, 1, -3};
    f.camera.clear = {0.1f, 0.1f, 0.15f, 1};
    f.meshes.push_back({"plane", trs({0, 0, 5}, Quat(1, 0, 0, 0), {30, 1, 30}), {0.5f, 0.5f, 0.5f, 1}});
    f.meshes.push_back({"sphere", trs({0, 1, 0}, Quat(1, 0, 0, 0), {1, 1, 1}), {1, 0.5f, 0, 1}});
    f.meshes.push_back({"torus", trs({1.5f, 1.2f, 0.5f}, quatFromEuler({90, 0, 0}), {1, 1, 1}), {1, 1, 1, 1}});
    return f;
  }

  // Each call overwrites the same file, but the pixels are in memory by the time it returns, so
  // Images from earlier calls stay valid. The check is an EXPECT because ASSERT cannot be used in
  // a function that returns a value.
  Image shoot(const RenderFrame& frame) {
    renderer_->draw(frame);
    const std::string path = (dir_ / "shot.png").string();
    EXPECT_TRUE(renderer_->screenshot(path));
    return Image(path);
  }

  // Where a world point lands in the screenshot (top-left origin).
  static glm::ivec2 pixelOf(const RenderFrame& f, Vec3 world) {
    // Uses the renderer's own camera functions, so the expected place follows any change to them.
    // Dividing by w gives -1 to 1 on both axes; y is flipped because image rows run downwards. The
    // ball's centre gives (0, 0), hence pixel (160, 100). The point must be in front of the camera
    // and in view.
    const Mat4 vp = cameraProjection(f.camera, float(kW) / kH) * cameraView(f.camera);
    const Vec4 clip = vp * Vec4(world, 1);
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {int((ndc.x * 0.5f + 0.5f) * kW), int((0.5f - ndc.y * 0.5f) * kH)};
  }

  std::filesystem::path dir_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::vector<std::string> log_;
};

TEST_F(RendererTest, ScreenshotShowsTheBallTheFloorAndTheClearColour) {
  const RenderFrame f = scene();
  const Image img = shoot(f);
  ASSERT_TRUE(img.ok());
  ASSERT_EQ(img.width(), kW);
  ASSERT_EQ(img.height(), kH);

  const Rgb ball = img.at(kW / 2, kH / 2);
  // Lighting changes the exact shade, so only the order of the channels is checked: orange has
  // more red than green and more green than blue.
  EXPECT_GT(ball.r, 140);
  EXPECT_GT(ball.r, ball.g + 40);
  EXPECT_GT(ball.g, ball.b + 20);

  const Rgb sky = img.at(5, 5);
  // The clear colour of 0.1, 0.1, 0.15 times 255 is 25.5, 25.5 and 38.25.
  EXPECT_TRUE(near(sky, {26, 26, 38}, 3));

  const Rgb floor = img.at(5, kH - 5);
  // Comparing the pixel with its own red channel tests for grey at any brightness.
  EXPECT_TRUE(near(floor, {floor.r, floor.r, floor.r}, 12)) << "the floor is grey";
  EXPECT_GT(brightness(floor), brightness(sky) + 60);

  // The ring stands upright beside the ball: white where its rim is, the sky in its hole.
  const glm::ivec2 rim = pixelOf(f, {1.5f, 1.2f + 0.5f, 0.5f}), hole = pixelOf(f, {1.5f, 1.2f, 0.5f});
  // The hole's centre is at height 1.2, above the camera's 1, so the line of sight through it
  // rises and never meets the floor. Only the clear colour can be behind it.
  EXPECT_GT(brightness(img.at(rim.x, rim.y)), brightness(sky) + 150);
  EXPECT_TRUE(near(img.at(hole.x, hole.y), sky, 3));
}

TEST_F(RendererTest, AScreenshotNamedJpgIsAJpegOfTheSameFrame) {
  renderer_->draw(scene());
  const std::string png = (dir_ / "shot.png").string(), jpg = (dir_ / "shot.jpg").string();
  ASSERT_TRUE(renderer_->screenshot(png));
  // Nothing is drawn between the two screenshots, so both files show the same frame and can be
  // compared pixel by pixel.
  ASSERT_TRUE(renderer_->screenshot(jpg));
  std::ifstream in(jpg, std::ios::binary);
  // A JPEG stream starts with the bytes FF D8. If the file is missing, get() returns end-of-file
  // and the check fails too.
  const int b0 = in.get(), b1 = in.get();
  EXPECT_TRUE(b0 == 0xFF && b1 == 0xD8) << "not a JPEG";
  const Image exact(png), lossy(jpg);
  ASSERT_TRUE(lossy.ok());
  ASSERT_EQ(lossy.width(), kW);
  ASSERT_EQ(lossy.height(), kH);
  // The ball, the sky and the floor are sampled away from outlines, where lossy compression
  // changes colours most.
  for (glm::ivec2 p : {glm::ivec2(kW / 2, kH / 2), glm::ivec2(5, 5), glm::ivec2(5, kH - 5)})
    EXPECT_TRUE(near(lossy.at(p.x, p.y), exact.at(p.x, p.y), 12));
  EXPECT_LT(std::filesystem::file_size(jpg), std::filesystem::file_size(png));
}

TEST_F(RendererTest, TheSameShadersRunOnAGlesContext) {
  // The fixture's pair is replaced, renderer first, because the kind of context is chosen when the
  // window is created.
  renderer_.reset();
  window_.reset();
  WindowConfig config{"test", kW, kH, false, false, true};
  config.gles = true;
  window_ = std::make_unique<SdlWindow>(config);
  // Stops here if the context is of another kind, since the checks below would then pass without
  // testing GLES.
  ASSERT_TRUE(window_->gles());
  EXPECT_NE(window_->glVersion().find("OpenGL ES"), std::string::npos) << window_->glVersion();
  GlRendererConfig rc;
  rc.textureDir = dir_.string();
  renderer_ = std::make_unique<GlRenderer>(*window_, rc);
  RenderFrame f = scene();
  gui::DrawCmd label;
  label.kind = gui::DrawKind::Label;
  label.screenRect = {0, 0, 100, 40};
  label.text = "GLES";
  f.gui.push_back(label);
  const Image img = shoot(f);
  const Rgb ball = img.at(kW / 2, kH / 2);
  EXPECT_GT(ball.r, ball.g + 40);
  EXPECT_GT(ball.g, ball.b + 20);
  // The sky behind the label sums to about 26 + 26 + 38 = 90, below the limit in inked(), so only
  // text is counted.
  EXPECT_GT(inked(img, {0, 0, 100, 40}), 30);
}

TEST_F(RendererTest, WithoutACameraOnlyTheGuiIsDrawnOverBlack) {
  RenderFrame f = scene();
  // The meshes stay in the frame. The middle pixel, where the ball would be, must then be pure
  // black and not even the clear colour.
  f.hasCamera = false;
  const Image img = shoot(f);
  EXPECT_TRUE(near(img.at(kW / 2, kH / 2), {0, 0, 0}, 0));
}

// Whether the scene is the first frame (the warm-up drawn before it), comes after a menu's
// still frames have drawn the warm-up (into a light's map of a few texels, grown for the
// scene), or comes back after a menu that followed it (the map shrunk and grown again).
// With the light's map in 16 bits (a GPU's) and in 24 (a software GL's) alike.
TEST_F(RendererTest, TheBallShadowsTheFloorUnderAStraightDownLight) {
  enum class Before { Nothing, AMenu, TheSceneAndAMenu };
  for (const int sixteenBits : {0, 1}) for (const Before before : {Before::Nothing, Before::AMenu, Before::TheSceneAndAMenu}) {
    SCOPED_TRACE(std::string(before == Before::Nothing ? "the first frame" : before == Before::AMenu ? "after a menu" : "again") +
                 (sixteenBits ? ", 16 bits" : ", 24 bits"));
    GlRendererConfig config;
    config.textureDir = dir_.string();
    config.sixteenBitTexels = sixteenBits;
    config.lendContext = false;  // the still frames below take a step each, on this thread
    renderer_ = std::make_unique<GlRenderer>(*window_, config);
    RenderFrame f = scene();
    f.meshes.resize(1);  // floor only
    f.meshes.push_back({"sphere", trs({0, 1, 2}, Quat(1, 0, 0, 0), {0.5f, 0.5f, 0.5f}), {1, 0.5f, 0, 1}});
    f.camera.position = {0, 3, -1};
    f.camera.rotation = lookRotation(Vec3(0, 0, 2) - f.camera.position);
    f.light.direction = {0, -1, 0};
    RenderFrame menu = scene();
    menu.hasCamera = false;
    menu.meshes.clear();
    if (before == Before::TheSceneAndAMenu) renderer_->draw(f);
    if (before != Before::Nothing) {
      renderer_->draw(menu);
      for (int still = 0; still < 500 && renderer_->warming(); ++still) renderer_->prefetch({});
      ASSERT_FALSE(renderer_->warming());
    }
    const Image img = shoot(f);
    const glm::ivec2 under = pixelOf(f, {0, 0, 2}), beside = pixelOf(f, {1.2f, 0, 2});
    const Rgb shade = img.at(under.x, under.y), lit = img.at(beside.x, beside.y);
    EXPECT_LT(brightness(shade) * 10, brightness(lit) * 6) << "shadowed floor keeps only the ambient light";
  }
}

// The light's map is drawn again only where a caster moved: after a ball has rolled over
// the floor, the picture is the one that a whole new drawing of the map gives, with the
// ball's shadow under it and none left behind. The same where the floor is too large for a
// map over all of it and the map follows the camera instead.
TEST_F(RendererTest, AShadowDrawnAgainInPartsIsTheShadowOfTheWholeMap) {
  for (const float floorSide : {30.f, 400.f}) {
    RenderFrame f = scene();
    f.meshes[0].model = trs({0, 0, 5}, Quat(1, 0, 0, 0), {floorSide, 1, floorSide});
    f.camera.position = {0, 3, -1};
    f.camera.rotation = lookRotation(Vec3(0, 0, 2) - f.camera.position);
    f.light.direction = {0, -1, 0.2f};
    const auto ballAt = [&f](float x) { f.meshes[1].model = trs({x, 0.5f, 2}, Quat(1, 0, 0, 0), Vec3(0.5f)); };
    for (int i = 0; i < 10; ++i) {
      ballAt(-1.5f + 0.3f * float(i));
      renderer_->draw(f);
    }
    ballAt(1.5f);
    const Image parts = shoot(f);
    RenderFrame turned = f;
    turned.light.direction = {0.2f, -1, 0};
    renderer_->draw(turned);  // a new fit: the whole map is drawn
    const Image whole = shoot(f);
    ASSERT_TRUE(parts.ok() && whole.ok());
    int differ = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Rgb a = parts.at(x, y), b = whole.at(x, y);
        differ += a.r != b.r || a.g != b.g || a.b != b.b;
      }
    EXPECT_EQ(differ, 0) << "floor " << floorSide;
    // Straight down and a little forward: the shadow falls 0.1 m beyond the ball.
    const glm::ivec2 under = pixelOf(f, {1.5f, 0, 2.1f}), left = pixelOf(f, {-1.5f, 0, 2.1f});
    const glm::ivec2 beside = pixelOf(f, {0, 0, 3.5f});
    const int lit = brightness(parts.at(beside.x, beside.y));
    EXPECT_LT(brightness(parts.at(under.x, under.y)) * 10, lit * 6) << "floor " << floorSide << ": under the ball";
    EXPECT_NEAR(brightness(parts.at(left.x, left.y)), lit, 12) << "floor " << floorSide << ": where it was";
  }
}

// A glossy surface shows the light's highlight; a matte one takes the same diffuse light
// without it, in the light's shadow unless it is one that no shadow falls on.
TEST_F(RendererTest, EachWayOfShadingShowsTheLightItTakesAndNoMore) {
  struct Case {
    const char* what;
    bool matte, receivesShadow;
    bool shadowed, highlight;
  };
  const Case cases[] = {
      {"glossy", false, true, true, true},
      {"matte", true, true, true, false},
      {"matte, no shadow falls on it", true, false, false, false},
  };
  int litFloor = -1;
  for (const Case& c : cases) {
    // A floor of the kind under a ball, the light straight down.
    RenderFrame f = scene();
    f.meshes.resize(1);
    f.meshes[0].matte = c.matte;
    f.meshes[0].receivesShadow = c.receivesShadow;
    f.meshes.push_back({"sphere", trs({0, 1, 2}, Quat(1, 0, 0, 0), {0.5f, 0.5f, 0.5f}), {1, 0.5f, 0, 1}});
    f.camera.position = {0, 3, -1};
    f.camera.rotation = lookRotation(Vec3(0, 0, 2) - f.camera.position);
    f.light.direction = {0, -1, 0};
    const Image floor = shoot(f);
    const glm::ivec2 under = pixelOf(f, {0, 0, 2}), beside = pixelOf(f, {1.2f, 0, 2});
    const int shade = brightness(floor.at(under.x, under.y)), lit = brightness(floor.at(beside.x, beside.y));
    EXPECT_EQ(shade * 10 < lit * 6, c.shadowed) << c.what << ": " << shade << " under the ball, " << lit << " beside";
    if (litFloor < 0) litFloor = lit;
    EXPECT_NEAR(lit, litFloor, 9) << c.what << ": the same diffuse light as the glossy floor";

    // A grey ball of the kind lit from behind the camera: the highlight faces the camera.
    RenderFrame b = scene();
    b.meshes = {{"sphere", trs({0, 1, 0}, Quat(1, 0, 0, 0), {1, 1, 1}), {0.5f, 0.5f, 0.5f, 1}}};
    b.meshes[0].matte = c.matte;
    b.meshes[0].receivesShadow = c.receivesShadow;
    b.light.direction = {0, 0, 1};
    const int centre = brightness(shoot(b).at(kW / 2, kH / 2));
    // Diffuse and ambient light give the grey 0.5 x 1.35 (516 of 765); the highlight adds a quarter.
    EXPECT_NEAR(centre, c.highlight ? 516 + 191 : 516, 24) << c.what;
  }
}

TEST_F(RendererTest, EmissiveMeshesGlowWhereLitOnesGoDark) {
  struct Case {
    bool emissive;
    int minBrightness, maxBrightness;
  };
  // With no light and no ambient, an emissive ball shows its own colour, (1 + 0.6 + 0.1) * 255 =
  // about 433, hence the lower limit of 400. A lit one has nothing to reflect and may reach only
  // 15.
  for (const Case c : {Case{true, 400, 765}, Case{false, 0, 15}}) {
    RenderFrame f = scene();
    f.light.intensity = 0;
    f.light.ambient = {0, 0, 0, 1};
    f.meshes[1].emissive = c.emissive;
    f.meshes[1].color = {1, 0.6f, 0.1f, 1};
    const int b = brightness(shoot(f).at(kW / 2, kH / 2));
    EXPECT_GE(b, c.minBrightness) << "emissive " << c.emissive;
    EXPECT_LE(b, c.maxBrightness) << "emissive " << c.emissive;
  }
}

TEST_F(RendererTest, TranslucentColourBlendsWithWhatIsBehind) {
  RenderFrame f = scene();
  // At z -1.5 the quad stands between the camera at -3 and the ball at 0, with an alpha of one
  // half.
  f.meshes.push_back({"quad", trs({0, 1, -1.5f}, Quat(1, 0, 0, 0), {1, 1, 1}), {0, 0, 1, 0.5f}});
  const Rgb px = shoot(f).at(kW / 2, kH / 2);
  EXPECT_GT(px.b, 90) << "the blue glass";
  EXPECT_GT(px.r, 60) << "the orange ball through it";
}

TEST_F(RendererTest, AdditiveParticlesBrightenTheScene) {
  RenderFrame f = scene();
  // Taken from empty sky before any particle is added. The particles at height 1.4 are above the
  // camera, so they have the same sky behind them.
  const int before = brightness(shoot(f).at(40, 60));
  const glm::ivec2 p = pixelOf(f, {-1.6f, 1.4f, 0});
  // Three in the same place, so their light adds up and the gain clearly exceeds the 100 asked
  // for.
  for (int i = 0; i < 3; ++i) f.particles.push_back({{-1.6f, 1.4f, 0}, 0.6f, {1, 0.4f, 0.1f, 1}, true});
  const Image img = shoot(f);
  EXPECT_GT(brightness(img.at(p.x, p.y)), before + 100);
}

struct GuiCase {
  const char* what;
  gui::DrawCmd cmd;
  Rgb want;
};

// Blue, and red while held; no background of its own under the pointer.
const gui::Style& boxStyle() {
  // Draw commands keep only a pointer to their style, so the style is static and outlives every
  // frame that box() fills.
  static const gui::Style s = [] {
    gui::Style st;
    st.normal.background = Texture("blue", 8, 8);
    st.active.background = Texture("red", 8, 8);
    return st;
  }();
  return s;
}

gui::DrawCmd box(gui::ControlState state, Rect r) {
  gui::DrawCmd c;
  c.kind = gui::DrawKind::Box;
  c.screenRect = r;
  c.state = state;
  c.style = &boxStyle();
  return c;
}

TEST_F(RendererTest, GuiDrawsTexturesAndControlBackgroundsInTheirScreenRects) {
  gui::DrawCmd tex;
  tex.kind = gui::DrawKind::Texture;
  tex.screenRect = {250, 20, 40, 30};
  tex.texture = Texture("red", 8, 8);
  const GuiCase cases[] = {
      {"texture", tex, {230, 20, 20}},
      {"box, normal", box(gui::ControlState::Normal, {20, 140, 50, 40}), {20, 40, 230}},
      {"box, hover without its own background falls back to normal",
       box(gui::ControlState::Hover, {20, 140, 50, 40}), {20, 40, 230}},
      {"box, active", box(gui::ControlState::Active, {20, 140, 50, 40}), {230, 20, 20}},
  };
  for (const GuiCase& c : cases) {
    // A frame without a camera has a black ground, which is why the check beside the rectangle can
    // allow no tolerance.
    RenderFrame f;
    f.gui.push_back(c.cmd);
    const Image img = shoot(f);
    const Rect& r = c.cmd.screenRect;
    // Samples the middle of the rectangle, (270, 35) for the texture case, then a point 3 pixels
    // past its right edge, x = 293.
    EXPECT_TRUE(near(img.at(int(r.x + r.width / 2), int(r.y + r.height / 2)), c.want, 6)) << c.what;
    EXPECT_TRUE(near(img.at(int(r.x + r.width + 3), int(r.y + r.height / 2)), {0, 0, 0}, 0))
        << c.what << ": nothing right of the rect";
  }
}

TEST_F(RendererTest, AButtonImageKeepsItsScaledSizeAndIsAligned) {
  gui::DrawCmd b;
  b.kind = gui::DrawKind::Button;
  b.screenRect = {100, 50, 120, 60};
  b.scale = {2, 2};
  b.texture = Texture("red", 8, 8);  // 16 x 16 pixels under the scale
  gui::Style right;
  right.alignment = gui::Align::MiddleRight;
  b.style = &right;
  RenderFrame f;
  f.gui.push_back(b);
  const Image img = shoot(f);
  // The button spans x 100 to 220 and y 50 to 110. The 16-pixel image at its middle right covers x
  // 204 to 220 and y 72 to 88, so (212, 80) is its centre, while x = 200 and y = 66 fall just
  // outside.
  EXPECT_TRUE(near(img.at(220 - 8, 80), {230, 20, 20}, 6)) << "at the right, centred vertically";
  EXPECT_TRUE(near(img.at(220 - 20, 80), {0, 0, 0}, 0)) << "not stretched to the width";
  EXPECT_TRUE(near(img.at(220 - 8, 66), {0, 0, 0}, 0)) << "not stretched to the height";
}

TEST_F(RendererTest, DisabledControlsAreDimmed) {
  RenderFrame f = scene();
  f.gui.push_back(box(gui::ControlState::Normal, {20, 20, 40, 40}));
  f.gui.push_back(box(gui::ControlState::Disabled, {100, 20, 40, 40}));
  const Image img = shoot(f);
  const Rgb normal = img.at(40, 40), disabled = img.at(120, 40);
  // For a blue of 230, the dimmed one must be under 172 and over 57: visibly darker, but not gone.
  EXPECT_LT(disabled.b, normal.b * 3 / 4);
  EXPECT_GT(disabled.b, normal.b / 4);
}

TEST_F(RendererTest, LabelTextIsPlacedByItsAlignment) {
  struct Case {
    gui::Align align;
    Rect inked, blank;  // where the text should and should not be
  };
  const Rect label{10, 10, 300, 180};
  // The label covers x 10 to 310 and y 10 to 190, so its centre is (160, 100) and the middle case
  // probes 50 pixels to each side. Each blank strip is a part of the label that another alignment
  // would fill.
  const Case cases[] = {
      {gui::Align::UpperLeft, {10, 10, 100, 40}, {10, 150, 300, 40}},
      {gui::Align::MiddleCenter, {110, 80, 100, 40}, {10, 10, 300, 40}},
      {gui::Align::LowerRight, {210, 150, 100, 40}, {10, 10, 300, 40}},
  };
  for (const Case& c : cases) {
    RenderFrame f;
    gui::DrawCmd cmd;
    cmd.kind = gui::DrawKind::Label;
    cmd.screenRect = label;
    cmd.text = "Score";
    // The command points at this style, so it has to live until shoot() has drawn the frame.
    gui::Style style;
    style.fontSize = 30;
    style.alignment = c.align;
    cmd.style = &style;
    f.gui.push_back(cmd);
    const Image img = shoot(f);
    EXPECT_GT(inked(img, c.inked), 60) << int(c.align);
    EXPECT_EQ(inked(img, c.blank), 0) << int(c.align);
  }
}

TEST_F(RendererTest, WordWrapBreaksLongTextIntoLines) {
  gui::DrawCmd cmd;
  cmd.kind = gui::DrawKind::Label;
  cmd.screenRect = {10, 10, 120, 180};
  cmd.text = "one two three four";
  gui::Style style;
  style.fontSize = 20;
  cmd.style = &style;
  // The GUI scale makes the font larger too.
  cmd.scale = {1, 1.5f};
  // The font is about 20 * 1.5 = 30 pixels high and the first line starts at 10, so rows 45 to 74
  // hold ink only if there is a second line.
  const Rect secondLine{10, 45, 120, 30};
  for (bool wrap : {false, true}) {
    RenderFrame f;
    // The command already points at this style, so changing it here is enough to affect the next
    // frame.
    style.wordWrap = wrap;
    f.gui.push_back(cmd);
    const Image img = shoot(f);
    EXPECT_EQ(inked(img, secondLine) > 30, wrap) << "wrap " << wrap;
  }
}

// Glyphs are rasterised as text first shows them: a frame whose text outgrows its font's
// atlas half way (which moves the glyphs already laid out) looks like the same frame again,
// when every glyph is there from the start; and a text drawn before shows as it did.
TEST_F(RendererTest, TextThatGrowsItsGlyphAtlasMidFrameIsDrawnAsTheNextFrame) {
  // Both frames' commands point at this one style, so it is declared before them and left
  // unchanged.
  gui::Style big;
  big.fontSize = 40;
  big.wordWrap = true;
  const auto label = [&big](RenderFrame& f, Rect r, std::string_view text) {
    gui::DrawCmd cmd;
    cmd.kind = gui::DrawKind::Label;
    cmd.screenRect = r;
    cmd.text = text;
    cmd.style = &big;
    f.gui.push_back(cmd);
  };
  RenderFrame few;
  label(few, {0, 0, 320, 50}, "AB");
  // The order of the shots is the test: this one comes before the other characters are needed,
  // "first" brings them in, "next" repeats that frame and "again" returns to the short text.
  const Image before = shoot(few);
  std::string all;
  // All 94 printable ASCII characters after the space, each followed by a space so that word wrap
  // can break anywhere.
  for (char c = '!'; c <= '~'; ++c) all += c, all += ' ';
  // Starts as a copy, so "AB" is laid out before the long text asks for more glyphs.
  RenderFrame many = few;
  label(many, {0, 50, 320, 150}, all);
  const Image first = shoot(many);
  const Image next = shoot(many);
  const Image again = shoot(few);
  ASSERT_TRUE(first.ok() && next.ok() && before.ok() && again.ok());
  int differ = 0, beforeDiffers = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      differ += brightness(first.at(x, y)) != brightness(next.at(x, y));
      beforeDiffers += brightness(before.at(x, y)) != brightness(again.at(x, y));
    }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(beforeDiffers, 0);
  // Guards against two frames that match only because both are empty.
  EXPECT_GT(inked(next, {0, 50, 320, 150}), 1500);
}

TEST_F(RendererTest, AMissingTextureShowsMagentaAndIsLoggedOnce) {
  RenderFrame f;
  gui::DrawCmd cmd;
  cmd.kind = gui::DrawKind::Texture;
  cmd.screenRect = {0, 0, 50, 50};
  cmd.texture = Texture("no_such_texture", 8, 8);
  f.gui.push_back(cmd);
  // The same command twice in a frame that is drawn twice makes four uses of the missing image,
  // for one log line.
  f.gui.push_back(cmd);
  const Image img = shoot(f);
  shoot(f);
  EXPECT_TRUE(near(img.at(25, 25), {255, 0, 255}, 2));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("no_such_texture"), std::string::npos);
}

// A world image whose file has no alpha is stored in 16 bits a texel, dithered, where the
// renderer is set to: shown texel for texel (by the GUI, once the world has it), every
// pixel is one of the 32 levels of red, yet each 4 x 4 block keeps the ramp's own value, so
// a gradient shows no bands. One with alpha keeps all 256 levels, and so does one without
// where the renderer keeps 32 bits (its choice on a software GL, as these tests run on).
TEST_F(RendererTest, AWorldImageWithoutAlphaIsStoredInSixteenBitsWithoutBands) {
  constexpr int kRamp = 256, kRows = 8;
  struct Case {
    const char* name;
    int channels;
    int configured;  // GlRendererConfig::sixteenBitTexels
    bool sixteenBits;
  } cases[] = {{"ramp_rgb", 3, 1, true}, {"ramp_rgba", 4, 1, false}, {"ramp_rgb_32", 3, 0, false}};
  for (const Case& c : cases) {
    GlRendererConfig config;
    config.textureDir = dir_.string();
    config.sixteenBitTexels = c.configured;
    renderer_.reset();
    renderer_ = std::make_unique<GlRenderer>(*window_, config, [this](const std::string& line) { log_.push_back(line); });
    EXPECT_EQ(renderer_->sixteenBitTexels(), c.configured > 0) << c.name;
    std::vector<unsigned char> px;
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kRamp; ++x)
        for (int ch = 0; ch < c.channels; ++ch) px.push_back(static_cast<unsigned char>(ch == 0 ? x : ch == 3 ? 255 : 0));
    stbi_write_png((dir_ / (std::string(c.name) + ".png")).c_str(), kRamp, kRows, c.channels, px.data(), kRamp * c.channels);
    RenderFrame world = scene();
    world.meshes.push_back({"cube", trs({0, 1, 0}, Quat(1, 0, 0, 0), {1, 1, 1}), {1, 1, 1, 1}, c.name});
    shoot(world);
    RenderFrame f;
    f.gui.push_back(bbtest::guiImage(c.name, {32, 100, kRamp, kRows}));  // a texel a pixel
    const Image img = shoot(f);
    int offLevel = 0;
    double worstBlock = 0;
    for (int x = 0; x < kRamp; ++x)
      for (int y = 0; y < kRows; ++y) {
        const int r = img.at(32 + x, 100 + y).r, level = (r * 31 + 127) / 255;
        offLevel += std::abs(r - (level << 3 | level >> 2)) > 1;
      }
    for (int bx = 0; bx < kRamp; bx += 4) {
      double sum = 0;
      for (int x = bx; x < bx + 4; ++x)
        for (int y = 0; y < 4; ++y) sum += img.at(32 + x, 100 + y).r;
      worstBlock = std::max(worstBlock, std::abs(sum / 16 - (bx + 1.5)));
    }
    if (c.sixteenBits) EXPECT_EQ(offLevel, 0) << c.name << ": texels of more than 5 bits of red";
    else EXPECT_GT(offLevel, kRamp * kRows / 2) << c.name;
    // Cut to 5 bits without the dither, a block strays 2.5 levels of 255 (a band's step).
    EXPECT_LE(worstBlock, 1.5) << c.name << ": a block strays from the ramp (a band)";
  }
  EXPECT_TRUE(log_.empty()) << log_.front();
}

// Unasked, only a GPU stores them so: a software GL unpacks every 16-bit texel in code.
TEST(SixteenBitTexels, OnlyAGpuGetsThemUnasked) {
  struct Case {
    int configured;
    const char* renderer;
    bool want;
  } cases[] = {
      {-1, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true},
      {-1, "Mali-G78", true},
      {-1, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {-1, "Google SwiftShader", false},
      {1, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {0, "Mali-G78", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseSixteenBitTexels(c.configured, c.renderer), c.want) << c.configured << " " << c.renderer;
}

TEST_F(RendererTest, SteadyFramesAllocateNothing) {
  if (!bbtest::countingAllocations) GTEST_SKIP() << "no allocation counting under AddressSanitizer";
  RenderFrame f = scene();
  f.meshes.push_back({"quad", trs({0, 1, -1.5f}, Quat(1, 0, 0, 0), {1, 1, 1}), {0, 0, 1, 0.5f}});
  for (int i = 0; i < 40; ++i) f.particles.push_back({{0.1f * i, 1, 0}, 0.2f, {1, 1, 1, 1}, i % 2 == 0});
  gui::DrawCmd button = box(gui::ControlState::Hover, {10, 10, 120, 40});
  button.kind = gui::DrawKind::Button;
  button.text = "Play the game";
  // A copy, because boxStyle() is shared with other tests and is constant.
  gui::Style wrapped = boxStyle();
  wrapped.wordWrap = true;
  button.style = &wrapped;
  f.gui.push_back(button);
  // The first draws may allocate while textures, glyphs and buffers are set up. Counting starts
  // after them, and draw() is called directly because shoot() builds strings and images of its
  // own.
  for (int i = 0; i < 3; ++i) renderer_->draw(f);
  const long before = bbtest::allocations.load();
  for (int i = 0; i < 5; ++i) renderer_->draw(f);
  EXPECT_EQ(bbtest::allocations.load() - before, 0);
}

TEST_F(RendererTest, ScreenshotFailsBeforeAnyFrameAndForAnUnwritablePath) {
  // Must come before any draw(): with no frame drawn yet there is nothing to save.
  EXPECT_FALSE(renderer_->screenshot((dir_ / "early.png").string()));
  renderer_->draw(scene());
  EXPECT_FALSE(renderer_->screenshot((dir_ / "no" / "such" / "dir.png").string()));
}

}  // namespace
