#pragma once
// The running loop as the object model and the facilities see it, declared here so that
// the ground floor knows no loop: objects and components tell it of their changes, the
// facilities' components ask it for the time, the log and the record, and find the
// facilities it installed by their type (the audio device, physics, ...). The engine is
// the one implementation; game code never includes this header: it has the facades
// (objects.h, debug_log.h, game_time.h, ...).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"

namespace eng {

class Component;
class GameObject;

namespace detail {
std::size_t nextFacilityId();
template <class T>
std::size_t facilityId() {
  static const std::size_t id = nextFacilityId();
  return id;
}
}  // namespace detail

// A facility that follows changes of the object model which no component hook tells
// (physics: a body that joins or leaves a parent switches between flying and following).
class ObjectListener {
 public:
  virtual void hierarchyChanged(GameObject& o) = 0;

 protected:
  ~ObjectListener() = default;
};

class Loop {
 public:
  static Loop* running();  // nullptr when no loop runs
  static Loop& current();  // throws std::logic_error when no loop runs

  // A facility the loop installed; throws std::logic_error when it has none of that type.
  template <class T>
  T& facility() const {
    if (T* f = findFacility<T>()) return *f;
    throw std::logic_error("no such facility is installed");
  }
  // The same, or nullptr.
  template <class T>
  T* findFacility() const {
    const std::size_t i = detail::facilityId<T>();
    return i < facilities_.size() ? static_cast<T*>(facilities_[i]) : nullptr;
  }

  virtual float time() const = 0;
  virtual float deltaTime() const = 0;
  virtual void log(std::string_view line) = 0;
  // What a facility was asked to do: "FRAME TIME kind \"object\" detail".
  virtual void record(std::string_view kind, std::string_view object, std::string_view detail) = 0;
  virtual ObjRef find(std::string_view name) const = 0;
  virtual ObjRef findWithTag(std::string_view tag) const = 0;

  // What the object model tells the loop.
  virtual void componentAdded(Component& c) = 0;
  virtual void enableChanged(Component& c, bool nowActive) = 0;
  // The object's active state in its hierarchy changed: its subtree's components follow.
  virtual void activateComponents(GameObject& o) = 0;
  virtual void schedule(Component& c, std::string_view op, float delay) = 0;
  // The component has routines again: the loop resumes them from its next pass on.
  virtual void routinesBegan(Component& c) = 0;

  // The object moved to another parent: every listener hears of it, in the order they
  // subscribed. A listener unsubscribes before it goes.
  void hierarchyChanged(GameObject& o) {
    for (ObjectListener* l : listeners_) l->hierarchyChanged(o);
  }
  void subscribe(ObjectListener& l) { listeners_.push_back(&l); }
  void unsubscribe(ObjectListener& l) { std::erase(listeners_, &l); }

  // Runs a hook as the loop does: what it throws ends it with one log line.
  template <class F>
  void guarded(const char* hook, Component& c, F&& f) {
    using Fn = std::remove_reference_t<F>;
    runGuarded(hook, c, [](void* p) { (*static_cast<Fn*>(p))(); }, const_cast<void*>(static_cast<const void*>(&f)));
  }

 protected:
  Loop() = default;
  ~Loop() = default;
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  static void setRunning(Loop* h);
  template <class T>
  void install(T* f) {
    const std::size_t i = detail::facilityId<T>();
    if (facilities_.size() <= i) facilities_.resize(i + 1, nullptr);
    facilities_[i] = const_cast<void*>(static_cast<const void*>(f));
  }
  virtual void runGuarded(const char* hook, Component& c, void (*call)(void*), void* f) = 0;

 private:
  std::vector<void*> facilities_;
  std::vector<ObjectListener*> listeners_;
};

}  // namespace eng
