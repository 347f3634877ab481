#pragma once
// Vectors, rotations and rectangles as the game uses them. World space is y-up with
// +z forward and +x right (a left-handed frame): a camera looks along its +z.
#include <limits>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// A float's value as an integer of type I, toward zero as a cast goes; NaN reads as 0 and
// a value past the type's ends stops at them, where a plain cast is undefined. Every
// conversion of a computed or loaded float to a count, an index or a size goes here.
template <class I>
constexpr I toInt(double v) {
  static_assert(std::is_integral_v<I>);
  if (!(v == v)) return 0;
  if (v <= double(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  if (v >= double(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}
// The same, rounded to the nearest whole number.
template <class I>
constexpr I roundToInt(double v) {
  return toInt<I>(v < 0 ? v - 0.5 : v + 0.5);
}

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// (x, y, width, height) with the origin at the top-left; a point is inside when
// x >= left, x < left + width, y >= top and y < top + height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.f, 1.f); }
// -1 for negative values, 1 otherwise (zero counts as positive).
inline float sign(float v) { return v < 0.f ? -1.f : 1.f; }

// Euler angles in degrees, applied z first, then x, then y.
Quat quatFromEuler(Vec3 degrees);
// Rotation whose +z points along forward and whose +y is as close to up as possible.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// Unsigned angle in degrees; a vector of length <= 1e-5 normalises to zero (90 degrees).
float angleBetween(Vec3 a, Vec3 b);
// Translation, rotation, scale.
Mat4 trs(Vec3 t, Quat r, Vec3 s);

}  // namespace eng
