/*
 * Keeps an object's cached active state and component list in step with edits and passes the
 * changes on to the loop. State is updated before the loop is told, so the loop finds the new
 * values. Lookups and messages skip destroyed components.
 */
#include "platform/core/game_object.h"

#include "platform/core/loop.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"

namespace eng {

GameObject::GameObject(Loop& loop, std::string name) : loop_(&loop), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::missingComponent(std::type_index type) const {
  throw MissingReferenceError("\"" + name_ + "\" has no " + typeNameOf(type));
}

// Reads only one level up, so the parent's flag must already be current; the recursion sets each
// object before its children. A child with active_ true under an inactive parent gets false.
void GameObject::refreshActive() {
  const Transform* p = transform_.parent();
  const bool on = active_ && (!p || p->gameObject().activeInHierarchy_);
  activeInHierarchy_ = on;
  ++Component::activityEpoch_;
  for (Transform* ch : transform_.children()) ch->gameObject().refreshActive();
}

void GameObject::setActive(bool on) {
  if (active_ == on) return;
  const bool was = activeInHierarchy();
  active_ = on;
  refreshActive();
  // Under an inactive parent the effective state stays false either way, so the loop is not told.
  if (activeInHierarchy() != was) loop_->activateComponents(*this);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
  return p;
}

Component* GameObject::getComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->destroyed() && c->typeName() == typeName) return c.get();
  return nullptr;
}

Component& GameObject::attach(const TypeInfo& type) {
  auto c = type.create();
  c->owner_ = this;
  c->type_ = &type;
  c->typeId_ = type.id;
  components_.push_back(c);
  componentsEdited();
  return *c;
}

Component& GameObject::addComponent(const TypeInfo& type) {
  Component& c = attach(type);
  loop_->componentAdded(c);
  return c;
}

bool GameObject::sendMessage(std::string_view op) {
  bool any = false;
  // Indexed, with the size read again each turn, because an op may add components and reallocate
  // the list; those are then reached too.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed()) continue;
    if (const OpInfo* info = c.typeInfo().op(op)) {
      any = true;
      info->call(c, OpArg{});
    }
  }
  return any;
}

ObjRef GameObject::find(std::string_view name) { return Loop::current().find(name); }
ObjRef GameObject::findWithTag(std::string_view tag) { return Loop::current().findWithTag(tag); }

void GameObject::hierarchyChanged() {
  refreshActive();
  loop_->hierarchyChanged(*this);
}

}  // namespace eng
