#include "platform/sdl/gl/texture_cache.h"
#include "platform/core/math.h"
#include "platform/core/resources.h"
#include "platform/sdl/decode_budget.h"
#include "platform/sdl/host.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace eng {
namespace {

constexpr std::size_t kDecoders = 4;
// The scene of a stand-in image, which the warm-up draws whenever it runs, in any scene.
constexpr std::uint32_t kStandIn = UINT32_MAX;

struct Level {
  std::vector<unsigned char> pixels;
  int width, height;
};

// The levels below level 0, each texel the mean of the 2x2 above it (an odd side
// repeats its last row or column).
std::vector<Level> smallerLevels(const unsigned char* pixels, int w, int h, std::size_t channels) {
  std::vector<Level> levels;
  const unsigned char* src = pixels;
  while (w > 1 || h > 1) {
    Level below{{}, std::max(1, w / 2), std::max(1, h / 2)};
    below.pixels.resize(static_cast<std::size_t>(below.width) * static_cast<std::size_t>(below.height) * channels);
    const auto at = [&](int x, int y, std::size_t c) {
      return static_cast<unsigned>(src[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(x)) * channels + c]);
    };
    unsigned char* out = below.pixels.data();
    for (int y = 0; y < below.height; ++y) {
      const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < below.width; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (std::size_t c = 0; c < channels; ++c)
          *out++ = static_cast<unsigned char>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
      }
    }
    levels.push_back(std::move(below));
    src = levels.back().pixels.data();
    w = levels.back().width;
    h = levels.back().height;
  }
  return levels;
}

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int nextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// The image stretched to `w` x `h` (no smaller than it), each texel the bilinear blend of
// the four source texels around its centre, edges clamped.
std::vector<unsigned char> stretched(const unsigned char* src, int sw, int sh, int w, int h, std::size_t channels) {
  struct Tap {
    int lo, hi;
    float t;
  };
  const auto taps = [](int from, int to) {
    std::vector<Tap> v(static_cast<std::size_t>(to));
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
      const float at = std::max(0.f, (static_cast<float>(i) + 0.5f) * scale - 0.5f);
      const int lo = std::min(eng::toInt<int>(at), from - 1);
      v[static_cast<std::size_t>(i)] = {lo, std::min(lo + 1, from - 1), at - static_cast<float>(lo)};
    }
    return v;
  };
  const std::vector<Tap> xs = taps(sw, w), ys = taps(sh, h);
  std::vector<unsigned char> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * channels);
  const auto at = [&](int x, int y, std::size_t c) {
    return static_cast<float>(src[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(x)) * channels + c]);
  };
  unsigned char* o = out.data();
  for (const Tap& y : ys)
    for (const Tap& x : xs)
      for (std::size_t c = 0; c < channels; ++c) {
        const float top = at(x.lo, y.lo, c) + (at(x.hi, y.lo, c) - at(x.lo, y.lo, c)) * x.t;
        const float bottom = at(x.lo, y.hi, c) + (at(x.hi, y.hi, c) - at(x.lo, y.hi, c)) * x.t;
        *o++ = static_cast<unsigned char>(top + (bottom - top) * y.t + 0.5f);
      }
  return out;
}

// How texels are stored: an image without an alpha channel (a photograph, a painted
// backdrop) in 16 bits, half the memory of 32.
enum class Texels { Red, Rgba, Rgb565 };

void image(int level, const unsigned char* pixels, int width, int height, Texels texels) {
  struct Format {
    GLint internal;
    GLenum format, type;
  };
  static constexpr Format kFormats[] = {{GL_R8, GL_RED, GL_UNSIGNED_BYTE},
                                        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
                                        {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}};
  const Format& f = kFormats[static_cast<int>(texels)];
  gl.TexImage2D(GL_TEXTURE_2D, level, f.internal, width, height, 0, f.format, f.type, pixels);
}

