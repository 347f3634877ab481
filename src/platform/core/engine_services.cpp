/*
 * Forwards calls to the engine, so that code which includes only the Services header needs no
 * definition of Engine. Calls that take an Engine work on that one; the two lookups take none and
 * go through Engine::current(), which throws std::logic_error when no engine runs, where running()
 * returns null. The notices to the loop reach private members of Engine through its friend
 * declaration.
 */
#include "platform/core/engine_services.h"

#include "platform/core/engine.h"

namespace eng {

Engine* Services::running() { return Engine::currentOrNull(); }
ObjRef Services::find(std::string_view name) { return Engine::current().find(name); }
ObjRef Services::findWithTag(std::string_view tag) { return Engine::current().findWithTag(tag); }

float Services::time(const Engine& e) { return e.time(); }
float Services::deltaTime(const Engine& e) { return e.deltaTime(); }
void Services::log(Engine& e, std::string_view line) { e.log(line); }
void Services::record(Engine& e, std::string_view kind, std::string_view object, std::string_view detail) {
  e.record(kind, object, detail);
}

AudioDevice& Services::audio(Engine& e) { return e.audio(); }
Physics& Services::physics(Engine& e) { return e.physics(); }
PhysicsWorld& Services::physicsWorld(Engine& e) { return e.physicsWorld(); }
const gui::StyleSheet& Services::styles(Engine& e) { return e.styles(); }
const BuildSettings& Services::buildSettings(Engine& e) { return e.buildSettings(); }

void Services::componentAdded(Engine& e, Component& c) { e.componentAdded(c); }
void Services::enableChanged(Engine& e, Component& c, bool nowActive) { e.enableChanged(c, nowActive); }
void Services::activateComponents(Engine& e, GameObject& o) { e.activateComponents(o); }
void Services::schedule(Engine& e, Component& c, std::string_view op, float delay) { e.schedule(c, op, delay); }
void Services::routinesBegan(Engine& e, Component& c) { e.routinesBegan(c); }

// The header's template has reduced the callable to a function and an address; the lambda joins
// them again for guarded(). The address is used only during this call.
void Services::runGuarded(Engine& e, const char* hook, Component& c, void (*call)(void*), void* f) {
  e.guarded(hook, c, [&] { call(f); });
}

}  // namespace eng
