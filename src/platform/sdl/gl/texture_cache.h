#pragma once
// Textures by resource name, read from <dir>/NAME.png on first use and kept. A missing
// file gives a magenta stand-in and one log line, so the fault shows on screen. Where the
// cache is asked to (on a GPU), a world image (one with smaller levels) whose file has no
// alpha channel is stored in 16 bits a texel (5-6-5, dithered), the others in 32: the
// GUI's stay so, as a software GL compiles its code for each kind of texture it samples,
// and the few GUI images without alpha would have added four such kinds to the warm-up
// for 4.6 MB.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/gl/api.h"
#include "platform/sdl/log_sink.h"

namespace eng {

struct GlTexture {
  GLuint id = 0;
  int width = 0, height = 0;
  bool translucent = false;  // some pixel is not fully opaque: draw it blended
  bool mipmapped = false;
  std::uint32_t scene = 0;  // the last scene that drew it, or one it was read ahead for
};

// Uploads tightly packed rows (bottom row first); with `mipmaps` also the smaller
// levels, which it builds on the CPU: a software GL builds them by drawing, and pays a
// shader compile for each pixel format the first time.
GLuint uploadTexture(const unsigned char* pixels, int width, int height, bool singleChannel,
                     bool mipmaps);

// Whether an image file has no alpha channel (grey or colour alone), as its header tells:
// such an image can be stored in 16 bits in the world.
bool imageWithoutAlpha(const std::string& path);

class GlTextureCache {
 public:
  struct Reading;
  // A batch of images read before there is a cache (before the window has its GL context),
  // on threads of their own: the GUI's without smaller levels, the world's with (in 32
  // bits, whatever the cache then stores others in). Names
  // without a file are left out. A cache made with it takes it as its first batch, which
  // startReading(), get() and preload() wait for and store.
  using Early = std::shared_ptr<Reading>;
  static Early readEarly(const std::string& dir, const std::vector<std::string>& gui,
                         const std::vector<std::string>& world);
  // Waits until all of the batch is read, helping: for a caller that must know.
  static void waitFor(const Early& early);

  // sixteenBits: world images without alpha in 5-6-5 (see above).
  GlTextureCache(std::string dir, LogSink log, bool sixteenBits = true, Early early = nullptr);
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GUI draws its images near their own size and asks for no mipmaps; the world
  // asks for them, and gets them added to an image the GUI loaded first. The world's
  // copy is stored stretched to power-of-two sides (see Decoded); width and height stay
  // the file's, which is what the GUI lays out.
  const GlTexture& get(const std::string& name, bool mipmaps);
  bool has(const std::string& name, bool mipmaps) const;
  // Loads those of `names` that get() would load, decoding the files side by side: a
  // frame that shows many new images waits for the largest rather than for all in turn.
  void preload(const std::vector<const std::string*>& names, bool mipmaps);
  // Starts reading the images of a frame about to be drawn on a few threads of their
  // own, and returns: the first frame's, while the driver compiles the shaders on this
  // one. The world's with their smaller levels, the GUI's without. get() and preload()
  // take them, waiting for the rest of the batch if need be; a file that cannot be read
  // is reported then.
  void startReading(const std::vector<const std::string*>& world, const std::vector<const std::string*>& gui);
  // Starts reading GUI images on threads of their own, for pictures that are about to be
  // shown (an ad that has loaded): the frame that first shows one then only uploads it.
  void prefetch(const std::vector<std::string>& names);
  // Stores the prefetched images that have been read by now.
  void collect();
  // Lets go of an image, stored or being read: a picture shown for a while (an ad) that
  // would otherwise hold its texels until the game ends. get() reads it again.
  void release(const std::string& name);
  // Scenes: images read ahead from sceneComing() on are the coming scene's; from
  // beginScene() (its first frame) on, those get() hands out are too. letGoOfOthers()
  // then drops every image that is neither (the menu's backdrop under a match, the
  // court's images under the menu) but the warm-up's stand-ins; it returns how many.
  void sceneComing() { coming_ = true; }
  void beginScene();
  std::size_t letGoOfOthers();
  // Reads all of `names` on a few threads of their own, one at a time, for every image a
  // match may show: uploadPreloaded() then stores a few per frame, and get() takes one it wants
  // before its turn (waiting for it if it is being read). Read with the smaller levels,
  // so the world and the GUI both take them as they are. A file that cannot be read is
  // left to get(), which reports it when something shows it.
  void preloadAll(std::vector<std::string> names);
  // Stores up to `count` of the images preloadAll() has read by now; without threads,
  // reads the next one first.
  void uploadPreloaded(std::size_t count);
  // Images preloadAll() has not stored yet.
  std::size_t preloading() const;
  // Images get() and preload() had to read themselves: each one a frame that waited.
  std::size_t readOnDemand() const { return readOnDemand_; }
  // Stores a plain white image of that size under `name`, as a file of that size (with
  // or without alpha) would be stored: the renderer's warm-up draws one of each kind of
  // image the catalog has.
  // Whether this GL is one to store 16-bit texels on (the scene's light map follows it).
  bool sixteenBits() const { return sixteenBits_; }
  void adopt(const std::string& name, int width, int height, bool mipmaps, bool opaque);

  // Plain white, for draws without a texture.
  const GlTexture& white() const { return white_; }

 private:
  struct Decoded;
  GlTexture& store(const std::string& name, Decoded& d, bool mipmaps);

  std::string dir_;
  LogSink log_;
  bool sixteenBits_;
  GlTexture white_, missing_;
  std::unordered_map<std::string, GlTexture> textures_;
  std::vector<const std::string*> todo_;
  struct Pending;
  std::vector<std::unique_ptr<Pending>> pending_;
  Pending* pendingFor(const std::string& name);
  std::shared_ptr<Reading> reading_;
  // Starts a batch on `threads` threads (none without threads on the host).
  void read(const std::vector<const std::string*>& world, const std::vector<const std::string*>& gui,
            std::size_t threads);
  // Waits for the batch, helping, and stores it.
  void finishReading();
  struct Background;
  std::unique_ptr<Background> background_;
  // Stores the preloaded `name` if it is due; true if it was.
  bool takePreloaded(const std::string& name);
  std::size_t readOnDemand_ = 0;
  std::uint32_t scene_ = 0;
  bool coming_ = false;
};

}  // namespace eng