// RGB (or RGBA, alpha dropped) texels as 5-6-5, each channel with a 4x4 ordered dither before it is cut to its
// bits: a smooth gradient then shows no bands, only a grain finer than a texel step.
std::vector<unsigned char> packed565(const unsigned char* rgb, int w, int h, std::size_t channels) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  std::vector<unsigned char> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 2);
  // floor(v / 255 * top + t) for t in (0, 1) from the pattern, in whole numbers.
  const auto cut = [](unsigned v, unsigned top, int t) {
    return std::min(top, (v * top * 32 + static_cast<unsigned>(2 * t + 1) * 255) / (255 * 32));
  };
  unsigned char* o = out.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, rgb += channels, o += 2) {
      const int t = kBayer[y & 3][x & 3];
      const unsigned v = cut(rgb[0], 31, t) << 11 | cut(rgb[1], 63, t) << 5 | cut(rgb[2], 31, t);
      o[0] = static_cast<unsigned char>(v & 0xff);  // GL reads a 16-bit texel in the host's order
      o[1] = static_cast<unsigned char>(v >> 8);
    }
  return out;
}

// Into the bound texture, from level 1; the texture then samples no further down.
void uploadSmaller(const std::vector<Level>& levels, Texels texels) {
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
  for (std::size_t i = 0; i < levels.size(); ++i)
    image(static_cast<int>(i + 1), levels[i].pixels.data(), levels[i].width, levels[i].height, texels);
}

GLuint upload(const unsigned char* pixels, int width, int height, Texels texels, const std::vector<Level>& smaller) {
  GLuint id = 0;
  gl.GenTextures(1, &id);
  gl.BindTexture(GL_TEXTURE_2D, id);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The levels it will have, before the first: a GL may otherwise make room for a whole
  // chain under an image that never gets one (a third more for every GUI image).
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(smaller.size()));
  image(0, pixels, width, height, texels);
  uploadSmaller(smaller, texels);
  return id;
}

}  // namespace

bool imageWithoutAlpha(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  return stbi_info(path.c_str(), &w, &h, &channels) && (channels == 1 || channels == 3);
}

// A file read and made ready for upload, on any thread.
struct GlTextureCache::Decoded {
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
  int width = 0, height = 0;  // the file's
  std::size_t channels = 4;   // of `pixels`: 3 for a file without alpha, read as RGB
  bool translucent = false;
  Texels texels = Texels::Rgba;
  // Level 0 as stored where it is not `pixels` as read: for the world, the image at
  // power-of-two sides where it has others (a software GL compiles its shader code for
  // each kind of texture it samples, and a side that is not a power of two is another
  // kind, so one compile serves every world texture); packed into 16 bits.
  std::vector<unsigned char> storedPixels;
  int levelWidth = 0, levelHeight = 0;  // of level 0 as stored
  std::vector<Level> smaller;
  std::string error;

  const unsigned char* level0() const { return storedPixels.empty() ? pixels.get() : storedPixels.data(); }
  bool ok() const { return pixels || !storedPixels.empty(); }

