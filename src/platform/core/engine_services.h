#pragma once
// The running engine as the platform's own facilities see it: the few services that the
// object model, the scene loader and the platform's components (audio source, collider,
// animation, particles) need, and the notices they give the loop. Game code never
// includes this header: it has the facades (objects.h, debug_log.h, game_time.h, ...).
#include <string_view>
#include <type_traits>

#include "platform/core/ref.h"

namespace eng {

class AudioDevice;
class BuildSettings;
class Component;
class Engine;
class GameObject;
class Physics;
class PhysicsWorld;
namespace gui {
class StyleSheet;
}  // namespace gui

class Services {
 public:
  static Engine* running();  // nullptr when no engine runs
  static ObjRef find(std::string_view name);
  static ObjRef findWithTag(std::string_view tag);

  static float time(const Engine& e);
  static float deltaTime(const Engine& e);
  static void log(Engine& e, std::string_view line);
  static void record(Engine& e, std::string_view kind, std::string_view object, std::string_view detail);

  static AudioDevice& audio(Engine& e);
  static Physics& physics(Engine& e);
  static PhysicsWorld& physicsWorld(Engine& e);
  static const gui::StyleSheet& styles(Engine& e);
  static const BuildSettings& buildSettings(Engine& e);

  // What the object model tells the loop.
  static void componentAdded(Engine& e, Component& c);
  static void enableChanged(Engine& e, Component& c, bool nowActive);
  static void activateComponents(Engine& e, GameObject& o);
  static void schedule(Engine& e, Component& c, std::string_view op, float delay);
  // The component has routines again: the loop resumes them from its next pass on.
  static void routinesBegan(Engine& e, Component& c);

  // Runs a hook as the loop does: what it throws ends it with one log line.
  template <class F>
  static void guarded(Engine& e, const char* hook, Component& c, F&& f) {
    using Fn = std::remove_reference_t<F>;
    runGuarded(e, hook, c, [](void* p) { (*static_cast<Fn*>(p))(); },
               const_cast<void*>(static_cast<const void*>(&f)));
  }

 private:
  static void runGuarded(Engine& e, const char* hook, Component& c, void (*call)(void*), void* f);
};

}  // namespace eng
