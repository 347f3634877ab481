/*
 * Paints the two backdrops: a court floor in perspective and rows of spectators. The floor works
 * backwards from the screen: drawFloor turns each sample into a court position, X across from the
 * middle and Z from the baseline, and asks courtColor for its colour. courtColor lays tints and
 * lines over hardwood, using the distance from courtLineDistance. drawCrowd is separate and places
 * canvas shapes from one seeded random sequence.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "palette.h"

namespace art {

namespace {

float segment(float x, float y, float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / std::max(dx * dx + dy * dy, 1e-9f), 0.0f, 1.0f);
  return std::hypot(x - x0 - dx * t, y - y0 - dy * t);
}

float ringDistance(float X, float Z, float cx, float cz, float r) { return std::abs(std::hypot(X - cx, Z - cz) - r); }

}  // namespace

float courtLineDistance(float X, float Z) {
  using namespace court;
  // Distances run to the middle of each stripe and half the width comes off at the end, making the
  // result negative on paint. Border stripes are inset by half so their outer edge falls on the
  // boundary. Using |X| lets one segment serve both sides.
  const float half = lineWidth * 0.5f, ax = std::abs(X);
  float d = std::abs(Z - half);                      // baseline
  d = std::min(d, std::abs(ax - (halfWidth - half)));  // sidelines
  d = std::min(d, std::abs(Z - (length - half)));    // half-court line
  d = std::min(d, segment(ax, Z, keyHalf, 0, keyHalf, freeThrowZ));
  d = std::min(d, segment(ax, Z, 0, freeThrowZ, keyHalf, freeThrowZ));
  float ft = ringDistance(X, Z, 0, freeThrowZ, freeThrowR);
  if (Z < freeThrowZ) {
    // Inside the key the free-throw circle is dashed.
    float a = std::atan2(Z - freeThrowZ, X) / 3.14159265f * 12.0f;
    // The scale makes 24 steps round the full circle, 15 degrees each, painted for the first 55
    // percent. At a = -3.3 the floor is -4 and the fraction 0.7, so the point is in a gap and the
    // ring is pushed out of reach.
    if (a - std::floor(a) > 0.55f) ft = 1e9f;
  }
  d = std::min(d, ft);
  if (Z >= hoopZ) d = std::min(d, ringDistance(X, Z, 0, hoopZ, restrictedR));
  // Where the three-point arc meets the straight corner line, by Pythagoras: radius 5 and cornerX
  // 4 would put it 3 past the hoop. The line is used up to there and the arc from there on.
  // cornerX must not exceed threeR.
  float cornerZ = hoopZ + std::sqrt(threeR * threeR - cornerX * cornerX);
  d = std::min(d, segment(ax, Z, cornerX, 0, cornerX, cornerZ));
  if (Z >= cornerZ) d = std::min(d, ringDistance(X, Z, 0, hoopZ, threeR));
  d = std::min(d, ringDistance(X, Z, 0, length, centreR));
  d = std::min(d, ringDistance(X, Z, 0, length, 0.6f));
  return d - half;
}

bool inKey(float X, float Z) { return std::abs(X) < court::keyHalf && Z < court::freeThrowZ; }
bool inCentreCircle(float X, float Z) { return std::hypot(X, Z - court::length) < court::centreR; }

Color hardwood(float X, float Z, float grain, uint32_t seed) {
  const float plank = 0.2f, board = 2.4f;
  float px = (X + 50.0f) / plank;
  // Strips run along Z: X = 0.5 gives px 252.5, the middle of strip 252.
  int i = int(std::floor(px));
  float u = px - float(i);
  // Each strip slides by its own share of a board length, so the end joints don't line up across
  // the floor.
  float offset = hash01(i, 0, 0, seed) * board;
  float pz = (Z + offset) / board;
  int j = int(std::floor(pz));
  float tone = 0.9f + 0.14f * hash01(i, j, 1, seed);
  // The noise varies far faster across the plank than along it, which draws it out into long
  // streaks. The shift by i keeps a streak from running on into the next strip.
  float streak = fbm2(X * 22.0f, Z * 0.8f + float(i) * 3.1f, 2, seed + 7) - 0.5f;
  Color c = lerp(hex(pal::maple), hex(0xc98a50), hash01(i, j, 2, seed) * 0.6f);
  c = shade(c, tone * (1.0f + 0.16f * grain * streak));
  // Both are distances to the nearest seam in court units, so gaps keep their real width whatever
  // the view's scale. The wood darkens to 0.72 right at a seam.
  float edge = std::min(u, 1 - u) * plank, joint = std::abs(pz - std::round(pz)) * board;
  float seam = std::min(smoothstep(0.0f, 0.012f, edge), smoothstep(0.0f, 0.01f, joint));
  return shade(c, 0.72f + 0.28f * seam);
}

Color courtColor(float X, float Z, float lineScale, float grain) {
  Color c = hardwood(X, Z, grain, 11);
  if (inKey(X, Z)) c = lerp(c, hex(0x1f3f7a), 0.82f);
  if (inCentreCircle(X, Z)) c = lerp(c, hex(pal::orange), 0.75f);
  // lineScale is pixels per court unit, which makes the line's soft edge one pixel wide: at 40, a
  // point 0.0125 outside the line is half a pixel away and gets none. Lines go on last so that the
  // tints don't colour them.
  float line = clamp01(0.5f - courtLineDistance(X, Z) * lineScale);
  return lerp(c, hex(0xf7f7f2), line);
}

void drawFloor(Canvas& c, const FloorView& v) {
  // Depth is 1/row-distance from the horizon, chosen so the top and bottom rows hit farZ and nearZ.
  float camZ = court::length + 3.0f;  // the eye stands behind the half-court line
  float dFar = camZ - v.farZ, dNear = camZ - v.nearZ;
  // Solves for both ends at once. With height 100 and distances 2 and 10, k = 100 / (0.5 - 0.1) =
  // 250 and the horizon is 25 above the top row, so the top gives 250 / 25 = 10 and the bottom 250
  // / 125 = 2. Both distances must be positive, with nearZ the closer.
  float k = v.area.h / (1.0f / dNear - 1.0f / dFar);
  float horizon = v.area.y - k / dFar;
  int x0 = int(v.area.x), x1 = int(v.area.right()), y0 = int(v.area.y), y1 = int(v.area.bottom());
  for (int y = std::max(0, y0); y < std::min(c.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(c.width(), x1); ++x) {
      Color sum{};
      for (int s = 0; s < 4; ++s) {  // 2x2 samples tame the far-away planks
        float fx = float(x) + 0.25f + 0.5f * float(s & 1), fy = float(y) + 0.25f + 0.5f * float(s >> 1);
        float depth = k / (fy - horizon);
        float X = (fx - v.area.cx()) * depth / v.focal, Z = camZ - depth;
        // Beyond the sidelines a flat dark brown replaces the court. focal / depth is the scale at
        // this row, so lines stay equally sharp near and far.
        Color p = std::abs(X) > court::halfWidth ? shade(hex(0x6b4a2e), 0.9f) : courtColor(X, Z, v.focal / depth, v.grain);
        sum = {sum.r + p.r * 0.25f, sum.g + p.g * 0.25f, sum.b + p.b * 0.25f, 1};
      }
      // Overwrites the pixel, so whatever was drawn here before is lost and the floor is opaque.
      c.set(x, y, shade(sum, v.brightness));
    }
}

void drawCrowd(Canvas& c, Rect area, const CrowdLook& look) {
  static const uint32_t shirts[] = {0xff8c1a, 0x2e6fd8, 0xf4f6fa, 0xe53935, 0xffd23f, 0x3dbb4a,
                                    0x1b2a4a, 0x9b59b6, 0xff6fa8, 0x20c4c4, 0x6b7a99, 0xf08a24};
  static const uint32_t skins[] = {0xf1c27d, 0xe0ac69, 0xc68642, 0x8d5524, 0xffdbac};
  // One generator serves everyone in drawing order, so adding or removing a single draw changes
  // all the people after it.
  Rng rng(look.seed);
  float s = look.rowSpacing;
  // Rows go from top to bottom, so each lower row overlaps the one behind it.
  for (float rowY = area.y + s * 0.5f; rowY < area.bottom(); rowY += s) {
    float t = (rowY - area.y) / area.h;
    float dim = look.dimTop + (look.dimBottom - look.dimTop) * t;
    // The seat rail behind each row.
    c.fill(roundRect({area.x, rowY + s * 0.3f, area.w, s * 0.25f}, 0), solid(hex(0x05070d, 0.5f)),
           {area.x, rowY, area.w, s});
    for (float x = area.x + rng.range(0, s * 0.8f); x < area.right(); x += s * rng.range(0.65f, 0.9f)) {
      if (rng.uniform() < 0.06f) continue;  // an empty seat
      // The limits 12 and 5 are the lengths of the colour tables and must change with them.
      Color shirt = shade(hex(shirts[rng.below(12)]), dim);
      Color skin = shade(hex(skins[rng.below(5)]), dim);
      float hx = x + rng.range(-1.5f, 1.5f), hy = rowY - s * 0.15f + rng.range(-1.0f, 1.0f);
      // Copies one width to either side make the picture tile. In an area 512 wide starting at 0
      // with spacing 20, a person at 508 is drawn again at -4, so the part cut off on the right
      // appears on the left; the copy at 1020 is skipped.
      for (float wrapShift : {0.0f, -area.w, area.w}) {
        float px = hx + wrapShift;
        if (wrapShift != 0 && (!look.wrap || px < area.x - s || px > area.right() + s)) continue;
        Rect body{px - s * 0.32f, hy + s * 0.12f, s * 0.64f, s * 0.7f};
        // The body goes first so that the head covers its top edge.
        c.fill(roundRect(body, s * 0.25f), solid(shirt), body, look.blur);
        c.fill(circle(px, hy, s * 0.21f), solid(skin), {px - s * 0.25f, hy - s * 0.25f, s * 0.5f, s * 0.5f}, look.blur);
      }
    }
  }
}

}  // namespace art
