/*
 * Keeps a component's switches and routines and passes what concerns timing on to its owner's
 * loop.
 */
#include "platform/core/component.h"

#include "platform/core/loop.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace eng {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Moves even when the owner is inactive, though the loop is told only for an active one.
  ++activityEpoch_;
  if (owner_->activeInHierarchy()) owner_->loop().enableChanged(*this, on);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::startRoutine(Routine r, std::string name) {
  if (!r.valid() || destroyed_) return;
  r.setName(std::move(name));
  routines_.push_back(std::move(r));
  // Only the step from no routines to one is announced; a routine added beside others brings no
  // second notice.
  if (routines_.size() == 1) owner_->loop().routinesBegan(*this);
  const size_t i = routines_.size() - 1;
  // Runs to its first wait now; an error there belongs to the caller.
  routines_[i].resume();
}

void Component::invoke(std::string_view op, float delay) { owner_->loop().schedule(*this, op, delay); }

void Component::sendMessage(std::string_view op) { owner_->sendMessage(op); }

}  // namespace eng
