#include "platform/core/resources.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/core/cpu_clock.h"
#include "platform/core/free_pages.h"
#include "platform/core/output_file.h"

#include <stb/stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/gl/context_loan.h"
#include "platform/sdl/gl/draw_states.h"
#include "platform/sdl/gl/first_images.h"
#include "platform/sdl/gl/font_cache.h"
#include "platform/sdl/gl/gui_pass.h"
#include "platform/sdl/gl/mesh_cache.h"
#include "platform/sdl/gl/particle_pass.h"
#include "platform/sdl/gl/render_target.h"
#include "platform/sdl/gl/scene_images.h"
#include "platform/sdl/gl/scene_pass.h"
#include "platform/sdl/gl/texture_cache.h"
#include "platform/sdl/gl/warm_ahead.h"
#include "platform/sdl/gl/warm_up.h"
#include "platform/sdl/sdl_window.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;
// Read-ahead images stored per frame: a few for a frame in a match, more on a still one.
constexpr std::size_t kUploadsPerFrame = 2, kUploadsPerStillFrame = 8;

// CPU seconds of the loop's thread above which a part of the warm-up was compiled, not
// read from the driver's disk cache (a millisecond or two; compiling takes tens).
constexpr double kCompiledAbove = 0.008;
// Parts drawn before a twin is started, each of which must have been compiled: a driver
// may miss its cache now and then for a state it has (llvmpipe does, by one of a pair).
constexpr int kProbeParts = 2;
// A menu that keeps redrawing (a moving pointer) warms on a drawn frame after this many.
constexpr std::size_t kWarmOnDrawnFramesAfter = 30;
// The warm-up's viewport, in the corner of the frame's target.
constexpr glm::ivec2 kWarmSize{64, 64};

// A camera over no mesh and no particle (the menu's, for its clear colour) shows no scene.
bool showsScene(const RenderFrame& f) { return f.hasCamera && (!f.meshes.empty() || !f.particles.empty()); }

// The draws [from, to) of a warm-up frame, counted through its GUI commands, then its
// meshes, then its particles.
RenderFrame warmDraws(const RenderFrame& w, std::size_t from, std::size_t to) {
  RenderFrame f;
  f.hasCamera = w.hasCamera;  // kept only where a mesh or particle is drawn (below)
  f.camera = w.camera;
  f.light = w.light;
  const auto slice = [&](const auto& all, auto& out) {
    const std::size_t a = std::min(from, all.size()), b = std::min(to, all.size());
    out.assign(all.begin() + std::ptrdiff_t(a), all.begin() + std::ptrdiff_t(b));
    from -= std::min(from, all.size());
    to -= std::min(to, all.size());
  };
  std::vector<gui::DrawCmd> gui;
  slice(w.gui, gui);
  f.gui = gui::DrawList(gui.begin(), gui.end());
  slice(w.meshes, f.meshes);
  slice(w.particles, f.particles);
  f.hasCamera = showsScene(f);
  return f;
}

GLuint makeSampler(GLint wrap, GLint minFilter) {
  GLuint s = 0;
  gl.GenSamplers(1, &s);
  gl.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
  gl.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.SamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
  gl.SamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  return s;
}

std::string_view glRenderer() {
  const auto* name = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
  return name ? name : "";
}

// The scene needs the window's framebuffer to have depth.
bool drawIntoWindow(const GlRendererConfig& c, const SdlWindow& w) {
  return c.drawIntoWindow && !w.offscreen() && w.depthBits() >= 16;
}

}  // namespace

namespace {

// Mesa's and Google's CPU rasterisers name themselves so.
bool softwareGl(std::string_view glRenderer) {
  for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (glRenderer.find(cpu) != std::string_view::npos) return true;
  return false;
}

}  // namespace

int chooseMsaaSamples(int configured, bool offscreen, std::string_view glRenderer) {
  if (configured >= 0) return configured;
  if (softwareGl(glRenderer)) return 0;
  return offscreen ? 0 : 4;
}

