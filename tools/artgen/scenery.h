#pragma once
// Pieces of the arena shared by several pictures: court markings, hardwood and the crowd.
#include <cstdint>

#include "canvas.h"

namespace art {

// A regulation half court in metres: X across (0 on the hoop's axis), Z from the baseline.
namespace court {
constexpr float halfWidth = 7.62f, length = 14.33f, hoopZ = 1.575f, keyHalf = 2.44f, freeThrowZ = 5.79f,
                freeThrowR = 1.83f, threeR = 7.24f, cornerX = 6.71f, restrictedR = 1.25f, centreR = 1.83f,
                lineWidth = 0.07f;
}  // namespace court

// Distance in metres to the nearest painted line, negative on the line.
float courtLineDistance(float X, float Z);
bool inKey(float X, float Z);
bool inCentreCircle(float X, float Z);

// Maple planks running along Z, with staggered joints and a soft grain of strength `grain`.
Color hardwood(float X, float Z, float grain, uint32_t seed);

// The painted floor: wood, tinted key and centre circle, white lines. `lineScale` is pixels
// per metre at the point, so lines stay anti-aliased at any distance.
Color courtColor(float X, float Z, float lineScale, float grain);

// A floor seen from the side behind the half-court line, looking at the baseline: rows
// of `area` are depths from `nearZ` (bottom) to `farZ` (top).
struct FloorView {
  Rect area;
  float farZ, nearZ;  // court Z at the top and bottom rows
  float focal;        // pixels per metre across at one metre of depth
  float brightness = 1;
  float grain = 1;  // far-off floors need less of it
};
void drawFloor(Canvas& c, const FloorView& v);

struct CrowdLook {
  float rowSpacing = 16;
  float dimTop = 0.35f, dimBottom = 0.8f;  // brightness of the back and the front rows
  float blur = 0;
  bool wrap = false;  // seamless across the left and right edges
  uint32_t seed = 1;
};
void drawCrowd(Canvas& c, Rect area, const CrowdLook& look);

}  // namespace art