  Decoded() = default;
  // sixteenBits: a world image from a file without alpha is read as RGB, a quarter less to
  // hold while it is made ready, and stored in 16 bits.
  Decoded(const std::string& path, bool mipmaps, bool sixteenBits) {
    error = imageOverBudget(path);
    if (!error.empty()) return;
    channels = mipmaps && sixteenBits && imageWithoutAlpha(path) ? 3 : 4;
    int inFile = 0;
    pixels.reset(stbi_load(path.c_str(), &width, &height, &inFile, static_cast<int>(channels)));
    if (!pixels) {
      error = stbi_failure_reason();  // kept per thread
      return;
    }
    // Files list the top row first; GL's texture origin is the bottom-left.
    const std::size_t row = static_cast<std::size_t>(width) * channels;
    unsigned char* p = pixels.get();
    for (int y = 0; y < height / 2; ++y)
      std::swap_ranges(p + row * static_cast<std::size_t>(y), p + row * static_cast<std::size_t>(y + 1),
                       p + row * static_cast<std::size_t>(height - 1 - y));
    ready(mipmaps);
  }
  // A plain white image of that size, with or without alpha, made ready as a file of it
  // would be.
  Decoded(int w, int h, bool mipmaps, bool opaque) : width(w), height(h), channels(mipmaps && opaque ? 3 : 4) {
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * channels;
    pixels.reset(static_cast<unsigned char*>(std::malloc(bytes)));  // stbi_image_free frees it
    std::memset(pixels.get(), 255, bytes);
    ready(mipmaps);
  }
  // Level 0 is in place, rows bottom-up.
  void ready(bool mipmaps) {
    const unsigned char* p = pixels.get();
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels;
    for (std::size_t i = 3; channels == 4 && i < bytes && !translucent; i += 4) translucent = p[i] < 250;
    levelWidth = width;
    levelHeight = height;
    if (mipmaps && (!powerOfTwo(width) || !powerOfTwo(height))) {
      levelWidth = nextPowerOfTwo(width);
      levelHeight = nextPowerOfTwo(height);
      storedPixels = stretched(p, width, height, levelWidth, levelHeight, channels);
    }
    if (mipmaps) smaller = smallerLevels(level0(), levelWidth, levelHeight, channels);
    if (channels == 4) return;
    texels = Texels::Rgb565;
    storedPixels = packed565(level0(), levelWidth, levelHeight, channels);
    pixels.reset();
    for (Level& l : smaller) l.pixels = packed565(l.pixels.data(), l.width, l.height, channels);
  }
};

struct GlTextureCache::Pending {
  std::string name;
  std::future<Decoded> decoded;
};

// The images a match may show, read ahead one at a time by a few threads.
struct GlTextureCache::Background {
  enum State : int { Waiting, Reading, Read, Taken };
  std::string dir;
  bool sixteenBits;
  std::vector<std::string> names;
  std::vector<Decoded> decoded;
  std::unique_ptr<std::atomic<int>[]> state;
  std::size_t left = 0;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable done;
  std::vector<std::thread> threads;

  Background(std::string d, bool sixteen, std::vector<std::string> n)
      : dir(std::move(d)), sixteenBits(sixteen), names(std::move(n)), decoded(names.size()),
        state(std::make_unique<std::atomic<int>[]>(names.size())), left(names.size()) {}
  ~Background() {
    stop = true;
    for (std::thread& t : threads) t.join();
  }
  // Slot i for the calling thread; false if another thread has it.
  bool claim(std::size_t i) {
    int waiting = Waiting;
    return state[i].compare_exchange_strong(waiting, Reading);
  }
  void read(std::size_t i) {
    decoded[i] = Decoded(imageFile(dir, names[i]), true, sixteenBits);
    const std::lock_guard lock(mutex);
    state[i] = Read;
    done.notify_all();
  }
  bool readNext() {
    for (std::size_t i; !stop && (i = next++) < names.size();)
      if (claim(i)) {
        read(i);
        return true;
      }
    return false;
  }
  void waitFor(std::size_t i) {
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return state[i] != Reading; });
  }
};

namespace {

// Up to `count` threads running `work`, as many as the process can have: one at its limit
// of threads or address space gets fewer or none, and the caller reads on its own thread.
template <class Work>
void startSome(std::vector<std::thread>& threads, std::size_t count, const Work& work) {
  try {
    for (std::size_t i = 0; i < count; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
  }
}

}  // namespace

void GlTextureCache::adopt(const std::string& name, int width, int height, bool mipmaps, bool opaque) {
  if (has(name, mipmaps)) return;
  Decoded d(width, height, mipmaps, opaque && sixteenBits_);
  store(name, d, mipmaps).scene = kStandIn;
}

void GlTextureCache::preloadAll(std::vector<std::string> names) {
  if (background_) return;
  std::erase_if(names, [this](const std::string& n) { return has(n, true); });
  if (names.empty()) return;
  background_ = std::make_unique<Background>(dir_, sixteenBits_, std::move(names));
  // Few threads, so the menu's own drawing keeps its cores.
  const std::size_t threads = host::hasThreads() ? std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, kDecoders) : 0;
  startSome(background_->threads, threads, [b = background_.get()] { while (b->readNext()) {} });
}