bool chooseSixteenBitTexels(int configured, std::string_view glRenderer) {
  return configured >= 0 ? configured > 0 : !softwareGl(glRenderer);
}

std::string GlRendererConfig::defaultTextureDir() { return AssetPaths::defaults().built + "/textures"; }
std::string GlRendererConfig::defaultFontDir() { return AssetPaths::defaults().built + "/fonts"; }
std::vector<std::string> GlRendererConfig::defaultReadAheadFolders() {
  const std::string source = AssetPaths::defaults().source;
  return {source + "/scenes", source + "/templates"};
}
bool GlRendererConfig::defaultNoteDrawStates() {
  const char* on = std::getenv("BB_DRAW_STATES");
  return on && std::string_view(on) == "1";
}

struct GlRenderer::Impl {
  Impl(SdlWindow& w, const GlRendererConfig& c, const LogSink& log)
      : window(w),
        config(c),
        textures(c.textureDir, log, chooseSixteenBitTexels(c.sixteenBitTexels, glRenderer()), c.imagesAhead),
        meshes(log),
        fonts(c.fontDir, log),
        target(chooseMsaaSamples(c.msaaSamples, w.offscreen(), glRenderer()), drawIntoWindow(c, w)),
        scene(w.gles(), meshes, textures, c.shadowMapSize, c.shadowDistance),
        particles(w.gles()),
        gui(w.gles(), textures, fonts),
        worldSampler(makeSampler(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR)),
        guiSampler(makeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR)),
        preloadTextures(c.preloadTextures),
        readAheadFrom(c.readAheadFrom),
        log(log),
        states(c.noteDrawStates ? std::make_unique<GlDrawStates>() : nullptr) {
    config.imagesAhead.reset();  // the cache has them now
  }
  ~Impl() {
    // The context back first: the rest is deleted in it.
    try {
      reclaim();
    } catch (const std::exception&) {
      // Ending: a lent step's failure has no frame left to reach.
    }
    loan.reset();
    // The twin next: it draws through the same GL table as long as it runs, and the
    // draw-state recorder below puts that table back.
    ahead.reset();
    gl.DeleteSamplers(1, &worldSampler);
    gl.DeleteSamplers(1, &guiSampler);
  }

  // The frame's passes into `fbo`, on a viewport of `size`; gathered already.
  void passes(const RenderFrame& frame, glm::ivec2 size, const Mat4& viewProj, GLuint fbo) {
    if (frame.hasCamera) scene.prepare(frame, size);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.Viewport(0, 0, size.x, size.y);
    gl.DepthMask(GL_TRUE);
    const Color clear = frame.hasCamera ? frame.camera.clear : Color{0, 0, 0, 1};
    gl.ClearColor(clear.r, clear.g, clear.b, 1.f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.hasCamera) {
      scene.draw(frame, viewProj, worldSampler);
      particles.draw(viewProj, worldSampler);
    }
    gui.draw(size, guiSampler);
  }

  // Before the first frame: its images are read on other threads while the warm draw
  // has the driver compile, which a software GL does on this thread. A first frame that
  // shows no scene (the menu) warms nothing: it compiles what it draws itself, and the scene,
  // particles and the rest of the GUI's kinds are warmed on the frames after it (idle()).
  void first(const RenderFrame& frame) {
    std::vector<const std::string*> world, images;
    if (frame.hasCamera) scene.newTextures(frame, world);
    gui.newTextures(frame.gui, images);
    for (const auto* n : images) firstImages.gui.push_back(*n);
    for (const auto* n : world) firstImages.world.push_back(*n);
    textures.startReading(world, images);
    if (!showsScene(frame)) return;
    // Both programs begun before either is waited for (a driver with
    // GL_KHR_parallel_shader_compile compiles them side by side), then one draw of each
    // state: a software GL compiles its code for a program's state on the first draw that
    // uses it, and the first fire ball or burst of particles must not be that draw.
    scene.startShaders();
    particles.startShaders();
    scene.finishShaders();
    particles.finishShaders();
    // With a twin (warm_ahead.h) drawing from the front meanwhile, the loop's thread
    // compiles only its share and reads the rest from the driver's disk cache.
    shownFrame = true;
    while (probed < kProbeParts && !warmed()) probeCache();
    if (twinDue) startTwin();
    // What is ready is drawn in one frame: a frame for each part costs a pass each.
    while (!warmed())
      if (!warmStep(true, true)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    shownFrame = false;
  }

  // The warm-up's last parts, drawn first: where the driver read one from its disk cache
  // (a start after the first), it reads the rest too and no twin is started; where it
  // compiled them, a twin is due to draw from the front (startTwin(), on the loop's thread:
  // it makes a window).
  void probeCache() {
    const double cpu = threadCpuSeconds();
    warmLast();
    if (threadCpuSeconds() - cpu <= kCompiledAbove && !config.twinEvenWhenCached) {
      probed = kProbeParts;
      return;
    }
    twinDue = ++probed == kProbeParts && !warmed();
  }
  void startTwin() {
    twinDue = false;
    ahead = GlWarmAhead::start(window, config, catalog());
    if (ahead) ahead->leave(warmBack());
  }

  // After a drawn first frame, one step of the warm-up on each still frame (or on a drawn
  // one, once the menu has kept redrawing for a while, or while a scene waits for it):
  // a software GL compiles one state in a few tens of milliseconds, or reads it from its
  // disk cache in one. The parts are shared with a twin where the first parts compiled.
  // With the context lent (lend()), the steps are drawn on the thread it was lent to while
  // the loop's thread goes on with its frames.
  void idle() {
    if (drawn && !firstImagesKept) keepFirst();
    const bool waited = std::exchange(sceneWaits, false);
    if (twinDue) startTwin();
    if (!drawn || warmed()) return finishAhead();
    if (drewSincePrefetch && frames < kWarmOnDrawnFramesAfter && !waited) return;
    // A frame drawn since the first step took its pixel's place: none to put back.
    if (primeStep == 1 && drewSincePrefetch) primeStep = 2;
    if (lend()) return;
    stillStep(waited);
    if (twinDue) startTwin();
  }

  // One step a still frame takes; false where it waited for the twin. With `compile`, a
  // part the twin has not begun is compiled here rather than waited for.
  bool stillStep(bool compile) {
    if (primeStep < 2 && target.primeAside(primeStep++, kWarmSize)) return true;
    // The programs of the scene and the particles, which a first frame without them did
    // not need, each on a step of its own.
    if (!scene.shadersReady()) return scene.finishShaders(), true;
    if (!particles.shadersReady()) return particles.finishShaders(), true;
    if (probed < kProbeParts) return probeCache(), true;
    return warmStep(false, compile);
  }

  // The steps on a thread of their own, with the window's context lent to it; false where
  // that cannot be (a page, no threads, lending off, a driver that refused it once).
  bool lend() {
    if (!config.lendContext || loanRefused) return false;
    if (!loan) loan = GlContextLoan::start(window, config.bindLent);
    if (!loan) {
      loanRefused = true;
      return false;
    }
    lentSize = glm::max(window.drawableSize(), glm::ivec2(1));
    onLoan = true;
    // Nothing to keep the loop's frames from there: a part the twin has not begun is
    // compiled rather than waited for, and the twin is started by the loop's thread.
    loan->lend([this] {
      if (twinDue || warmed()) return GlContextLoan::Next::Done;
      const bool drew = stillStep(true);
      if (twinDue || warmed()) return GlContextLoan::Next::Done;
      return drew ? GlContextLoan::Next::Again : GlContextLoan::Next::Later;
    });
    return true;
  }
  // The context back on the loop's thread (after the step under way), with what the lent
  // steps had to say and what waited for it; a no-op when it is not lent.
  void reclaim() {
    if (!onLoan) return;
    bool ran = false;
    try {
      ran = loan->take();
    } catch (...) {
      // What a lent step threw reaches the frame, as it would have on this thread.
      onLoan = false;
      lentLines.clear();
      throw;
    }
    onLoan = false;
    for (const std::string& l : lentLines)
      if (log) log(l);
    lentLines.clear();
    if (!ran) {
      loan.reset();
      loanRefused = true;
      if (log) log("renderer: the GL context could not be lent to a thread of its own; the still frames warm up here");
    }
    if (std::exchange(preloadDue, false)) preloadScene();
    if (listedLater) listed(*std::exchange(listedLater, std::nullopt));
  }
  // Lent, and the thread is still at it (not done, not refused).
  bool lentBusy() const { return onLoan && loan->working(); }
  void say(const std::string& line) {
    if (onLoan) lentLines.push_back(line);
    else if (log) log(line);
  }
  // The images a frame's gates show, as prefetch() lists them.
  void listed(const std::vector<std::string>& names) {
    // A picture the gates no longer show (an ad closed) goes: 2.6 MB for a full-screen one.
    for (const std::string& n : shownOver)
      if (std::find(names.begin(), names.end(), n) == names.end()) textures.release(n);
    shownOver = names;
    textures.prefetch(names);
    textures.collect();
  }
  // The images of the scene to come, read ahead (sceneComing()).
  void preloadScene() {
    textures.sceneComing();
    if (!preloadTextures) textures.preloadAll(readingAhead ? sceneImages : sceneMeshImages(readAheadFrom));
    // A scene shown before: the GUI images its last frame drew, read while this frame is
    // drawn (the menu's again after a match, 5 ms of decoding in its first frame otherwise).
    const auto shown = sceneGui.find(comingScene);
    if (guiReadAhead || shown == sceneGui.end()) return;
    guiReadAhead = true;
    std::vector<const std::string*> names;
    for (const std::string& n : shown->second)
      if (!textures.has(n, false)) names.push_back(&n);
    textures.startReading({}, names);
  }

  // One step of the warm-up shared with the twin, one part or all from the front that is
  // ready; false when it waits for the twin.
  bool warmStep(bool allReady, bool sceneWaits) {
    WarmTwin twin = ahead ? ahead->progress() : WarmTwin{};
    if (twin.finished) twin.settled = ++stepsSinceTwin > kWarmAheadLead;
    switch (nextWarmStep(warmDone, warmBack(), ahead ? &twin : nullptr, sceneWaits)) {
      case WarmStep::Front: {
        const std::size_t lead = twin.settled ? 0 : kWarmAheadLead;
        const std::size_t ready = !ahead ? warmCount() : twin.drawn > lead ? twin.drawn - lead : 0;
        warm(allReady ? std::max(warmDone + 1, ready) : warmDone + 1);
        return true;
      }
      case WarmStep::Back:
        if (ahead && !ahead->leave(warmBack() - 1)) return false;  // begun by the twin since
        warmLast();
        return true;
      case WarmStep::Wait: break;
    }
    return false;
  }

  // Once the warm-up is drawn and the twin, where there is one, has stopped (it may finish
  // a part the window drew meanwhile); with or without one.
  void finishAhead() {
    if (!drawn || pagesGivenBack || (ahead && !ahead->finished())) return;
    pagesGivenBack = true;
    ahead.reset();
    loan.reset();  // its thread has nothing more to do
    // Compiling left the heap in holes (the twin's context and renderer gone, the driver's
    // passes over each program done): their pages go back.
    giveBackFreePages();
  }

  // The first frame's images, kept for the next start where they differ from what is kept.
  void keepFirst() {
    firstImagesKept = true;
    const std::string& path = config.firstImagesFile;
    if (path.empty() || firstImages.empty() || readFirstImages(path) == firstImages) return;
    if (const std::string why = keepFirstImages(path, firstImages); !why.empty() && log)
      log("renderer: cannot keep the first frame's images in " + path + " (" + why + ")");
  }

  // The warm-up frame (warm_up.h), made once: a stand-in image of each kind the catalog has.
  std::size_t warmCount() {
    if (warmFrame.gui.empty()) prepareWarmUp(catalog());
    return warmFrame.gui.size() + warmFrame.meshes.size() + warmFrame.particles.size();
  }
  // The parts from here on are drawn already: taken from the back, where the twin is not.
  std::size_t warmBack() { return std::min(warmEnd, warmCount()); }
  bool warmed() { return warmDone >= warmBack(); }
  void prepareWarmUp(const std::vector<CatalogImage>& images) {
    const std::vector<StandIn> standing = standIns(imageKinds(images));
    for (const StandIn& s : standing) textures.adopt(s.name, s.width, s.height, s.mipmaps, s.opaque);
    warmFrame = warmUpFrame(standing);
  }
  // The catalog's images, of which the warm-up draws one of each kind; read once.
  const std::vector<CatalogImage>& catalog() {
    if (catalogRead.empty()) catalogRead = catalogImages(config.textureDir, textures.sixteenBits());
    return catalogRead;
  }

  // The warm-up's draws up to `to` into a corner of the frame's own target: the same
  // target, formats and states, so the same compiled code. Before the first frame that
  // corner is cleared by it; after, the shown picture stays as it was (beginAside()).
  void warm(std::size_t to) {
    to = std::min(to, warmBack());
    if (to <= warmDone) return;
    warmParts(warmDone, to);
    drewParts(to - warmDone);
    warmDone = to;
    warmedUp();
  }
  // The last part not drawn yet, compiled here.
  void warmLast() {
    const std::size_t part = warmBack() - 1;
    warmParts(part, part + 1);
    drewParts(1);
    warmEnd = part;
    warmedUp();
  }
  void drewParts(std::size_t n) { (onLoan ? share.lentThread : shownFrame ? share.shownFrames : share.stillFrames) += n; }
  void warmParts(std::size_t from, std::size_t to) {
    RenderFrame f = warmDraws(warmFrame, from, to);
    const Mat4 viewProj = cameraProjection(f.camera, 1.f) * cameraView(f.camera);
    if (f.hasCamera) {
      scene.gather(f, kWarmSize, viewProj);
      particles.gather(f.particles, f.camera);
    }
    gui.gather(f.gui);
    // The window's size as it was lent: the loop's thread keeps the window's events.
    target.resize(onLoan ? lentSize : glm::max(window.drawableSize(), glm::ivec2(1)));
    if (!drawn) {
      passes(f, kWarmSize, viewProj, target.drawFramebuffer());
    } else {
      const GLuint aside = target.beginAside(kWarmSize);
      // The clear stays in the corner too.
      gl.Enable(GL_SCISSOR_TEST);
      gl.Scissor(0, 0, kWarmSize.x, kWarmSize.y);
      passes(f, kWarmSize, viewProj, aside);
      gl.Disable(GL_SCISSOR_TEST);
      target.endAside();
    }
  }
  void warmedUp() {
    if (!warmed()) return;
    // The states drawn so far are warmed: the warm-up's and those the first frame compiled itself.
    if (states) warmedStates = states->seen().size();
    for (std::size_t i = 0; i < warmedStates; ++i) say("renderer: warmed " + states->seen()[i].describe());
    // The twin's own count: with the window's own compiles it adds up to every part only
    // when no part was drawn twice and none was lost between the two.
    if (ahead) share.twin = ahead->progress().drawn;
    if (ahead)
      say("renderer: a twin of the window drew " + std::to_string(share.twin) + " of the warm-up's " +
          std::to_string(warmCount()) + " parts ahead; " + std::to_string(warmCount() - warmBack()) +
          " were compiled here first");
  }

  SdlWindow& window;
  GlRendererConfig config;
  std::vector<CatalogImage> catalogRead;
  GlTextureCache textures;
  GlMeshCache meshes;
  GlFontCache fonts;
  GlRenderTarget target;
  GlScenePass scene;
  GlParticlePass particles;
  GlGuiPass gui;
  GLuint worldSampler, guiSampler;
  bool drawn = false;
  RenderFrame warmFrame;
  std::size_t warmDone = 0;  // parts drawn from the first on
  std::size_t warmEnd = static_cast<std::size_t>(-1);  // see warmBack()
  bool sceneWaits = false;  // a scene is to be loaded once the warm-up is done
  int probed = 0;  // parts drawn by probeCache()
  bool pagesGivenBack = false;  // once the warm-up is drawn and the twin gone
  int primeStep = 0;
  // Steps since the twin was seen finished: still frames, or the lent thread's tries (each
  // one that waits pauses first).
  std::size_t stepsSinceTwin = 0;
  bool twinDue = false;  // probeCache() found a compile: the loop's thread starts the twin
  std::unique_ptr<GlWarmAhead> ahead;
  // The context lent to a thread of its own for the still frames' steps (lend()); while
  // onLoan, the loop's thread keeps off GL and everything those steps touch.
  std::unique_ptr<GlContextLoan> loan;
  bool onLoan = false, loanRefused = false;
  bool preloadDue = false;  // a scene came while the context was lent
  std::optional<std::vector<std::string>> listedLater;  // by a prefetch() meanwhile
  glm::ivec2 lentSize{1, 1};
  std::vector<std::string> lentLines;  // the log's, said on the loop's thread
  bool shownFrame = false;  // the warm-up is drawn by a frame that shows
  WarmUpShare share;
  bool preloadTextures;
  std::vector<std::string> readAheadFrom;
  std::vector<std::string> sceneImages;  // of readAheadFrom's files, listed on a still frame
  bool readingAhead = false;
  std::vector<std::string> shownOver;  // the gates' pictures, as the last prefetch() listed them
  // A scene was asked for in this frame, in the last; its first frame lets go of the rest.
  bool sceneAskedNow = false, sceneAsked = false, letGoAfterDraw = false;
  // The GUI images each scene drew in its last frame (but the gates' pictures), by name;
  // the scene asked for and the one it replaces; whether its images are being read.
  std::unordered_map<std::string, std::vector<std::string>> sceneGui;
  std::string comingScene, leavingScene;
  bool guiReadAhead = false;
  bool drewSincePrefetch = false;
  double glSeconds = 0, glCpuSeconds = 0;
  LogSink log;
  std::unique_ptr<GlDrawStates> states;
  std::size_t warmedStates = 0, frames = 0;
  FirstImages firstImages;  // those the first frame read
  bool firstImagesKept = false;
};

