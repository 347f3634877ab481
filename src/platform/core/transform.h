#pragma once
// Position, rotation and scale of an object, relative to its parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat r);
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const {
    if (rotationDirty_) refreshRotation();
    return rotation_;
  }
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }

  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  // Local to world, kept until this transform or one above it changes.
  const Mat4& worldMatrix() const {
    if (worldDirty_) refreshWorld();
    return world_;
  }
  // Differs from every earlier stamp of any transform each time worldMatrix() takes a new
  // value, and only then: one who kept a copy of the matrix with its stamp knows the copy
  // is still right when the stamps match.
  std::uint64_t worldStamp() const {
    if (worldDirty_) refreshWorld();
    return worldStamp_;
  }
  Vec3 transformPoint(Vec3 local) const;
  // Rotation only: neither scale nor position applies.
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays is true.
  void setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();

  // Moves on whenever any transform changes parent or any object its name: what was found
  // by name below an object (animated joints) stays good while it is the same.
  static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }
  static void hierarchyEdited() { ++hierarchyVersion_; }

 private:
  inline static std::uint64_t hierarchyVersion_ = 1;
  void localChanged();  // the local pose changed: its matrix and the world's are made again
  void moved();         // this or a transform above it changed: the world matrix is made again
  void refreshWorld() const;
  void refreshRotation() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPos_{0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 local_{1};
  mutable Mat4 world_{1};
  mutable std::uint64_t worldStamp_ = 0;
  mutable Quat rotation_{1, 0, 0, 0};  // the world rotation, kept like the world matrix
  mutable bool localDirty_ = true;
  mutable bool worldDirty_ = true;
  mutable bool rotationDirty_ = true;
};

}  // namespace eng
