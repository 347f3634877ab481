#pragma once
// A behaviour attached to an object. The game loop calls the hooks a component
// overrides; a hook that throws ends there and the loop logs it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct TypeInfo;
class Engine;
class Loop;

struct Collision {
  Collider* other = nullptr;       // the collider that was hit
  GameObject* otherObject = nullptr;
  Vec3 relativeVelocity{0};        // just before the contact
  Vec3 point{0};
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Hooks. awake: the object was created; start: before the component's first frame.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onGui() {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const TypeInfo& typeInfo() const { return *type_; }
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  // Moves on whenever a component is switched on or off, or an object's activity in the
  // scene may have changed: a list of the live ones made from these flags is made again
  // when it moves, instead of asking every flag every frame.
  static std::uint64_t activityEpoch() { return activityEpoch_; }

  template <class T>
  T* getComponent() const;
  // The registered type's position in the type table (-1 before the component is attached).
  int typeId() const { return typeId_; }
  // The same component of this object, or MissingReferenceError when there is none.
  template <class T>
  T& require() const;

  // Runs the routine until its first wait; it then resumes in game time.
  void startRoutine(Routine r, std::string name = "routine");
  // Runs the operation registered under `op` after `delay` seconds of game time.
  void invoke(std::string_view op, float delay);
  void sendMessage(std::string_view op);

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  int typeId_ = -1;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran last (not onDisable)
  bool destroyed_ = false;
  unsigned long long seq_ = 0;  // creation order, for a stable step order
  std::size_t listIndex_ = SIZE_MAX;  // place in the loop's step order, once it has one
  std::vector<Routine> routines_;
  static inline std::uint64_t activityEpoch_ = 0;
};

inline bool isDestroyed(const Component& c) { return c.destroyed(); }

// The component as a T, or nullptr. Whether a registered type is a T is asked of the
// language (dynamic_cast) once per pair and then read back by type id: lookups by type
// run every frame, and the language's cast cost a quarter of a court frame.
template <class T>
T* componentAs(Component* c) {
  static std::vector<signed char> known;  // by type id: -1 not asked yet, 0 no, 1 yes
  const int id = c->typeId();
  if (id < 0) return dynamic_cast<T*>(c);
  if (static_cast<size_t>(id) >= known.size()) known.resize(static_cast<size_t>(id) + 1, -1);
  signed char& k = known[static_cast<size_t>(id)];
  if (k < 0) k = dynamic_cast<T*>(c) != nullptr;
  return k ? static_cast<T*>(c) : nullptr;
}

}  // namespace eng