GlRenderer::GlRenderer(SdlWindow& window, GlRendererConfig config, LogSink log)
    : impl_(std::make_unique<Impl>(window, config, log)) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::prefetch(const std::vector<std::string>& textures) {
  Impl& m = *impl_;
  // While the still frames' steps run on the thread the context is lent to, a frame does
  // nothing here: the images it lists are seen to as the context comes back.
  if (m.lentBusy()) {
    m.listedLater = textures;
    m.drewSincePrefetch = false;
    return;
  }
  m.listedLater.reset();
  m.reclaim();
  m.listed(textures);
  // The first frame after those that asked for a scene is the scene's own: what it does not
  // draw goes once it is drawn (the menu's pictures under a match, the court's under the
  // menu, which its next match reads ahead again).
  const bool askedBefore = m.sceneAsked;
  m.sceneAsked = std::exchange(m.sceneAskedNow, false);
  if (askedBefore && !m.sceneAsked && !m.preloadTextures) {
    m.textures.beginScene();
    m.letGoAfterDraw = true;
    m.guiReadAhead = false;
  }
  // Called every frame, drawn or not: one that drew nothing since the last has time to spare.
  if (m.drawn && !m.readingAhead) {
    m.readingAhead = true;
    if (m.preloadTextures) m.textures.preloadAll(Resources::textureNames());
    else m.sceneImages = sceneMeshImages(m.readAheadFrom);
  }
  m.textures.uploadPreloaded(m.drewSincePrefetch ? kUploadsPerFrame : kUploadsPerStillFrame);
  m.idle();
  m.drewSincePrefetch = false;
}

