#pragma once
// The OpenGL renderer: the camera's view of the frame's meshes (lit, shadowed by the
// directional light), its particles, then the GUI list on top. draw() also shows the
// frame in the window; the picture stays readable for screenshot().
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/frame.h"
#include "platform/sdl/gl/texture_cache.h"
#include "platform/sdl/log_sink.h"

namespace eng {

class SdlWindow;
class GlDrawStates;
struct CatalogImage;

struct GlRendererConfig {
  static std::string defaultTextureDir();  // <build assets>/textures
  std::string textureDir = defaultTextureDir();
  static std::string defaultFontDir();  // <build assets>/fonts
  std::string fontDir = defaultFontDir();
  int shadowMapSize = 1024;     // 0: no shadows
  float shadowDistance = 25.f;  // metres of the view that get shadows
  // Multisampling; -1 picks 4 in a window on a GPU, and none offscreen (screenshots want
  // speed more than smooth edges) or on a software GL, where the CPU pays for every
  // sample: 4x costs llvmpipe 32 MB and twice the frame time at 1280x800.
  int msaaSamples = -1;
  // World images without alpha and the light's depth map in 16 bits a texel (half the
  // memory); -1 picks them on a GPU, which samples 16-bit texels as fast as 32-bit ones,
  // and not on a software GL: there each texel is unpacked in code. On llvmpipe at
  // 1280x800 a court frame took 13 % more instructions with the images in 5-6-5 (for
  // 4.3 MB) and 4.5 % more with the map in 16 bits (for 2 MB), and each 16-bit image kind
  // was one more state to compile.
  int sixteenBitTexels = -1;
  // Without multisampling, draw straight into the window's framebuffer: no full-screen
  // copy each frame. Frames are then read back only as far as the driver keeps the back
  // buffer after a swap, so a run that wants a screenshot turns this off.
  bool drawIntoWindow = true;
  // After the first frame, read every texture of the catalog on other threads and upload
  // a few per frame (more on frames that show nothing new), so that no frame of a match
  // waits for an image file. Off by default: measured, it kept about 80 MB more resident
  // (every image with its mip levels) for no frame-time gain a player would see.
  bool preloadTextures = false;
  // Otherwise, when a scene is about to load (sceneComing()), start reading the images
  // that the scene and template files in these folders put on meshes (scene_images.h)
  // on threads of their own, while the frame that asked for the scene is drawn and the
  // scene is made: the court's first frame then stores them as they are ready, and an
  // idle menu holds none of them (they took 17 MB when its still frames stored them).
  // Empty: none.
  static std::vector<std::string> defaultReadAheadFolders();  // the game's scenes and templates
  std::vector<std::string> readAheadFrom = defaultReadAheadFolders();
  // Note the GL state of every draw (see draw_states.h) and log each one that the warm-up
  // before the first frame did not draw. Slows every draw: for tests and diagnosis; the
  // environment's BB_DRAW_STATES=1 turns it on.
  bool noteDrawStates = defaultNoteDrawStates();
  static bool defaultNoteDrawStates();
  // Images read before the window was made (GlTextureCache::readEarly), taken as the
  // first batch; and where the images the first frame drew are kept for the next start
  // to read so (first_images.h; empty: nowhere).
  GlTextureCache::Early imagesAhead;
  std::string firstImagesFile;
  // The warm-up is shared with a twin of the window (warm_ahead.h) where its first parts
  // took a compile, not a read from the driver's disk cache (told apart by the CPU time
  // they took); with this, wherever a twin can be had (for tests, whose checks cannot
  // hang on a time).
  bool twinEvenWhenCached = false;
  // The still frames' warm-up is drawn on a thread of its own, the window's GL context lent
  // to it (context_loan.h), where there are threads: the loop's thread then compiles
  // nothing on a frame that shows nothing new, and takes the context back before one that
  // draws. Off: drawn on the loop's thread, a step a still frame, as a page does.
  bool lendContext = true;
  // How that thread binds the window's context (empty: SdlWindow::bindHere); a test makes
  // the driver refuse it so.
  std::function<bool()> bindLent;
};

// Who drew the warm-up's parts in the window's own context: a frame that showed (the
// first, or one with a scene), the loop's thread on a still frame, or the thread the context
// was lent to; and how many of them a twin had drawn first (each is also drawn here,
// read from the driver's disk cache where it keeps one).
struct WarmUpShare {
  std::size_t shownFrames = 0, stillFrames = 0, lentThread = 0, twin = 0;
};

// The multisampling a renderer takes: the configured count, or for -1, 4 in a window on
// a GPU and none offscreen or on a software GL (as GL_RENDERER names it).
int chooseMsaaSamples(int configured, bool offscreen, std::string_view glRenderer);
// Whether a renderer stores world images without alpha and the light's map in 16 bits:
// as configured, or for -1, on a GPU only.
bool chooseSixteenBitTexels(int configured, std::string_view glRenderer);

class GlRenderer : public Renderer {
 public:
  // Needs the window's GL context current; throws std::runtime_error if a shader or a
  // framebuffer cannot be made.
  explicit GlRenderer(SdlWindow& window, GlRendererConfig config = {}, LogSink log = {});
  ~GlRenderer() override;

  void draw(const RenderFrame& frame) override;
  void prefetch(const std::vector<std::string>& textures) override;
  void sceneComing(const std::string& scene, const std::string& leaving) override;
  bool screenshot(const std::string& path) override;
  // Waits until the GPU has finished every frame drawn so far (benchmarks time this).
  void finish();
  // Of the last draw(), the seconds spent in GL calls and in showing the frame: all of
  // it but the renderer's own culling, sorting and layout on the CPU.
  double glSeconds() const;
  // The same in CPU time of the calling thread (a software GL draws on other threads).
  double glCpuSeconds() const;
  // Textures: ready on the GPU; read ahead but not uploaded yet; read by a frame that
  // wanted them before they were ready.
  bool textureResident(const std::string& name) const;
  std::size_t texturesPreloading() const;
  std::size_t texturesReadOnDemand() const;
  // With noteDrawStates: every distinct state drawn so far, the warm-up's first (null without).
  const GlDrawStates* drawStates() const;
  // How many of those were drawn by the time the warm-up had drawn all of its parts (0
  // before): the first frame begins with the whole warm-up when it shows a scene; one
  // with the GUI alone (the menu) compiles only what it draws, and the rest is warmed on
  // the still frames after it, or before the first frame that shows a scene.
  std::size_t warmedDrawStates() const;
  // Whether world images without alpha and the light's map are stored in 16 bits
  // (chooseSixteenBitTexels).
  bool sixteenBitTexels() const;
  // For a renderer on a twin of the window, on a thread of its own (warm_ahead.h): draws
  // the warm-up for these images (the catalog's) part by part from the first, as the still
  // frames after a first one do, while `mayDraw` allows the next part, counting each part
  // drawn in `drawn`.
  void drawWarmUp(const std::vector<CatalogImage>& images, const std::function<bool(std::size_t part)>& mayDraw,
                  std::atomic<std::size_t>& drawn);
  // True while a scene drawn now would first have to compile what the still frames warm
  // (after a first frame without one); each frame meanwhile warms at least one more part
  // (or the thread the context is lent to goes on with them), so a scene that is to be
  // loaded can wait for it without a frame that compiles the rest.
  bool warming() const override;
  // Of the parts drawn so far.
  WarmUpShare warmUpShare() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
