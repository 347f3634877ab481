#include "app/game.h"
#include "app/autoplay.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <future>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/frame_pacer.h"
#include "app/frame_stats.h"
#include "app/page_hold_gate.h"
#include "app/house_ads_gate.h"
#include "app/native_runtime.h"
#include "app/preflight.h"
#include "app/run_files.h"
#include "platform/engine/engine.h"
#include "platform/core/errors.h"
#include "platform/core/cpu_clock.h"
#include "platform/haptics/haptics.h"
#include "platform/prefs/store.h"
#include "platform/core/resources.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"
#include "platform/sdl/gl/first_images.h"
#include "platform/sdl/gl/program.h"
#include "platform/sdl/gl/program_store.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/host.h"
#include "platform/sdl/input_settings.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

namespace app {

namespace {

eng::EngineConfig configFrom(const Options& o) {
  eng::EngineConfig c;
  c.firstScene = o.scene;
  c.dt = o.dt;
  c.seed = o.seed;
  c.prefsPath = o.prefs;
  c.logPath = o.log;
  c.logEcho = o.verbose;
  c.recordPath = o.record;
  c.screenWidth = o.screenWidth;
  c.screenHeight = o.screenHeight;
  if (o.platform) c.platform = *o.platform;
  c.authoring = o.authoring;
  if (o.matchTime) c.fieldSettings.push_back({"Score", "totalTime", std::to_string(*o.matchTime)});
  return c;
}

// Work done on threads of its own beside the window: not in a browser, whose audio and
// engine live on the page's thread.
#if defined(__EMSCRIPTEN__)
constexpr bool kBeside = false;
#else
constexpr bool kBeside = true;
#endif

// The house ads: offline with --no-ad-fill, their sizes in the display's pixels.
eng::HouseAdsConfig adConfig(const Options& o, float density) {
  eng::HouseAdsConfig c;
  c.fill = o.adFill;
  c.density = density;
  return c;
}

// Diagnostics of the window and sound backends go to the game's log; those written before
// the engine runs wait for it.
std::vector<std::string>& earlyLines() {
  static std::vector<std::string> lines;
  return lines;
}

// Set while a windowed run's engine is made on a thread of its own: its lines wait too.
bool gEngineBeside = false;

void backendLog(const std::string& line) {
  if (eng::Engine* e = gEngineBeside ? nullptr : eng::Engine::currentOrNull()) e->log(line);
  else earlyLines().push_back(line);
}

// What the backends said before a failure, then `last`, for whoever reads the log.
void appendToLog(const std::string& path, const std::string& last) {
  if (std::FILE* f = std::fopen(path.c_str(), "a")) {
    for (const std::string& l : earlyLines()) std::fprintf(f, "%s\n", l.c_str());
    std::fprintf(f, "%s\n", last.c_str());
    std::fclose(f);
  }
}

void flushEarlyLines(eng::Engine& e) {
  for (const auto& l : earlyLines()) e.log(l);
  earlyLines().clear();
}

// The scripted input of a headless run (empty when no script was given).
std::unique_ptr<eng::InputSource> scriptedInput(const Options& o) {
  std::vector<eng::ScriptEvent> script;
  if (!o.input.empty()) script = eng::loadInputScript(o.input);
  std::unique_ptr<eng::InputSource> in = std::make_unique<eng::ScriptInput>(std::move(script));
  if (o.autoplay) in = std::make_unique<Autoplay>(std::move(in), o.seed);
  return in;
}

int runHeadless(const Options& o) {
  std::unique_ptr<eng::InputSource> input;
  try {
    input = scriptedInput(o);
  } catch (const eng::DataError& e) {
    std::fprintf(stderr, "basketball: bad input script: %s\n", e.what());
    return 2;
  }
  eng::Engine engine(configFrom(o), std::move(input), std::make_unique<eng::NullAudio>());
  installHouseAds(engine, adConfig(o, 1.f));
  flushEarlyLines(engine);
  engine.start();
  const long frames = o.frames.value_or(-1);
  // A screenshot needs only the last frame drawn, so the GPU stays idle until then.
  std::unique_ptr<eng::SdlWindow> window;
  std::unique_ptr<eng::GlRenderer> renderer;
  for (long f = 0; !engine.quitRequested() && (frames < 0 || f < frames); ++f) {
    if (!o.screenshot.empty() && (f == frames - 1 || frames < 0) && !renderer) {
      eng::WindowConfig wc;
      wc.width = o.screenWidth;
      wc.height = o.screenHeight;
      wc.offscreen = true;
      wc.vsync = false;
      window = std::make_unique<eng::SdlWindow>(wc);
      renderer = std::make_unique<eng::GlRenderer>(*window, eng::GlRendererConfig{}, backendLog);
      engine.setRenderer(renderer.get());
    }
    engine.frame();
  }
  if (renderer && !renderer->screenshot(o.screenshot)) {
    std::fprintf(stderr, "basketball: could not write the screenshot %s\n", o.screenshot.c_str());
    engine.setRenderer(nullptr);
    return 1;
  }
  engine.setRenderer(nullptr);
  if (!o.state.empty()) writeState(engine, o.state);
  return 0;
}

// A windowed run: everything the frames need, owned together so that a host that calls
// the frames after runWindowed has returned (a browser page) finds it alive.
struct WindowedRun {
  explicit WindowedRun(const Options& options)
      : o(options),
        video(windowConfig(options)),
        imagesAhead(readImagesAhead(options)),
        engineMade(makeEngine(options, lateAudio)),
        programs(keepPrograms(options)),
        window(windowConfig(options)),
        renderer(window, rendererConfig(options, std::move(imagesAhead)), backendLog) {
    std::unique_ptr<eng::InputSource> input =
        std::make_unique<eng::SdlInput>(window, eng::InputSettings::load(eng::InputSettings::defaultPath()));
    if (o.autoplay) input = std::make_unique<Autoplay>(std::move(input), o.seed);
    engine = engineMade.get();
    gEngineBeside = false;
    engine->setInput(std::move(input));
    const glm::ivec2 size = window.drawableSize();
    engine->setScreenSize(size.x, size.y);
    // The sound device opens on a thread of its own while the first frame is made, once the
    // window's SDL calls are done; the menu's music starts when it is open. Without a
    // driver the stand-in stays silent.
    if (!eng::SdlAudio::openBeside(*lateAudio, backendLog, kBeside && eng::host::hasThreads())) lateAudio = nullptr;
    installHouseAds(*engine, adConfig(o, window.density()));
    installPageHold(*engine);  // on top: the page's card covers an ad too
    flushEarlyLines(*engine);  // what the window said while the engine was being made
    engine->setRenderer(&renderer);
    eng::Haptics::setDevice(&eng::host::haptics());
    engine->start();
    stats.reserve(size_t(o.frames.value_or(3600)));
    // --fps, else the stored setting, else the display's own rate.
    const int capHz = o.fps ? *o.fps : engine->prefs().getInt(kFrameRateKey);
    pacer = std::make_unique<FramePacer>(window.refreshRate(), capHz == 30 || capHz == 60 ? capHz : 0, window.vsync());
    last = seconds();
  }

