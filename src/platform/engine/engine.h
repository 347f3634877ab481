#pragma once
// The game loop and everything it owns: the objects of the loaded scene, time, routines
// and scheduled calls, physics, input, audio, GUI, preferences and the debug log.
// One frame: input; the frame gates, which may hold the game still (frame_gate.h); game
// time and physics; per-frame hooks; routines and scheduled calls; GUI passes and
// rendering; then a scene change, if one was asked for.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/audio/device.h"
#include "platform/core/game_object.h"
#include "platform/core/loop.h"
#include "platform/engine/frame_gate.h"
#include "platform/input/state.h"
#include "platform/input/touch_clock.h"
#include "platform/render/frame.h"
#include "platform/render/gather.h"
#include "platform/core/resources.h"
#include "platform/scene/field_setting.h"

namespace eng {

class BuildSettings;
class PhysicsWorld;
class PrefsStore;
class SceneLoader;
class Physics;
class LogFile;
struct SceneList;
struct SceneLookups;
namespace gui {
class Context;
class StyleSheet;
}  // namespace gui

struct EngineConfig {
  std::string firstScene;         // empty: position 0 of the scene list
  float dt = 1.f / 60.f;          // frame time when the loop is stepped with no real clock
  std::uint32_t seed = 1;
  std::string prefsPath;          // empty: the per-user preference folder
  std::function<void()> prefsSaved;  // after every committed preferences set (see PrefsStore::onSaved)
  std::string logPath;            // empty: standard error
  bool logEcho = false;           // a log file's lines go to standard error too
  std::string recordPath;         // what the facilities were asked to do, one line each; empty: none
  bool keepRecords = false;       // also keep those lines in memory, for records()
  int screenWidth = 1280, screenHeight = 800;
  Platform platform = currentPlatform();
  bool authoring = false;
  AssetPaths assets = AssetPaths::defaults();
  std::string buildSettingsPath;  // empty: the one the build copied beside the assets
  std::vector<FieldSetting> fieldSettings;  // checked when the engine starts
};

class Engine final : public Loop {
 public:
  Engine(EngineConfig config, std::unique_ptr<InputSource> input, std::unique_ptr<AudioDevice> audio);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();  // throws std::logic_error when no engine runs
  static Engine* currentOrNull();

  // Loads the first scene (creation, enable and scene-start order as for any load).
  void start();
  // One frame of `dt` seconds, of game step and of real time alike.
  void frame(float dt) { frame(dt, dt); }
  void frame() { frame(config_.dt); }
  // One frame `interval` seconds of real time after the last (a window's or a page's):
  // the game steps at most kLongestStep, so a long stall (a dragged window, a hidden tab,
  // a slow phone) throws no ball through the floor; the touch clock takes the whole
  // interval, so a finger is measured as it moved.
  static constexpr float kShortestStep = 1e-4f, kLongestStep = 0.1f;
  void frameAfter(double interval);
  void run(int frames);
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

  // Scenes.
  void loadScene(std::string_view name);  // at the end of the frame
  void loadScene(int index);
  // The engine as a new run of the program finds it, for a tool that plays many runs on
  // one engine: every object goes (those kept across loads too), class values start
  // afresh, the clocks and the frame count go back to zero, the time scale to 1, the
  // random numbers to the seed, the physics world starts empty, and no scene change, quit
  // or error count is left. What was read from files (scenes, styles, settings) and the
  // preferences store stay.
  void startOver();
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  const SceneList& scenes() const;
  // These scene files (by file name) and templates (by name) are read again at their next
  // use, not taken from what was parsed before (a tool that changes them while the game
  // runs); every other file stays as it was parsed.
  void rereadSceneFiles(const std::vector<std::string>& sceneFiles, const std::vector<std::string>& templates);

  // Objects.
  GameObject& createObject(std::string name);
  ObjRef instantiate(const Template& t, Vec3 position, Quat rotation);
  // A template file by name (assets/templates/NAME.json); throws DataError if it is bad.
  Template objectTemplate(const std::string& name);
  void destroy(GameObject& o);
  void keepOnLoad(GameObject& o);
  ObjRef find(std::string_view name) const override;
  ObjRef findWithTag(std::string_view tag) const override;
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