void GlTextureCache::uploadPreloaded(std::size_t count) {
  if (!background_) return;
  Background& b = *background_;
  if (b.threads.empty()) b.readNext();
  for (std::size_t i = 0; i < b.names.size() && count > 0; ++i)
    if (b.state[i] == Background::Read) {
      takePreloaded(b.names[i]);
      --count;
    }
  if (b.left == 0) background_.reset();
}

std::size_t GlTextureCache::preloading() const { return background_ ? background_->left : 0; }

bool GlTextureCache::takePreloaded(const std::string& name) {
  if (!background_) return false;
  Background& b = *background_;
  const auto it = std::find(b.names.begin(), b.names.end(), name);
  if (it == b.names.end()) return false;
  const auto i = static_cast<std::size_t>(it - b.names.begin());
  if (b.state[i] == Background::Taken) return false;
  if (b.claim(i)) {
    ++readOnDemand_;
    b.read(i);
  }
  b.waitFor(i);
  b.state[i] = Background::Taken;
  --b.left;
  Decoded d = std::move(b.decoded[i]);
  if (!d.ok()) return false;
  if (!has(name, true)) store(name, d, true);
  return true;
}

GlTextureCache::Pending* GlTextureCache::pendingFor(const std::string& name) {
  for (auto& p : pending_)
    if (p->name == name) return p.get();
  return nullptr;
}

void GlTextureCache::prefetch(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    if (has(n, false) || pendingFor(n)) continue;
    const std::string path = imageFile(dir_, n);
    if (!host::hasThreads()) {
      // A browser page has no threads: read it now instead.
      Decoded d(path, false, false);
      store(n, d, false);
      continue;
    }
    std::future<Decoded> reading;
    try {
      reading = std::async(std::launch::async, [path] { return Decoded(path, false, false); });
    } catch (const std::system_error&) {
      // No thread to be had now (the process at a limit): read it now, as a page does.
      Decoded d(path, false, false);
      store(n, d, false);
      continue;
    }
    pending_.push_back(std::make_unique<Pending>(Pending{n, std::move(reading)}));
  }
}

void GlTextureCache::collect() {
  for (auto& p : pending_)
    if (p->decoded.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      Decoded d = p->decoded.get();
      store(p->name, d, false);
      p.reset();
    }
  std::erase(pending_, nullptr);
}

void GlTextureCache::beginScene() {
  ++scene_;
  coming_ = false;
}

std::size_t GlTextureCache::letGoOfOthers() {
  std::vector<std::string> others;
  for (const auto& [name, t] : textures_)
    if (t.scene < scene_) others.push_back(name);
  for (const std::string& n : others) release(n);
  return others.size();
}

void GlTextureCache::release(const std::string& name) {
  std::erase_if(pending_, [&](const std::unique_ptr<Pending>& p) { return p->name == name; });  // waits for its read
  const auto it = textures_.find(name);
  if (it == textures_.end()) return;
  if (it->second.id != missing_.id) gl.DeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

GLuint uploadTexture(const unsigned char* pixels, int width, int height, bool singleChannel, bool mipmaps) {
  return upload(pixels, width, height, singleChannel ? Texels::Red : Texels::Rgba,
                mipmaps ? smallerLevels(pixels, width, height, singleChannel ? 1 : 4) : std::vector<Level>{});
}

GlTextureCache::GlTextureCache(std::string dir, LogSink log, bool sixteenBits, Early early)
    : dir_(std::move(dir)), log_(std::move(log)), sixteenBits_(sixteenBits), reading_(std::move(early)) {
  // Both with a smaller level, as world textures have, so that plain draws share their
  // compiled code on a software GL.
  const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                   255, 255, 255, 255, 255, 255, 255, 255};
  white_ = {uploadTexture(white, 2, 2, false, true), 2, 2, false, true};
  const unsigned char magenta[16] = {255, 0, 255, 255, 255, 0, 255, 255,
                                     255, 0, 255, 255, 255, 0, 255, 255};
  missing_ = {uploadTexture(magenta, 2, 2, false, true), 2, 2, false, true};
}