  // The engine (its settings, log, preferences store, physics and scene list) is made on a
  // thread of its own while this one makes the window; its sound device stands in until the
  // window's SDL calls are done. Not in a browser: the page has one thread for it all.
  static std::future<std::unique_ptr<eng::Engine>> makeEngine(const Options& o, eng::LateAudio*& late) {
    auto audio = std::make_unique<eng::LateAudio>();
    late = audio.get();
    eng::EngineConfig cfg = configFrom(o);
    cfg.prefsSaved = eng::host::prefsSaved;
    gEngineBeside = kBeside && eng::host::hasThreads();
    return std::async(gEngineBeside ? std::launch::async : std::launch::deferred,
                      [cfg = std::move(cfg), audio = std::move(audio)]() mutable {
                        return std::make_unique<eng::Engine>(std::move(cfg), nullptr, std::move(audio));
                      });
  }

  static eng::WindowConfig windowConfig(const Options& o) {
    eng::WindowConfig wc;
    wc.width = o.screenWidth;
    wc.height = o.screenHeight;
    wc.fullscreen = o.fullscreen;
    wc.vsync = o.vsync;
    wc.gles = eng::host::glesOnly();
    wc.icon = eng::AssetPaths::defaults().built + "/icons/icon-256.png";
    wc.verbose = o.verbose;
    wc.log = backendLog;
    return wc;
  }
  // Where the first frame's images are kept for the next start: beside the store, one
  // list for each first scene. None for a browser's page, which has no threads to read them on.
  static std::string firstImagesFile(const Options& o) {
    if (!kBeside || !eng::host::hasThreads()) return "";
    std::string scene = o.scene;
    for (char& c : scene)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    const std::filesystem::path store(o.prefs.empty() ? eng::PrefsStore::defaultPath() : o.prefs);
    return (store.parent_path() / ("first-images" + (scene.empty() ? "" : "-" + scene) + ".txt")).string();
  }
  // The GL's programs as its own binaries, beside the store: a start after the first
  // links them without compiling. None for a browser's page (WebGL keeps no binaries).
  static std::shared_ptr<eng::GlProgramStore> keepPrograms(const Options& o) {
    if (!kBeside) return nullptr;
    const std::filesystem::path store(o.prefs.empty() ? eng::PrefsStore::defaultPath() : o.prefs);
    auto programs = std::make_shared<eng::GlProgramStore>((store.parent_path() / "gl-programs").string());
    eng::GlProgram::keepBinariesIn(programs);
    return programs;
  }
  // The last start's first frame's images, read on threads of their own while the window
  // is made.
  static eng::GlTextureCache::Early readImagesAhead(const Options& o) {
    const std::string path = firstImagesFile(o);
    if (path.empty()) return nullptr;
    const eng::FirstImages last = eng::readFirstImages(path);
    return eng::GlTextureCache::readEarly(eng::GlRendererConfig::defaultTextureDir(), last.gui, last.world);
  }
  static eng::GlRendererConfig rendererConfig(const Options& o, eng::GlTextureCache::Early ahead) {
    eng::GlRendererConfig rc;
    rc.drawIntoWindow = o.screenshot.empty();  // a screenshot reads the renderer's own buffer
    rc.imagesAhead = std::move(ahead);
    rc.firstImagesFile = firstImagesFile(o);
    return rc;
  }
  static double seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