  // Time.
  float time() const override { return float(time_); }
  float deltaTime() const override { return deltaTime_; }
  float unscaledTime() const { return float(unscaledTime_); }
  // The frames' real intervals summed, uncapped: a scripted device's clock (a frame polls
  // at its start, before its own interval is added).
  double realTime() const { return realTime_; }
  // Seconds on the clock that touches are measured by (touch_clock.h).
  double touchTime() const { return touchClock_.now(); }
  float timeSinceLevelLoad() const { return float(time_ - sceneLoadTime_); }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  int frameCount() const { return frameCount_; }

  // Facilities.
  const InputFrame& input() const { return inputFrame_; }
  AudioDevice& audio() { return *audio_; }
  PhysicsWorld& physicsWorld();
  Physics& physics() { return *physics_; }
  PrefsStore& prefs() { return *prefs_; }
  gui::Context& gui() { return *gui_; }
  const BuildSettings& buildSettings() const { return *buildSettings_; }
  // A gate holds the game this frame (see frame_gate.h): no input reaches it, and game
  // time, physics, routines and scheduled calls stand still, as for a phone app under
  // another screen.
  bool suspended() const { return suspended_; }
  // Gates in front of the game, the last added on top; the engine keeps them.
  FrameGate& addGate(std::unique_ptr<FrameGate> gate);
  // Makes a facility the program made (an ad service, ...) one that the running loop's
  // components find by its type (Loop::facility).
  template <class T>
  void provide(T& facility) {
    install(&facility);
  }
  const gui::StyleSheet& styles();
  std::mt19937& random() { return rng_; }
  const EngineConfig& config() const { return config_; }
  // The window's size in pixels, for the frames that follow (and what start() sees).
  void setScreenSize(int w, int h) {
    config_.screenWidth = inputFrame_.screenWidth = w;
    config_.screenHeight = inputFrame_.screenHeight = h;
  }
  // Where input comes from, for an engine made before its window.
  void setInput(std::unique_ptr<InputSource> input) { inputSource_ = std::move(input); }
  int screenWidth() const { return inputFrame_.screenWidth; }
  int screenHeight() const { return inputFrame_.screenHeight; }

  void log(std::string_view line) override;
  // Sounds, animation clips and emitter switches, as asked for: "FRAME TIME kind \"object\" detail".
  void record(std::string_view kind, std::string_view object, std::string_view detail) override;
  // Kept only with EngineConfig::keepRecords: a long run must not grow with them.
  const std::vector<std::string>& records() const { return records_; }
  int errorCount() const { return errors_; }
  // Runs a hook, catching what it throws: one log line naming hook, component and object.
  template <class F>
  void guarded(const char* hook, Component& c, F&& f) {
    const char* outerHook = currentHook_;
    Component* outer = currentComponent_;
    currentHook_ = hook;
    currentComponent_ = &c;
    try {
      f();
    } catch (const UnavailableError& e) {
      if (!e.repeat()) hookUnavailable(hook, c, e.what());
    } catch (const std::exception& e) {
      hookFailed(hook, c, e.what());
    }
    currentHook_ = outerHook;
    currentComponent_ = outer;
  }
  // Reports an error as a failing hook would, but lets the hook go on: for optional
  // services whose absence must not stop the game.
  void reportError(const std::string& what);

  // Rendering: when set, every frame is drawn through it, except a frame equal to the
  // last one drawn (a still menu or pause window): nothing is drawn or shown for it.
  void setRenderer(Renderer* r) {
    renderer_ = r;
    redraw_ = true;
  }
  // The next frame is drawn even if nothing in it changed (the window lost its picture).
  void requestRedraw() { redraw_ = true; }
  // Whether the last frame was drawn and shown.
  bool frameDrawn() const { return drawn_; }
  const RenderFrame& renderFrame() const { return renderFrame_; }
  // Wall time of the last frame's gathering and drawing, in seconds.
  double renderSeconds() const { return renderSeconds_; }
  // The same in CPU time of the loop's thread.
  double renderCpuSeconds() const { return renderCpuSeconds_; }
  void gatherRenderFrame();
  // Called at the end of each frame (autoplayers, recorders).
  void setFrameObserver(std::function<void(Engine&)> f) { observer_ = std::move(f); }

