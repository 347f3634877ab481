// The first frame's images are read on other threads while the shaders warm up: the
// picture must be the one a renderer makes reading them one at a time, and a file that
// cannot be read must still be reported, once, and shown as the stand-in.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sdl/gl/first_images.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"

namespace {

using namespace eng;
constexpr int kW = 320, kH = 200;

// Images of a few sizes and colours, square and not, opaque and see-through.
struct Made {
  const char* name;
  int w, h;
  unsigned char r, g, b, a;
};
constexpr Made kImages[] = {
    {"court", 64, 64, 200, 120, 40, 255}, {"wall", 48, 20, 30, 90, 200, 255},
    {"glass", 40, 24, 220, 220, 240, 120}, {"panel", 90, 30, 20, 160, 60, 255},
    {"icon", 16, 16, 240, 200, 20, 255},
};

// A court of textured meshes under a GUI of images; `broken` adds a file that is no PNG
// to both.
RenderFrame frame(bool broken) {
  RenderFrame f;
  f.hasCamera = true;
  f.camera.position = {0, 1, -3};
  f.meshes.push_back({"plane", trs({0, 0, 5}, Quat(1, 0, 0, 0), {30, 1, 30}), {1, 1, 1, 1}, "court"});
  f.meshes.push_back({"cube", trs({-1, 1, 2}, Quat(1, 0, 0, 0), {1, 1, 1}), {1, 1, 1, 1}, "wall"});
  f.meshes.push_back({"quad", trs({0.5f, 1, 0}, Quat(1, 0, 0, 0), {1, 1, 1}), {1, 1, 1, 1}, "glass"});
  f.meshes.push_back({"sphere", trs({1.5f, 1, 1}, Quat(1, 0, 0, 0), {1, 1, 1}), {1, 1, 1, 1}, "icon"});
  f.gui.push_back(bbtest::guiImage("panel", {10, 10, 90, 30}));
  f.gui.push_back(bbtest::guiImage("icon", {110, 10, 16, 16}));
  f.gui.push_back(bbtest::guiImage("wall", {140, 10, 48, 20}));
  if (broken) {
    f.meshes.push_back({"cube", trs({1, 0.5f, 0}, Quat(1, 0, 0, 0), {0.5f, 0.5f, 0.5f}), {1, 1, 1, 1}, "broken"});
    f.gui.push_back(bbtest::guiImage("broken", {250, 150, 40, 40}));
  }
  return f;
}

class FirstFrameImages : public ::testing::Test {
 protected:
  void SetUp() override {
    bbtest::headlessEnvironment();
    dir_ = bbtest::scratchDir("first_frame");
    for (const Made& m : kImages) write(m);
    std::ofstream(dir_ / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not an image at all";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Its colour fading across and down, so that a flipped, shifted or swapped image shows.
  void write(const Made& m) const {
    std::vector<unsigned char> px(static_cast<std::size_t>(m.w * m.h * 4));
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        unsigned char* p = &px[static_cast<std::size_t>((y * m.w + x) * 4)];
        p[0] = static_cast<unsigned char>(m.r * (x + 1) / m.w);
        p[1] = static_cast<unsigned char>(m.g * (y + 1) / m.h);
        p[2] = m.b;
        p[3] = m.a;
      }
    stbi_write_png((dir_ / (std::string(m.name) + ".png")).c_str(), m.w, m.h, 4, px.data(), m.w * 4);
  }

  // The picture of `f` from a new renderer; `oneByOne` first shows each image alone, a
  // frame each, so that every file is read by itself before `f` is drawn.
  // `ahead`: images read before the window was made; `keep`: where the renderer keeps the
  // list of the first frame's images, on the still frame after it.
  std::vector<unsigned char> picture(const RenderFrame& f, bool oneByOne, std::vector<std::string>& log,
                                     GlTextureCache::Early ahead = nullptr, const std::string& keep = "") {
    SdlWindow window(WindowConfig{"test", kW, kH, false, false, true});
    GlRendererConfig c;
    c.textureDir = dir_.string();
    c.imagesAhead = std::move(ahead);
    c.firstImagesFile = keep;
    GlRenderer r(window, c, [&log](const std::string& line) { log.push_back(line); });
    if (oneByOne) {
      for (const MeshDraw& d : f.meshes) {
        RenderFrame one;
        one.hasCamera = true;
        one.meshes.push_back(d);
        r.draw(one);
      }
      for (const gui::DrawCmd& cmd : f.gui) {
        RenderFrame one;
        one.gui.push_back(cmd);
        r.draw(one);
      }
    }
    r.draw(f);
    if (!oneByOne) {
      EXPECT_EQ(r.texturesReadOnDemand(), 0u) << "all read while the shaders warmed";
    }
    r.draw(f);  // a second frame reads nothing again, and logs nothing again
    const std::string path = (dir_ / (oneByOne ? "serial.png" : "first.png")).string();
    EXPECT_TRUE(r.screenshot(path));
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(path.c_str(), &w, &h, &n, 3);
    std::vector<unsigned char> rgb;
    if (p) rgb.assign(p, p + static_cast<std::size_t>(w * h * 3));
    stbi_image_free(p);
    r.prefetch({});  // a still frame
    return rgb;
  }

  std::filesystem::path dir_;
};

TEST_F(FirstFrameImages, ReadAheadTheFirstFrameIsTheOneReadOneByOne) {
  for (const bool broken : {false, true}) {
    std::vector<std::string> aheadLog, serialLog;
    const RenderFrame f = frame(broken);
    const std::vector<unsigned char> ahead = picture(f, false, aheadLog);
    const std::vector<unsigned char> serial = picture(f, true, serialLog);
    ASSERT_EQ(ahead.size(), static_cast<std::size_t>(kW * kH * 3));
    EXPECT_TRUE(ahead == serial) << (broken ? "with a broken file" : "all readable");
    // The broken file: one clear line naming it, whichever way it was read; and it shows
    // as the magenta stand-in in the GUI.
    for (const std::vector<std::string>* log : {&aheadLog, &serialLog}) {
      ASSERT_EQ(log->size(), broken ? 1u : 0u);
      if (broken) {
        EXPECT_NE(log->front().find("cannot read texture"), std::string::npos) << log->front();
        EXPECT_NE(log->front().find("broken.png"), std::string::npos) << log->front();
      }
    }
    if (broken) {
      const unsigned char* p = &ahead[(static_cast<std::size_t>(170) * kW + 270) * 3];
      EXPECT_GT(p[0], 240);
      EXPECT_LT(p[1], 15);
      EXPECT_GT(p[2], 240);
    }
  }
}

}  // namespace

namespace {

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// Read before the window was made, as the last start's first frame listed them: the same
// picture, no image read by the frame itself, the broken file reported once all the same,
// and a name without a file (art since removed) costs nothing.
TEST_F(FirstFrameImages, ReadBeforeTheWindowAsTheLastStartListedThemTheFirstFrameIsTheSame) {
  const std::string list = (dir_ / "first-images.txt").string();
  for (const bool broken : {false, true}) {
    const RenderFrame f = frame(broken);
    std::filesystem::remove(list);
    std::vector<std::string> keptLog, earlyLog, serialLog;
    picture(f, false, keptLog, nullptr, list);
    const FirstImages kept = readFirstImages(list);
    std::vector<std::string> gui = {"panel", "icon", "wall"}, world = {"court", "wall", "glass", "icon"};
    if (broken) {
      gui.push_back("broken");
      world.push_back("broken");
    }
    EXPECT_EQ(sorted(kept.gui), sorted(gui)) << broken;
    EXPECT_EQ(sorted(kept.world), sorted(world)) << broken;

    const std::vector<unsigned char> serial = picture(f, true, serialLog);
    FirstImages stale = kept;
    stale.gui.push_back("gone");
    GlTextureCache::Early ahead = GlTextureCache::readEarly(dir_.string(), stale.gui, stale.world);
    GlTextureCache::waitFor(ahead);
    // Read already: the files may go, and the frame still shows them.
    const auto away = dir_ / "away";
    std::filesystem::create_directories(away);
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().extension() == ".png") std::filesystem::rename(e.path(), away / e.path().filename());
    const std::vector<unsigned char> early = picture(f, false, earlyLog, std::move(ahead));
    for (const auto& e : std::filesystem::directory_iterator(away))
      std::filesystem::rename(e.path(), dir_ / e.path().filename());
    ASSERT_EQ(early.size(), static_cast<std::size_t>(kW * kH * 3));
    EXPECT_TRUE(early == serial) << broken;
    EXPECT_EQ(earlyLog, serialLog) << broken;
    EXPECT_EQ(earlyLog.size(), broken ? 1u : 0u);
  }
}

// Only plain resource names are taken from a kept list; anything else in it is passed over.
TEST(FirstImagesList, OnlyPlainNamesOfTheTwoKindsAreTaken) {
  const auto dir = bbtest::scratchDir("first_images_list");
  const std::string path = (dir / "list.txt").string();
  struct Case {
    const char* text;
    std::vector<std::string> gui, world;
  };
  const Case cases[] = {
      {"gui bg\nworld courtFloor\ngui btn_Play-2\n", {"bg", "btn_Play-2"}, {"courtFloor"}},
      {"gui ../../secret\ngui /abs\nworld a.b\nsound music\ngui ok\n", {"ok"}, {}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    std::ofstream(path) << c.text;
    const FirstImages read = readFirstImages(path);
    EXPECT_EQ(read.gui, c.gui) << c.text;
    EXPECT_EQ(read.world, c.world) << c.text;
  }
  EXPECT_TRUE(readFirstImages((dir / "none.txt").string()).empty());
  const FirstImages round{{"bg", "btnPlay"}, {"courtFloor"}};
  EXPECT_EQ(keepFirstImages(path, round), "");
  EXPECT_EQ(readFirstImages(path), round);
  EXPECT_NE(keepFirstImages((dir / "no-such-folder" / "list.txt").string(), round), "");
  std::filesystem::remove_all(dir);
}

// The process's address space held to what it maps now and half a thread's stack, so
// that no thread can be started; put back as it was at the end.
class NoRoomForThreads {
 public:
  NoRoomForThreads() {
    if (getrlimit(RLIMIT_AS, &old_) != 0) return;
    std::size_t pages = 0, stack = 0;
    std::ifstream("/proc/self/statm") >> pages;
    pthread_attr_t a;
    if (pages == 0 || pthread_getattr_default_np(&a) != 0) return;
    pthread_attr_getstacksize(&a, &stack);
    pthread_attr_destroy(&a);
    const rlimit cap{pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + stack / 2, old_.rlim_max};
    set_ = stack > 0 && setrlimit(RLIMIT_AS, &cap) == 0;
  }
  ~NoRoomForThreads() {
    if (set_) setrlimit(RLIMIT_AS, &old_);
  }
  // Whether a thread really cannot be had now (a thread's stack freed earlier in this
  // process is kept for the next one, which then needs no room).
  bool holds() const {
    if (!set_) return false;
    try {
      std::thread([] {}).join();
      return false;
    } catch (const std::system_error&) {
      return true;
    }
  }

 private:
  rlimit old_{};
  bool set_ = false;
};

// A process that cannot start a thread (at its limit of threads or of address space) still
// reads the first frame's images, on its own thread, into the same picture.
TEST_F(FirstFrameImages, WithNoThreadToBeHadTheImagesAreReadOnThisThread) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory needs the address space this test takes away";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  GTEST_SKIP() << "a sanitizer's shadow memory needs the address space this test takes away";
#endif
#endif
  const RenderFrame f = frame(false);
  GlTextureCache::Early ahead;
  {
    // First in the process, before any thread's stack is there to be reused.
    NoRoomForThreads cap;
    if (!cap.holds()) GTEST_SKIP() << "threads can still be started here (run it in a process of its own)";
    EXPECT_NO_THROW(ahead = GlTextureCache::readEarly(dir_.string(), {"panel", "icon", "wall"},
                                                      {"court", "wall", "glass", "icon"}));
  }
  ASSERT_NE(ahead, nullptr);
  std::vector<std::string> earlyLog, serialLog;
  const std::vector<unsigned char> early = picture(f, false, earlyLog, std::move(ahead));
  const std::vector<unsigned char> serial = picture(f, true, serialLog);
  EXPECT_TRUE(early == serial) << "the images read on this thread drew another picture";
  EXPECT_EQ(earlyLog, serialLog);
}

}  // namespace