  // One frame; false once the run is over.
  bool frame() {
    if (engine->quitRequested() || (o.frames && frames >= *o.frames)) return false;
    const double now = seconds();
    const double cpu0 = eng::threadCpuSeconds();
    window.showIcon();  // on the frame after the first
    const double interval = now - last;
    last = now;
    engine->setScreenSize(window.drawableSize().x, window.drawableSize().y);
    if (window.takeDamage()) engine->requestRedraw();
    engine->frameAfter(interval);  // the renderer shows the frame in the window, unless it is unchanged
    const bool drawn = engine->frameDrawn();
    logProgramsProblem();
    if (drawn) stats.firstFrameShown();
    if (lateAudio) lateAudio->take();  // once the frame is shown: never before the first one
    FrameSample sample;
    sample.wall = seconds() - now;
    sample.cpu = eng::threadCpuSeconds() - cpu0;
    sample.drawn = drawn;
    sample.newScene = engine->sceneName() != lastScene;
    lastScene = engine->sceneName();
    if (drawn) {
      sample.renderWall = engine->renderSeconds();
      sample.glWall = renderer.glSeconds();
      sample.renderCpu = engine->renderCpuSeconds();
      sample.glCpu = renderer.glCpuSeconds();
    }
    // With vsync the wait for the display counts too: measure with --no-vsync.
    stats.add(sample);
    // --no-vsync runs flat out, for measuring; a browser calls each frame at its own pace.
    if (o.vsync && !eng::host::pacesFrames())
      if (const double wait = pacer->afterFrame(seconds(), drawn); wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    ++frames;
    return true;
  }

  // A folder the programs cannot be kept in costs the next start its compiles: said once.
  void logProgramsProblem() {
    if (!programs || programsProblemSaid) return;
    if (const std::string why = programs->problem(); !why.empty()) {
      engine->log("renderer: cannot keep the GL's programs in " + programs->folder() + " (" + why +
                  "); the next start compiles them again");
      programsProblemSaid = true;
    }
  }

  void finish() {
    if (lateAudio) lateAudio->settle();  // a device that would not open says so in the log
    logProgramsProblem();
    if (programs) {
      stats.count("glProgramsFromBinaries", programs->loaded());
      stats.count("glProgramsCompiled", programs->compiled());
      stats.count("glProgramsKept", programs->kept());
    }
    if (!o.stats.empty()) stats.write(o.stats);
    const bool shot = o.screenshot.empty() || renderer.screenshot(o.screenshot);
    engine->setRenderer(nullptr);
    if (!shot) throw std::runtime_error("could not write the screenshot " + o.screenshot);
    if (!o.state.empty()) writeState(*engine, o.state);
  }

  Options o;
  eng::SdlVideoAhead video;  // before any thread of the run's own is started
  eng::GlTextureCache::Early imagesAhead;  // until the renderer takes them
  eng::LateAudio* lateAudio = nullptr;  // the engine's sound device until it is open
  std::future<std::unique_ptr<eng::Engine>> engineMade;
  std::shared_ptr<eng::GlProgramStore> programs;  // where GlProgram keeps them too
  bool programsProblemSaid = false;
  eng::SdlWindow window;
  eng::GlRenderer renderer;
  std::unique_ptr<eng::Engine> engine;
  FrameStats stats;
  std::unique_ptr<FramePacer> pacer;
  double last = 0;
  long frames = 0;
  std::string lastScene;
};

int runWindowed(const Options& o) {
  eng::host::start(backendLog);
  auto run = std::make_shared<WindowedRun>(o);
  eng::host::exposeState([run] { return stateJson(*run->engine, true); });
  eng::host::sharePrefs([run] { return &run->engine->prefs(); });
  eng::host::run([run] { return run->frame(); }, [run] { run->finish(); });
  return 0;
}

}  // namespace

int runGame(const Options& options) {
  if (const std::string why = preflight(options); !why.empty()) {
    std::fprintf(stderr, "basketball: %s\n", why.c_str());
    return 1;
  }
  registerAllComponents();
#if defined(__EMSCRIPTEN__)
  static std::unique_ptr<RunFiles> files;  // a page's run outlives this call: so do its files
#else
  std::unique_ptr<RunFiles> files;
#endif
  try {
    // The store and log the player did not name; a scratch store lives as long as the run.
    files = std::make_unique<RunFiles>(options);
    Options o = options;
    o.prefs = files->prefs();
    o.log = files->log();
    if (files->scratch()) backendLog("prefs: a scratch store of this run, " + o.prefs + " (--prefs names one to keep)");
    // The log is not open yet: a JVM that ends the process leaves its line there itself.
    const auto lastWords = [&](const std::string& line) {
      std::fprintf(stderr, "basketball: %s\n", line.c_str());
      appendToLog(o.log, line);
    };
    if (const std::string line = installNativeRuntime(o, lastWords); !line.empty()) backendLog(line);
    return o.headless ? runHeadless(o) : runWindowed(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "basketball: %s\n", e.what());
    // An engine made beside the window has begun the run's log: the failure ends it too.
    if (files && (!earlyLines().empty() || gEngineBeside)) appendToLog(files->log(), e.what());
    gEngineBeside = false;
    earlyLines().clear();
    return 1;
  }
}

}  // namespace app