GlTextureCache::~GlTextureCache() {
  reading_.reset();
  background_.reset();
  pending_.clear();  // waits for the reading threads
  for (auto& [name, t] : textures_)
    if (t.id != missing_.id) gl.DeleteTextures(1, &t.id);
  gl.DeleteTextures(1, &white_.id);
  gl.DeleteTextures(1, &missing_.id);
}

bool GlTextureCache::has(const std::string& name, bool mipmaps) const {
  const auto it = textures_.find(name);
  return it != textures_.end() && (it->second.mipmapped || !mipmaps);
}

const GlTexture& GlTextureCache::get(const std::string& name, bool mipmaps) {
  if (const auto it = textures_.find(name); it != textures_.end() && (it->second.mipmapped || !mipmaps)) {
    it->second.scene = std::max(it->second.scene, scene_);
    return it->second;
  }
  if (reading_) {
    finishReading();
    return get(name, mipmaps);
  }
  if (Pending* p = pendingFor(name); p && !mipmaps) {
    Decoded d = p->decoded.get();  // already read, or nearly
    std::erase_if(pending_, [p](const std::unique_ptr<Pending>& q) { return q.get() == p; });
    return store(name, d, false);
  }
  if (takePreloaded(name)) return textures_.at(name);
  ++readOnDemand_;
  Decoded d(imageFile(dir_, name), mipmaps, sixteenBits_);
  return store(name, d, mipmaps);
}

// Images read side by side on a few threads; the thread that finishes them helps.
// Images read side by side on a few threads; the thread that finishes them helps, and
// stores each one as soon as it is read, so that only those being read are held twice.
struct GlTextureCache::Reading {
  struct Image {
    std::string name;
    bool mipmaps;
    Decoded decoded;
    bool read = false;  // under the mutex
  };
  std::string dir;
  bool sixteenBits = true;
  std::vector<Image> images;
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable done;

  // Reads the next image no thread has begun; false when there is none.
  bool readNext() {
    const std::size_t i = next++;
    if (i >= images.size()) return false;
    Decoded d(imageFile(dir, images[i].name), images[i].mipmaps, sixteenBits);
    const std::lock_guard lock(mutex);
    images[i].decoded = std::move(d);
    images[i].read = true;
    done.notify_all();
    return true;
  }
  void work() {
    while (readNext()) {}
  }
  void start(std::size_t count);
  void wait(std::size_t i) {
    while (next <= i && readNext()) {}
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return images[i].read; });
  }
  Decoded take(std::size_t i) {
    wait(i);
    const std::lock_guard lock(mutex);
    return std::move(images[i].decoded);
  }
  ~Reading() {
    next = images.size();
    for (std::thread& t : threads) t.join();
  }
};

void GlTextureCache::Reading::start(std::size_t count) {
  startSome(threads, count, [this] { work(); });
}

void GlTextureCache::read(const std::vector<const std::string*>& world, const std::vector<const std::string*>& gui,
                          std::size_t threads) {
  finishReading();
  auto r = std::make_shared<Reading>();
  r->dir = dir_;
  r->sixteenBits = sixteenBits_;
  const auto add = [&](const std::vector<const std::string*>& names, bool mipmaps) {
    for (const std::string* n : names)
      if (!has(*n, mipmaps) && std::none_of(r->images.begin(), r->images.end(), [&](const Reading::Image& i) {
            return i.name == *n && i.mipmaps == mipmaps;
          }))
        r->images.push_back({*n, mipmaps, {}});
  };
  add(gui, false);
  add(world, true);
  if (r->images.empty()) return;
  // A few threads: the largest file sets the pace, and each thread leaves a malloc arena.
  if (host::hasThreads()) threads = std::min({threads, r->images.size(), kDecoders});
  else threads = 0;
  r->start(threads);
  reading_ = std::move(r);
}