void GlRenderer::sceneComing(const std::string& scene, const std::string& leaving) {
  Impl& m = *impl_;
  m.comingScene = scene;
  m.leavingScene = leaving;
  // Those already stored (a second match) are left out; a scene's first frame takes each
  // one it shows, waiting for it if it is still being read. While the context is lent,
  // they are asked for as it comes back.
  if (m.onLoan) m.preloadDue = true;
  else m.preloadScene();
  m.sceneWaits = true;
  m.sceneAskedNow = true;
}

bool GlRenderer::warming() const {
  Impl& m = *impl_;
  if (m.lentBusy()) return true;
  m.reclaim();
  return m.drawn && !m.warmed();
}

// The accessors take the context back first: what they read, the lent steps write.
bool GlRenderer::textureResident(const std::string& name) const { return impl_->reclaim(), impl_->textures.has(name, false); }
std::size_t GlRenderer::texturesPreloading() const { return impl_->reclaim(), impl_->textures.preloading(); }
std::size_t GlRenderer::texturesReadOnDemand() const { return impl_->reclaim(), impl_->textures.readOnDemand(); }
const GlDrawStates* GlRenderer::drawStates() const { return impl_->reclaim(), impl_->states.get(); }
std::size_t GlRenderer::warmedDrawStates() const { return impl_->reclaim(), impl_->warmedStates; }
WarmUpShare GlRenderer::warmUpShare() const { return impl_->reclaim(), impl_->share; }
bool GlRenderer::sixteenBitTexels() const { return impl_->textures.sixteenBits(); }

