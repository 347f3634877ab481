#pragma once
// What game code asks of the running scene beyond one object: copying a template into
// it, taking an object out of it, and keeping one beyond it.
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eng {

class GameObject;
class Template;

namespace Objects {
// A copy of the template, named after it with "(Clone)", at the given place.
ObjRef instantiate(const Template& t, Vec3 position, Quat rotation);
// At the end of the frame; its components stop receiving hooks at once.
void destroy(GameObject& o);
// The object (its whole hierarchy) survives every later scene load.
void keepOnLoad(GameObject& o);
}  // namespace Objects

}  // namespace eng
