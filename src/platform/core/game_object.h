#pragma once
// An object of a scene: name, tag, active flag, transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace eng {

struct TypeInfo;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Loop& loop, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void setName(std::string n) {
    name_ = std::move(n);
    Transform::hierarchyEdited();
  }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  bool activeSelf() const { return active_; }
  // Kept up to date as flags and parents change, not walked up on every ask.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Enable and disable hooks follow for every component whose state changes.
  void setActive(bool on);
  // The flag alone, before the object joins the scene (no hooks run).
  void setActiveFlag(bool on) {
    active_ = on;
    refreshActive();
  }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Loop& loop() const { return *loop_; }
  bool destroyed() const { return destroyed_; }
  ObjRef ref() { return ObjRef(shared_from_this()); }
  // "Parent/Child" from the root.
  std::string path() const;

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  Ref<T> getComponentRef() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (componentAs<T>(c.get())) return Ref<T>(std::static_pointer_cast<T>(c));
    return {};
  }
  // A component the caller cannot do without: a missing one throws MissingReferenceError
  // naming the object and the type.
  template <class T>
  T& require() const {
    if (auto* t = getComponent<T>()) return *t;
    missingComponent(typeid(T));
  }
  // By registered type name; nullptr when the object has none.
  Component* getComponent(std::string_view typeName) const;
  template <class T>
  T& addComponent();
  Component& addComponent(const TypeInfo& type);
  // For the scene loader: adds the component without running any hook.
  Component& attach(const TypeInfo& type);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Calls `op` on every component of this object that registered it; false if none did.
  bool sendMessage(std::string_view op);

  // Active objects only, as the game expects; an empty handle when none matches.
  static ObjRef find(std::string_view name);
  static ObjRef findWithTag(std::string_view tag);

  void hierarchyChanged();
  // Works the kept active-in-hierarchy flag out again, for this object and below.
  void refreshActive();

  // Moves on whenever any object gains a component or any is destroyed: a component found
  // by type on an object stays the answer while it is the same.
  static std::uint64_t componentsVersion() { return componentsVersion_; }
  static void componentsEdited() { ++componentsVersion_; }

 private:
  inline static std::uint64_t componentsVersion_ = 1;
  friend class Engine;
  [[noreturn]] void missingComponent(std::type_index type) const;
  Loop* loop_;
  std::string name_;
  std::string tag_;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool keepOnLoad_ = false;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

inline bool isDestroyed(const GameObject& o) { return o.destroyed(); }

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

template <class T>
T& Component::require() const {
  return owner_->require<T>();
}

}  // namespace eng

#include "platform/core/registry.h"

namespace eng {
template <class T>
T& GameObject::addComponent() {
  return static_cast<T&>(addComponent(Registry::instance().of<T>()));
}
}  // namespace eng