void GlRenderer::draw(const RenderFrame& frame) {
  Impl& m = *impl_;
  // A frame that draws has the context back first, waiting for the step under way.
  m.reclaim();
  m.glSeconds = 0;
  m.glCpuSeconds = 0;
  const glm::ivec2 size = m.window.drawableSize();
  if (size.x <= 0 || size.y <= 0) return;  // minimised

  if (!m.drawn) m.first(frame);
  // The last frame of a scene that is being left: what it shows, for when it comes again.
  if (m.sceneAsked && !m.leavingScene.empty()) {
    std::vector<std::string> shown = m.gui.images(frame.gui);
    std::erase_if(shown, [&](const std::string& n) {
      return std::find(m.shownOver.begin(), m.shownOver.end(), n) != m.shownOver.end();
    });
    m.sceneGui[m.leavingScene] = std::move(shown);
  }
  // Nothing of a scene is drawn before the whole warm-up is: what the twin has not drawn
  // yet is compiled here.
  if (showsScene(frame) && !m.warmed()) {
    if (m.ahead) m.ahead->stop();
    m.shownFrame = true;
    m.warm(m.warmCount());
    m.shownFrame = false;
  }
  // The map's storage goes in a frame that draws (a GL lets go of it at its next draw).
  if (showsScene(frame)) m.scene.growShadowMap();
  else m.scene.shrinkShadowMap();
  // The renderer's own work first, so that all the rest is GL's.
  const Clock::time_point start = Clock::now();
  const std::size_t readBefore = m.textures.readOnDemand();
  const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  const Mat4 viewProj = cameraProjection(frame.camera, aspect) * cameraView(frame.camera);
  if (frame.hasCamera) {
    m.scene.gather(frame, size, viewProj);
    m.particles.gather(frame.particles, frame.camera);
  }
  m.gui.gather(frame.gui);
  const Clock::time_point gathered = Clock::now();
  const double gatheredCpu = threadCpuSeconds();

  m.target.resize(size);

  if (m.states) {
    const std::size_t before = m.states->seen().size();
    m.passes(frame, size, viewProj, m.target.drawFramebuffer());
    const std::string at = "renderer: frame " + std::to_string(m.frames);
    // The first frame compiles its own states.
    for (std::size_t i = before; i < m.states->seen().size() && m.log && m.frames > 0; ++i)
      m.log(at + " draws what the warm-up did not: " + m.states->seen()[i].describe());
    if (const std::size_t read = m.textures.readOnDemand() - readBefore; read > 0 && m.log)
      m.log(at + " read " + std::to_string(read) + " images itself; gathering took " +
            std::to_string(std::lround(std::chrono::duration<double, std::milli>(gathered - start).count())) + " ms");
  } else {
    m.passes(frame, size, viewProj, m.target.drawFramebuffer());
  }
  ++m.frames;

  m.target.resolve();
  if (!m.window.offscreen()) {
    m.target.blitTo(0, size);
    m.window.present();
  }
  m.drawn = true;
  m.drewSincePrefetch = true;
  // What a new scene does not show goes, and with it the heap's pages the smaller images'
  // texels held (0.1-0.4 ms; 3-4 MB on the menu after a match).
  if (std::exchange(m.letGoAfterDraw, false) && m.textures.letGoOfOthers() > 0) giveBackFreePages();
  m.glSeconds = std::chrono::duration<double>(Clock::now() - gathered).count();
  m.glCpuSeconds = threadCpuSeconds() - gatheredCpu;
}

