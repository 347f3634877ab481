/*
 * Runs the game: holds its objects, clock, physics, GUI and scene loading, and moves them on one
 * frame at a time. A frame polls input, lets the gates hold or claim it, steps physics, then runs
 * scene starts, per-frame steps, routines with scheduled calls, and GUI passes before it draws.
 * Freeing waits for cleanup near the frame's end, so the bare component pointers in the step lists
 * stay good while hooks run. Adding or destroying components marks those lists dirty, and the next
 * pass that needs them makes them again in step order.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "platform/core/build_settings.h"
#include "platform/gui/gui.h"
#include "platform/gui/styles.h"
#include "platform/core/log_file.h"
#include "platform/physics/physics.h"
#include "platform/prefs/store.h"
#include "platform/render/components.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/core/cpu_clock.h"

namespace eng {

namespace {
// Set by Slot::claim and cleared by the slot's destructor.
Engine* gCurrent = nullptr;
// Numbers components in the order they are created and breaks ties in the step order. It is not
// reset with a new engine or by startOver, since only the relative order matters.
std::uint64_t gSeq = 0;
}  // namespace

Engine& Engine::current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}
Engine* Engine::currentOrNull() { return gCurrent; }

// Refuses a second engine, while claiming waits until the engine's constructor has finished its
// work.
Engine::Slot::Slot() {
  if (gCurrent) throw std::logic_error("only one engine may run at a time");
}

// An engine whose constructor threw before claiming has set none of these pointers, so there is
// nothing to undo.
Engine::Slot::~Slot() {
  if (!claimed_) return;
  gui::Context::setCurrent(nullptr);
  Loop::setRunning(nullptr);
  gCurrent = nullptr;
}

void Engine::Slot::claim(Engine* e, gui::Context* g) {
  gui::Context::setCurrent(g);
  Loop::setRunning(e);
  gCurrent = e;
  claimed_ = true;
}

// The order of the steps matters: settings are checked before any file is written, the log exists
// before the parts that may write to it, and the global pointers are claimed last, when the whole
// engine can be used through them.
Engine::Engine(EngineConfig config, std::unique_ptr<InputSource> input, std::unique_ptr<AudioDevice> audio)
    : config_(std::move(config)), inputSource_(std::move(input)), audio_(std::move(audio)), rng_(config_.seed) {
  // Read first, so bad settings touch nothing (not even the log file).
  buildSettings_ = std::make_unique<BuildSettings>(BuildSettings::load(
      config_.buildSettingsPath.empty() ? config_.assets.built + "/ads.json" : config_.buildSettingsPath));
  // A new engine is a new run of the program: class-level values start afresh.
  Registry::instance().resetClassValues();
  logSink_ = std::make_unique<LogFile>(config_.logPath, config_.logEcho);
  if (!config_.recordPath.empty()) {
    recordFile_.reset(std::fopen(config_.recordPath.c_str(), "w"));
    if (!recordFile_) throw std::runtime_error("cannot write the record file " + config_.recordPath);
  }
  // The callback goes through log(), which needs logSink_ to be in place already.
  prefs_ = PrefsStore::open(config_.prefsPath.empty() ? PrefsStore::defaultPath() : config_.prefsPath,
                            [this](const std::string& l) { log(l); });
  if (config_.prefsSaved) prefs_->onSaved(config_.prefsSaved);
  physics_ = std::make_unique<Physics>(*this);
  gui_ = std::make_unique<gui::Context>();
  scenes_ = std::make_unique<SceneList>(SceneList::load(config_.assets.source + "/scenes/scenes.json"));
  loader_ = std::make_unique<SceneLoader>(*this, config_.assets, sceneLookups(), config_.fieldSettings);
  inputFrame_.screenWidth = config_.screenWidth;
  inputFrame_.screenHeight = config_.screenHeight;
  objects_.reserve(256);
  updateList_.reserve(256);
  scheduled_.reserve(64);
  if (config_.keepRecords) records_.reserve(256);
  install(audio_.get());
  install(physics_.get());
  install(buildSettings_.get());
  slot_.claim(this, gui_.get());
}

Engine::~Engine() {
  endRepeats();
  // Components go first: their destructors may still reach the audio device.
  objects_.clear();
  // These lists refer to components that have just been freed, by pointer or by place, so they are
  // emptied too.
  updateList_.clear();
  stepList_.clear();
  guiList_.clear();
  routineOwners_.clear();
  sceneGatherer_.clear();
  pendingStart_.clear();
  // The store's last save may still log, while the log and its state are whole.
  prefs_.reset();
  endRepeats();
}

const SceneList& Engine::scenes() const { return *scenes_; }

// The lookups capture the engine and do their work when called, so handing them to the loader does
// not yet read the style sheet.
SceneLookups Engine::sceneLookups() {
  return {[this](const std::string& n) { return styles().style(n); },
          [this](const std::string& n) { return styles().skin(n); },
          [this](const std::string& n) -> const std::string& { return buildSettings_->get(n); }};
}
PhysicsWorld& Engine::physicsWorld() { return physics_->world(); }

// The style sheet is read at its first use and then kept.
const gui::StyleSheet& Engine::styles() {
  if (!styles_)
    styles_ = std::make_unique<gui::StyleSheet>(
        gui::StyleSheet::load(config_.assets.source + "/ui/styles.json", Resources::loadTexture));
  return *styles_;
}

// A pending repeat count is written first; otherwise its "line above" would point at this new
// line.
void Engine::log(std::string_view line) {
  endRepeats();
  logSink_->line(line);
}

// Writes frame, time, kind, quoted object and detail, such as 12 0.2000 hit "Ball" rim. The file
// and the kept list are independent, and either may be off.
void Engine::record(std::string_view kind, std::string_view object, std::string_view detail) {
  char head[64];
  std::snprintf(head, sizeof head, "%d %.4f ", frameCount_, time_);
  std::string line = head;
  line.append(kind).append(" \"").append(object).append("\" ").append(detail);
  if (recordFile_) {
    std::fputs(line.c_str(), recordFile_.get());
    std::fputc('\n', recordFile_.get());
  }
  if (config_.keepRecords) records_.push_back(std::move(line));
}

namespace {
// Gives a line such as: Error in per-frame step of Mover on "Ball": text.
std::string hookLine(const char* head, const char* hook, Component& c, const char* what) {
  std::string line = head;
  line.append(hook).append(" of ").append(c.typeName()).append(" on \"").append(c.gameObject().name()).append("\": ").append(what);
  return line;
}
}  // namespace

void Engine::hookFailed(const char* hook, Component& c, const char* what) {
  logError(hookLine("Error in ", hook, c, what));
}

// Goes through log() and not logError(), so a hook ended this way does not raise the error count.
void Engine::hookUnavailable(const char* hook, Component& c, const char* what) {
  log(hookLine("Ended ", hook, c, what));
}

// Each call counts as an error, even when its line is folded into a repeat. The same line in
// frames 10, 11 and 12 is written once, errorRepeats_ reaches 2, and the end of frame 13 writes
// that it repeated 2 more times.
void Engine::logError(const std::string& line) {
  ++errors_;
  // The same failure frame after frame (a missing texture drawn by a GUI pass) is one line
  // and a count, so the log stays readable; a frame without it ends the run of repeats.
  if (line == lastError_ && frameCount_ - lastErrorFrame_ <= 1) {
    ++errorRepeats_;
    lastErrorFrame_ = frameCount_;
    return;
  }
  endRepeats();
  logSink_->line(line);
  lastError_ = line;
  lastErrorFrame_ = frameCount_;
}

// Forgetting the last line makes the next error print in full, even if its text is the same.
void Engine::endRepeats() {
  if (errorRepeats_ > 0)
    logSink_->line("(the line above repeated " + std::to_string(errorRepeats_) + " more time" +
                   (errorRepeats_ == 1 ? ")" : "s)"));
  errorRepeats_ = 0;
  lastError_.clear();
}

// When currentComponent_ is set, the line names that component and hook; otherwise it stands
// alone.
void Engine::reportError(const std::string& what) {
  if (currentComponent_) {
    hookFailed(currentHook_, *currentComponent_, what.c_str());
    return;
  }
  logError("Error: " + what);
}

// Collects what the next picture needs and notes whether it differs from the last. The scene part
// must come from fresh lists, so a dirty order is rebuilt first.
void Engine::gatherRenderFrame() {
  if (updateListDirty_) rebuildUpdateList();
  bool changed = renderFrame_.screenWidth != screenWidth() || renderFrame_.screenHeight != screenHeight();
  renderFrame_.screenWidth = screenWidth();
  renderFrame_.screenHeight = screenHeight();
  // The compound assignment calls gather even when the size has already changed; a
  // short-circuiting "or" would skip filling the frame.
  changed |= sceneGatherer_.gather(renderFrame_);
  // Added up over gathers and cleared only by drawFrame, so a change seen by an extra gather is
  // still drawn.
  unshownChange_ |= changed;
  // The drawn list goes aside for the still-frame test; one gathered and never drawn (a
  // test gathering between frames) is simply written over.
  if (frameShown_) std::swap(renderFrame_.gui, lastGui_);
  frameShown_ = false;
  renderFrame_.gui = gui_->drawList();
  // Gates draw in the order they were added, so the last one is on top, which is why frame()
  // offers input to them in reverse.
  for (const auto& g : gates_) g->drawOver(renderFrame_.gui, renderFrame_.screenWidth, renderFrame_.screenHeight);
}

// ---- scenes ----

void Engine::loadScene(std::string_view name) {
  // Only notes the request; the current scene plays on until the frame's end. A second request
  // before then replaces the first.
  pendingScene_ = std::string(name);
  hasPendingScene_ = true;
}

void Engine::rereadSceneFiles(const std::vector<std::string>& sceneFiles, const std::vector<std::string>& templates) {
  loader_->forget(sceneFiles, templates);
}

void Engine::loadScene(int index) {
  if (index < 0 || index >= int(scenes_->entries.size()))
    throw std::out_of_range("no scene at position " + std::to_string(index));
  loadScene(scenes_->entries[size_t(index)].name);
}

// Loads the first scene at once instead of at a frame's end. While startFailFast_ is set, a scene
// that cannot be loaded throws to the caller, as there is no earlier scene to fall back on.
void Engine::start() {
  const std::string first = config_.firstScene.empty() ? scenes_->entries.front().name : config_.firstScene;
  if (scenes_->indexOf(first) < 0) throw DataError("no scene named '" + first + "' in the scene list");
  pendingScene_ = first;
  hasPendingScene_ = true;
  startFailFast_ = true;
  doLoadScene();
  startFailFast_ = false;
}

// Reads and builds the new scene completely before touching the old one, so after a DataError the
// old scene goes on playing and only the log and error count change.
void Engine::doLoadScene() {
  // Cleared before any hook runs, so a loadScene call made by one of the new scene's creation
  // hooks survives as the next request.
  hasPendingScene_ = false;
  const std::string name = pendingScene_;
  const int index = scenes_->indexOf(name);
  std::vector<std::shared_ptr<GameObject>> staged;
  const SceneData* data = nullptr;
  try {
    if (index < 0) throw DataError("no scene named '" + name + "' in the scene list");
    data = &loader_->scene(scenes_->entries[size_t(index)].file, &staged);
    // The loader may hand back objects along with the data; they are built here only when it gave
    // none.
    if (staged.empty()) staged = loader_->build(*data);
  } catch (const DataError& e) {
    if (startFailFast_) throw;
    ++errors_;
    log(std::string("Cannot load scene \"") + name + "\": " + e.what());
    return;
  }
  // The old scene goes, except what was kept across loads.
  for (auto& o : objects_)
    if (!o->keepOnLoad_ && !o->destroyed_ && !o->transform().parent()) destroy(*o);
  cleanup();
  std::unordered_map<std::string, std::shared_ptr<PhysicsMaterial>> mats;
  for (const auto& [n, m] : data->materials) mats[n] = std::make_shared<PhysicsMaterial>(m);
  physics_->setMaterials(std::move(mats));
  sceneName_ = name;
  sceneIndex_ = index;
  sceneLoadTime_ = time_;
  addAndStart(staged);
}

// All the objects join the list before the first hook runs, so a creation hook can find the
// others. Components are walked by index because a hook may add one to the object being walked.
void Engine::addAndStart(const std::vector<std::shared_ptr<GameObject>>& made) {
  for (auto& o : made) objects_.push_back(o);
  updateListDirty_ = true;
  // Creation hooks of all the objects, then enable hooks, then (next frame) scene start.
  for (auto& o : made)
    if (!o->destroyed_ && o->activeInHierarchy())
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        // A component added by another's creation hook has already been through componentAdded and
        // must not be created twice.
        if (c.destroyed_ || c.awoken_) continue;
        c.awoken_ = true;
        c.seq_ = ++gSeq;
        guarded("creation", c, [&] { c.awake(); });
      }
  for (auto& o : made)
    if (!o->destroyed_ && o->activeInHierarchy())
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component& c = *o->components_[i];
        if (!c.destroyed_ && c.awoken_ && c.enabled_) enableChanged(c, true);
      }
}

// ---- objects ----

GameObject& Engine::createObject(std::string name) {
  objects_.push_back(std::make_shared<GameObject>(*this, std::move(name)));
  return *objects_.back();
}

ObjRef Engine::instantiate(const Template& t, Vec3 position, Quat rotation) {
  std::vector<std::shared_ptr<GameObject>> made = loader_->buildTemplate(t);
  GameObject& root = *made.front();
  // The name and pose are set before addAndStart, so the creation hooks already see the copy where
  // it belongs.
  root.setName(t.name() + "(Clone)");
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  addAndStart(made);
  return root.ref();
}

Template Engine::objectTemplate(const std::string& name) { return loader_->objectTemplate(name); }

// On an inactive object the creation hook waits: enableChanged runs it when the component is first
// switched on.
void Engine::componentAdded(Component& c) {
  updateListDirty_ = true;
  if (!c.owner_->activeInHierarchy()) return;
  c.awoken_ = true;
  c.seq_ = ++gSeq;
  guarded("creation", c, [&] { c.awake(); });
  if (!c.destroyed_ && c.enabled_) enableChanged(c, true);
}

// Keeps enable and disable hooks strictly in pairs through enabledCalled_, so asking for the state
// it already has does nothing and callers need not check first.
void Engine::enableChanged(Component& c, bool on) {
  if (c.destroyed_) return;
  if (on && !c.enabledCalled_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      c.seq_ = ++gSeq;
      guarded("creation", c, [&] { c.awake(); });
      // The creation hook may have destroyed the component or switched it or its object off, in
      // which case the enable hook must not follow.
      if (c.destroyed_ || !c.enabled_ || !c.owner_->activeInHierarchy()) return;
    }
    c.enabledCalled_ = true;
    guarded("enable", c, [&] { c.onEnable(); });
    // Switching off and on before the start hook has run queues the component twice; runStarts
    // passes over the second entry.
    if (!c.started_) pendingStart_.push_back(&c);
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    guarded("disable", c, [&] { c.onDisable(); });
  }
}

// Brings a subtree's components in line after its root was switched on or off. Children switched
// off themselves are skipped, since their components were off before and stay so.
void Engine::activateComponents(GameObject& root) {
  // Walk the subtree; an object switched off itself keeps its children off.
  auto walk = [&](auto& self, GameObject& o) -> void {
    const bool on = o.activeInHierarchy();
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      enableChanged(c, on && c.enabled_);
      // Deactivating an object ends its routines (the loop frees them where none runs).
      if (!on)
        for (Routine& r : c.routines_) r.cancel();
    }
    for (Transform* ch : o.transform().children())
      if (ch->gameObject().active_) self(self, ch->gameObject());
  };
  walk(walk, root);
}

// Marks the subtree dead and runs its disable hooks now, while the memory stays until cleanup.
// Children go first, from a copy of the list, because a hook may change the parent's list during
// the walk.
void Engine::destroy(GameObject& o) {
  if (o.destroyed_) return;
  for (Transform* ch : std::vector<Transform*>(o.transform().children())) destroy(ch->gameObject());
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // Must come before the mark below: enableChanged ignores destroyed components, and the disable
    // hook would be lost.
    enableChanged(c, false);
    c.destroyed_ = true;
  }
  o.destroyed_ = true;
  ++Component::activityEpoch_;
  GameObject::componentsEdited();
  anyDestroyed_ = true;
  updateListDirty_ = true;
}

// Takes the engine back to the beginning without making a new one. Objects kept across loads go
// too, and the random source is seeded again so that the run can repeat. No scene is loaded here;
// start() does that.
void Engine::startOver() {
  // Walks a copy, since disable hooks may create objects and so move the list's storage.
  for (const auto& o : std::vector<std::shared_ptr<GameObject>>(objects_))
    if (!o->destroyed_) destroy(*o);
  cleanup();
  scheduled_.clear();
  Registry::instance().resetClassValues();
  physics_->world().restart();
  time_ = unscaledTime_ = sceneLoadTime_ = realTime_ = 0;
  touchClock_.reset();
  deltaTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
  errors_ = 0;
  rng_.seed(config_.seed);
  hasPendingScene_ = false;
  quit_ = false;
  endRepeats();
  // Puts the last error two frames before frame 0, outside the one-frame span that logError treats
  // as a repeat.
  lastErrorFrame_ = -2;
}

// The mark goes on the root because a scene change only examines roots; marking a child therefore
// keeps its whole tree.
void Engine::keepOnLoad(GameObject& o) { o.transform().root()->gameObject().keepOnLoad_ = true; }

// Gives the first match in list order, so among objects of the same name the one added earliest
// wins. Inactive objects are not found.
ObjRef Engine::find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->name() == name && o->activeInHierarchy()) return o->ref();
  return {};
}

ObjRef Engine::findWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->tag() == tag && o->activeInHierarchy()) return o->ref();
  return {};
}

// Frees what destroy() marked. It must not run while a pass is walking the step lists, which hold
// bare pointers to these components.
void Engine::cleanup() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  // A dead object under a living parent is detached first, or the parent would keep a pointer to a
  // freed transform. Deeper dead objects need no such step, as their parents go with them.
  for (auto& o : objects_)
    if (o->destroyed_ && o->transform().parent() && !o->transform().parent()->gameObject().destroyed_)
      o->transform().setParent(nullptr, false);
  // Has to happen before the objects are erased, because it reads the components through bare
  // pointers.
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; });
  updateListDirty_ = true;
}

// ---- the frame ----

void Engine::schedule(Component& c, std::string_view op, float delay) {
  // Checked now, so an unknown name fails at the call that scheduled it and not later in a frame.
  if (!c.typeInfo().op(op))
    throw DataError(c.typeName() + " has no operation '" + std::string(op) + "' to schedule");
  // The weak pointer does not keep the target alive. The due time is in game time: a delay of 1.5
  // asked for at 2.0 falls due at 3.5, later in real time when the game is slowed.
  scheduled_.push_back({c.weak_from_this(), std::string(op), double(time()) + double(delay)});
}

// Sorts by the type's order and then by creation number, and derives the shorter lists from the
// result. routineOwners_ holds places in updateList_, not pointers, and comes out ascending, which
// the binary searches depend on.
void Engine::rebuildUpdateList() {
  updateList_.clear();
  for (const auto& o : objects_)
    for (const auto& c : o->components_)
      if (!c->destroyed_) updateList_.push_back(c.get());
  std::stable_sort(updateList_.begin(), updateList_.end(), [](const Component* a, const Component* b) {
    return a->type_->order != b->type_->order ? a->type_->order < b->type_->order : a->seq_ < b->seq_;
  });
  stepList_.clear();
  guiList_.clear();
  routineOwners_.clear();
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    c->listIndex_ = i;
    if (c->type_->hasUpdate) stepList_.push_back(c);
    if (c->type_->hasGui) guiList_.push_back(c);
    if (!c->routines_.empty()) routineOwners_.push_back(i);
  }
  sceneGatherer_.collect(objects_);
  updateListDirty_ = false;
}

// Runs each start hook once, before the component's first per-frame step. A component that is off
// is dropped from the queue and put back by enableChanged when it is switched on.
void Engine::runStarts() {
  if (pendingStart_.empty()) return;
  std::stable_sort(pendingStart_.begin(), pendingStart_.end(), [](const Component* a, const Component* b) {
    return a->type_->order != b->type_->order ? a->type_->order < b->type_->order : a->seq_ < b->seq_;
  });
  // Walked by index, as a start hook may switch on others; these are appended and started in the
  // same pass, after the sorted ones.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    guarded("scene start", *c, [&] { c->start(); });
  }
  pendingStart_.clear();
}

void Engine::runUpdates() {
  if (updateListDirty_) rebuildUpdateList();
  // The activity check is made just before each call, so a component switched off or destroyed by
  // an earlier one in this pass is skipped.
  for (size_t i = 0; i < stepList_.size(); ++i) {
    Component* c = stepList_[i];
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    guarded("per-frame step", *c, [&] { c->update(); });
  }
}

void Engine::routinesBegan(Component& c) {
  // One not in the step order yet gets its place when the order is made again.
  const size_t i = c.listIndex_;
  // The stored place may date from an earlier order, so it is trusted only if this component
  // really stands there.
  if (i >= updateList_.size() || updateList_[i] != &c) return;
  // Inserting at the lower bound keeps the places sorted and free of duplicates.
  auto at = std::lower_bound(routineOwners_.begin(), routineOwners_.end(), i);
  if (at == routineOwners_.end() || *at != i) routineOwners_.insert(at, i);
}

// Resumes the routines that are due, drops the finished ones, then makes the scheduled calls whose
// time has come.
void Engine::runRoutines() {
  if (updateListDirty_) rebuildUpdateList();
  // In step order by place, as a walk over every component would go: one that gets its
  // first routine during the pass is visited in it when it comes later.
  for (size_t next = 0;;) {
    // Searched afresh each round because a routine may insert a place. With places 2 and 7, a
    // routine begun on 5 while 2 runs is visited next; one begun on 1 waits for the next frame.
    auto at = std::lower_bound(routineOwners_.begin(), routineOwners_.end(), next);
    if (at == routineOwners_.end()) break;
    const size_t i = *at;
    next = i + 1;
    Component* c = updateList_[i];
    if (c->destroyed_ || c->routines_.empty()) continue;
    for (size_t k = 0; k < c->routines_.size(); ++k) {
      if (c->destroyed_) break;
      // The small margin lets a wait that rounding put just above the clock still end in this
      // frame.
      if (c->routines_[k].done() || c->routines_[k].wakeAt() > time_ + 1e-9) continue;
      guarded(("routine " + c->routines_[k].name()).c_str(), *c, [&] { c->routines_[k].resume(); });
    }
    // Finished routines are erased only after the loop, since erasing inside it would shift the
    // ones not yet visited.
    if (!c->destroyed_) std::erase_if(c->routines_, [](const Routine& r) { return r.done(); });
  }
  std::erase_if(routineOwners_, [this](size_t i) {
    const Component* c = updateList_[i];
    return c->destroyed_ || c->routines_.empty();
  });
  for (size_t i = 0; i < scheduled_.size(); ++i) {
    if (scheduled_[i].due > time_ + 1e-9) continue;
    auto target = scheduled_[i].target.lock();
    // The name is copied and the entry marked done before the call, because the operation may
    // schedule more and move the vector's storage.
    const std::string op = scheduled_[i].op;
    scheduled_[i].due = -1;  // done
    if (!target || target->destroyed_) continue;
    guarded(op.c_str(), *target, [&] { target->typeInfo().op(op)->call(*target, OpArg{}); });
  }
  std::erase_if(scheduled_, [](const Scheduled& s) { return s.due < 0 || s.target.expired(); });
}

// Components draw in step order, within a single GUI pass per frame.
void Engine::runGui() {
  if (updateListDirty_) rebuildUpdateList();
  gui_->beginFrame(inputFrame_);
  gui_->beginPass();
  for (size_t i = 0; i < guiList_.size(); ++i) {
    Component* c = guiList_[i];
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    guarded("GUI pass", *c, [&] { c->onGui(); });
  }
  gui_->endPass();
}

// The game's step is clamped, but real time moves by the whole interval. After a two-second stall
// the game advances by at most kLongestStep while the real clock gains two seconds.
void Engine::frameAfter(double interval) {
  frame(std::clamp(float(interval), kShortestStep, kLongestStep), std::max(interval, 0.0));
}

void Engine::frame(float dt, double interval) {
  // The frame polls at its start; its interval is the time until the next one.
  const double polledAt = realTime_;
  realTime_ += interval;
  inputFrame_.clearEdges();
  inputFrame_.screenWidth = config_.screenWidth;
  inputFrame_.screenHeight = config_.screenHeight;
  if (inputSource_) inputSource_->poll(inputFrame_, polledAt);
  if (inputFrame_.quit) quit_ = true;
  for (const auto& g : gates_) g->tick(unscaledTime_);
  // The last holding gate in the list wins, which is also the one drawn on top.
  FrameGate* holder = nullptr;
  for (const auto& g : gates_)
    if (g->holds()) holder = g.get();
  // Tells the audio device only when the state changes, not on every held frame.
  if ((holder != nullptr) != suspended_) {
    suspended_ = !suspended_;
    audio_->suspend(suspended_);
  }
  // What the game does not see while it is held takes none of the finger's time.
  // A device without a clock of its own reads the end of the frame's interval, where game
  // time stands during the frame.
  touchClock_.advance(inputFrame_, realTime_, holder ? 0.0 : double(timeScale_));
  if (holder) {
    heldFrame(*holder, dt);
    return;
  }
  // What lands on a gate's own pictures (a banner's taps) is the gate's, topmost first.
  for (auto g = gates_.rbegin(); g != gates_.rend(); ++g) (*g)->claimInput(inputFrame_);

  // With a dt of 0.02 and a time scale of 0.5 the game moves by 0.01. At scale 0 the clock stops
  // and waiting routines stay put, yet steps and GUI passes still run.
  deltaTime_ = dt * timeScale_;
  time_ += deltaTime_;
  physics_->step(deltaTime_);

  // Starts come before steps so that a component has started by its first step, and routines
  // follow the steps so that one begun there can run in the same frame.
  runStarts();
  runUpdates();
  runRoutines();
  runGui();
  drawFrame();
  // A renderer still warming up draws more of it each frame: the scene waits for that
  // rather than have its first frame do all the rest.
  if (hasPendingScene_ && !(renderer_ && renderer_->warming())) doLoadScene();
  // Comes after drawing, so nothing that was destroyed during the frame is freed while the picture
  // is being gathered.
  cleanup();
  endFrame(dt);
}

// The holding gate takes this frame's input; the game's clock, physics, hooks and GUI
// passes stand still, and the last picture of the game stays under the gates.
void Engine::heldFrame(FrameGate& holder, float dt) {
  holder.takeInput(inputFrame_);
  inputFrame_.clearEdges();
  // Game time does not move here, though endFrame still advances the frame count and unscaled
  // time.
  deltaTime_ = 0;
  drawFrame();
  endFrame(dt);
}

// The order of adding is the stacking order. Each gate has its own allocation, so the returned
// reference outlives growth of the list.
FrameGate& Engine::addGate(std::unique_ptr<FrameGate> gate) {
  gates_.push_back(std::move(gate));
  return *gates_.back();
}

void Engine::drawFrame() {
  drawn_ = false;
  if (!renderer_) return;
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = threadCpuSeconds();
  prefetch_.clear();
  for (const auto& g : gates_) g->prefetch(prefetch_);
  if (hasPendingScene_) renderer_->sceneComing(pendingScene_, sceneName_);
  renderer_->prefetch(prefetch_);
  gatherRenderFrame();
  // Draws only if the scene or size changed, the GUI list differs from the last one, or the
  // renderer had not settled after its last picture. A still frame keeps what is on the screen.
  drawn_ = redraw_ || unshownChange_ || !(renderFrame_.gui == lastGui_);
  if (drawn_) {
    renderer_->draw(renderFrame_);
    redraw_ = !renderer_->settled();
  }
  unshownChange_ = false;
  // Set even when drawing was skipped, so the next gather puts this list aside as the one to
  // compare with.
  frameShown_ = true;
  renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // CPU time of this thread, kept beside the elapsed time above, which also includes waiting.
  renderCpuSeconds_ = threadCpuSeconds() - cpu0;
}

void Engine::endFrame(float dt) {
  prefs_->retry();  // saves what a lock or a full disk held back, when it is due
  // Compared before frameCount_ moves on: a last error older than this frame means the run of
  // repeats is over.
  if (errorRepeats_ > 0 && lastErrorFrame_ < frameCount_) endRepeats();
  ++frameCount_;
  unscaledTime_ += dt;
  // Called last, so the observer sees the new frame count and the finished state of the frame.
  if (observer_) observer_(*this);
}

void Engine::run(int frames) {
  // A quit request is looked at between frames, so the frame that received it still runs to its
  // end.
  for (int i = 0; i < frames && !quit_; ++i) frame();
}

}  // namespace eng