GlTextureCache::Early GlTextureCache::readEarly(const std::string& dir, const std::vector<std::string>& gui,
                                                const std::vector<std::string>& world) {
  auto r = std::make_shared<Reading>();
  r->dir = dir;
  // Before there is a GL to ask, in 32 bits, which every GL samples without a kind of its own.
  r->sixteenBits = false;
  const auto add = [&](const std::vector<std::string>& names, bool mipmaps) {
    std::error_code ec;
    for (const std::string& n : names)
      if (std::filesystem::exists(imageFile(dir, n), ec)) r->images.push_back({n, mipmaps, {}});
  };
  add(gui, false);
  add(world, true);
  if (r->images.empty()) return nullptr;
  r->start(host::hasThreads() ? std::min(r->images.size(), kDecoders) : 0);
  return r;
}

void GlTextureCache::waitFor(const Early& early) {
  for (std::size_t i = 0; early && i < early->images.size(); ++i) early->wait(i);
}

void GlTextureCache::startReading(const std::vector<const std::string*>& world,
                                  const std::vector<const std::string*>& gui) {
  read(world, gui, kDecoders);
}

void GlTextureCache::finishReading() {
  if (!reading_) return;
  const std::shared_ptr<Reading> r = std::move(reading_);
  // In order, helping with those not begun: the GUI's first, so that an image both want
  // gets the world's levels added.
  for (std::size_t i = 0; i < r->images.size(); ++i) {
    Decoded d = r->take(i);
    const Reading::Image& image = r->images[i];
    if (!has(image.name, image.mipmaps)) store(image.name, d, image.mipmaps);
  }
}

void GlTextureCache::preload(const std::vector<const std::string*>& names, bool mipmaps) {
  const auto wanted = [&] {
    todo_.clear();
    for (const std::string* n : names)
      if (!has(*n, mipmaps) && !(pendingFor(*n) && !mipmaps) && !takePreloaded(*n) &&
          std::none_of(todo_.begin(), todo_.end(), [n](const std::string* t) { return *t == *n; }))
        todo_.push_back(n);
  };
  wanted();
  if (!todo_.empty() && reading_) {
    finishReading();
    wanted();
  }
  if (todo_.size() < 2) return;  // get() loads a single one as well
  readOnDemand_ += todo_.size();
  // This thread reads too.
  const std::size_t helpers = std::min<std::size_t>({todo_.size(), kDecoders, std::max(1u, std::thread::hardware_concurrency())}) - 1;
  if (mipmaps) read(todo_, {}, helpers);
  else read({}, todo_, helpers);
  finishReading();
}

GlTexture& GlTextureCache::store(const std::string& name, Decoded& d, bool mipmaps) {
  // Read from sceneComing() on: for the scene to come.
  const std::uint32_t scene = scene_ + (coming_ ? 1 : 0);
  if (const auto it = textures_.find(name); it != textures_.end()) {
    // Loaded for the GUI, now wanted in the world too; tried once even if the file has gone.
    GlTexture& t = it->second;
    t.mipmapped = true;
    t.scene = std::max(t.scene, scene);
    if (d.ok() && t.id != missing_.id) {
      // Level 0 again: the world's may be stretched, or in 16 bits.
      gl.BindTexture(GL_TEXTURE_2D, t.id);
      gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      image(0, d.level0(), d.levelWidth, d.levelHeight, d.texels);
      uploadSmaller(d.smaller, d.texels);
    }
    return t;
  }
  if (!d.ok()) {
    if (log_) log_("renderer: cannot read texture " + imageFile(dir_, name) + " (" + d.error + ")");
    GlTexture& t = textures_.emplace(name, missing_).first->second;
    t.scene = scene;
    return t;
  }
  const GlTexture t{upload(d.level0(), d.levelWidth, d.levelHeight, d.texels, d.smaller), d.width, d.height,
                    d.translucent, mipmaps, scene};
  return textures_.emplace(name, t).first->second;
}

}  // namespace eng