 private:
  // The object model's notices (see Loop).
  void componentAdded(Component& c) override;
  void schedule(Component& c, std::string_view op, float delay) override;
  void routinesBegan(Component& c) override;
  void enableChanged(Component& c, bool nowActive) override;
  void activateComponents(GameObject& o) override;
  void runGuarded(const char* hook, Component& c, void (*call)(void*), void* f) override {
    guarded(hook, c, [&] { call(f); });
  }

  // Registers the engine as the running one once it is fully made, and undoes that
  // however the engine goes, also when its constructor throws halfway.
  class Slot {
   public:
    Slot();  // throws std::logic_error when another engine runs
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    void claim(Engine* e, gui::Context* g);

   private:
    bool claimed_ = false;
  };
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  SceneLookups sceneLookups();
  void hookFailed(const char* hook, Component& c, const char* what);
  void logError(const std::string& line);
  void endRepeats();
  void hookUnavailable(const char* hook, Component& c, const char* what);
  void doLoadScene();
  void addAndStart(const std::vector<std::shared_ptr<GameObject>>& made);
  void runStarts();
  void runUpdates();
  void runRoutines();
  void runGui();
  void frame(float dt, double interval);
  void heldFrame(FrameGate& holder, float dt);
  void drawFrame();
  void endFrame(float dt);
  void cleanup();
  void rebuildUpdateList();

  Slot slot_;  // first in, last out
  EngineConfig config_;
  std::unique_ptr<InputSource> inputSource_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<LogFile> logSink_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<gui::Context> gui_;
  std::unique_ptr<gui::StyleSheet> styles_;
  std::unique_ptr<SceneList> scenes_;
  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<BuildSettings> buildSettings_;
  std::vector<std::unique_ptr<FrameGate>> gates_;
  bool suspended_ = false;
  std::vector<std::string> prefetch_;  // the gates' pictures, for the renderer to hold
  std::mt19937 rng_;

  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> updateList_;  // every component, in step order
  std::vector<Component*> stepList_, guiList_;  // those with a per-frame step / GUI pass
  // Places in updateList_ of the components that have routines, in order: a frame's
  // routine pass costs what runs, not what exists.
  std::vector<std::size_t> routineOwners_;
  // What a frame's picture is gathered from (cameras, lights, meshes, emitters), in
  // object order, made again when the step list is.
  SceneGatherer sceneGatherer_;
  bool updateListDirty_ = true;
  std::vector<Component*> pendingStart_;
  struct Scheduled {
    std::weak_ptr<Component> target;
    std::string op;
    double due;
  };
  std::vector<Scheduled> scheduled_;

  InputFrame inputFrame_;
  // Gathered over itself every frame. Whether it differs from the last frame drawn is
  // known from the gathering for the scene and from lastGui_ (the GUI list of the frame
  // before) for the GUI.
  RenderFrame renderFrame_;
  gui::DrawList lastGui_;
  bool frameShown_ = false;    // renderFrame_ is the last frame drawn, or one equal to it
  bool unshownChange_ = false;  // a gathering since the last frame drawn changed its scene
  Renderer* renderer_ = nullptr;
  bool redraw_ = true, drawn_ = false;
  std::function<void(Engine&)> observer_;

  std::string sceneName_;
  int sceneIndex_ = -1;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  bool quit_ = false;
  bool anyDestroyed_ = false;
  bool startFailFast_ = false;
  std::vector<std::string> records_;
  std::unique_ptr<std::FILE, FileCloser> recordFile_;
  // An error line repeated in consecutive frames is written once, then counted.
  std::string lastError_;
  int lastErrorFrame_ = -2;
  int errorRepeats_ = 0;

  double time_ = 0, unscaledTime_ = 0, sceneLoadTime_ = 0, realTime_ = 0;
  TouchClock touchClock_;
  float deltaTime_ = 0, timeScale_ = 1;
  int frameCount_ = 0;
  int errors_ = 0;
  double renderSeconds_ = 0, renderCpuSeconds_ = 0;
  const char* currentHook_ = nullptr;
  Component* currentComponent_ = nullptr;
};

}  // namespace eng