void GlRenderer::drawWarmUp(const std::vector<CatalogImage>& images, const std::function<bool(std::size_t)>& mayDraw,
                            std::atomic<std::size_t>& drawn) {
  Impl& m = *impl_;
  m.prepareWarmUp(images);
  // Through the corner set aside, as on the window's still frames: the same draws.
  m.drawn = true;
  m.target.resize(glm::max(m.window.drawableSize(), glm::ivec2(1)));
  for (std::size_t i = 0; i < m.warmCount() && mayDraw(i); ++i) {
    m.warm(i + 1);
    drawn = i + 1;
  }
}

void GlRenderer::finish() {
  impl_->reclaim();
  gl.Finish();
}

double GlRenderer::glSeconds() const { return impl_->glSeconds; }
double GlRenderer::glCpuSeconds() const { return impl_->glCpuSeconds; }

bool GlRenderer::screenshot(const std::string& path) {
  Impl& m = *impl_;
  m.reclaim();
  if (!m.drawn) return false;
  std::vector<unsigned char> rgba;
  m.target.read(rgba);
  const glm::ivec2 size = m.target.size();
  const auto w = static_cast<std::size_t>(size.x), h = static_cast<std::size_t>(size.y);
  // GL's rows run bottom-up; PNG's top-down.
  std::vector<unsigned char> rgb(w * h * 3);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x)
      std::memcpy(&rgb[((h - 1 - y) * w + x) * 3], &rgba[(y * w + x) * 4], 3);
  // A .jpg is for documentation pictures, a tenth of the PNG's size; PNG stays exact.
  const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  // Encoded in memory and written whole: the encoder's own file writing ignores a full
  // disk, and a picture cut short must not pass for one.
  std::string encoded;
  const auto append = [](void* to, void* data, int n) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(n));
  };
  const bool ok = jpeg ? stbi_write_jpg_to_func(append, &encoded, size.x, size.y, 3, rgb.data(), 88) != 0
                       : stbi_write_png_to_func(append, &encoded, size.x, size.y, 3, rgb.data(), size.x * 3) != 0;
  return ok && writeFileWhole(path, encoded).empty();
}

}  // namespace eng
