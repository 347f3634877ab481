#pragma once
// Bullet collision shapes from shape descriptions; used by the physics world only.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/world.h"

namespace eng {

struct BuiltShape {
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a compound root
  std::unique_ptr<btCollisionShape> root;                // declared last: goes first
};

// Scale multiplies box extents and offsets per axis; a radius takes the largest axis it spans.
BuiltShape buildShape(const ShapeDesc& desc, Vec3 scale);

}  // namespace eng
