#pragma once
// Handles to objects and components that know when their target is destroyed.
// Dereferencing a missing one throws MissingReferenceError.
#include <memory>
#include <string>

#include "platform/core/errors.h"

namespace eng {

class GameObject;
class Component;

bool isDestroyed(const GameObject& o);
bool isDestroyed(const Component& c);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(const std::shared_ptr<T>& p) : p_(p) {}
  template <class U>
  Ref(const Ref<U>& o) : p_(o.weak()) {}

  // True while the target exists and has not been destroyed.
  bool alive() const {
    auto s = p_.lock();
    return s && !isDestroyed(*s);
  }
  explicit operator bool() const { return alive(); }
  T* get() const {
    auto s = p_.lock();
    if (!s || isDestroyed(*s)) throw MissingReferenceError(missingText());
    return s.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  T* tryGet() const {
    auto s = p_.lock();
    return s && !isDestroyed(*s) ? s.get() : nullptr;
  }
  const std::weak_ptr<T>& weak() const { return p_; }
  bool operator==(const Ref& o) const { return !p_.owner_before(o.p_) && !o.p_.owner_before(p_); }
  void reset() { p_.reset(); }

 private:
  static std::string missingText() {
    return "The reference is missing or its object has been destroyed";
  }
  std::weak_ptr<T> p_;
};

using ObjRef = Ref<GameObject>;

}  // namespace eng
