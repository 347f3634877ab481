/*
 * Builds the shared look of buttons, panels, icons and captions by filling layers of shapes on a
 * canvas. Shapes are signed distance functions, negative inside, so moving, shrinking or growing
 * one is simple arithmetic on its input or result. The button functions lay a drop shadow, then
 * hand the shape to glossyShape() for its rim, body and lighting, and glossyButton() adds a
 * caption last. Fills cover what is already there, so the order of calls is the order of the
 * layers.
 */
#include "widgets.h"

#include <algorithm>
#include <cmath>

#include "palette.h"

namespace art {

namespace tones {
// The colours are the top and bottom of the body gradient, then the rim.
Tone orange() { return {hex(pal::orangeLight), hex(pal::orangeDark), hex(pal::orangeEdge)}; }
Tone blue() { return {hex(0x5aa2ff), hex(0x1d56b8), hex(0x0b2a66)}; }
Tone red() { return {hex(0xff6a5c), hex(0xc4221c), hex(0x6e0d0a)}; }
Tone green() { return {hex(0x7ee070), hex(0x23962f), hex(0x0d4d14)}; }
Tone grey() { return {hex(0xb9c0cc), hex(0x7a8396), hex(0x3c4352)}; }
Tone navy() { return {hex(pal::navyLight), hex(pal::navy), hex(pal::navyDark)}; }
}  // namespace tones

namespace {
// Subtracting the offset from the sample point moves the shape right and down for positive values.
// The lambda holds its own copy of the shape, so the result can outlive the argument.
Shape shifted(const Shape& s, float dx, float dy) {
  return [=](float x, float y) { return s(x - dx, y - dy); };
}
// Adding to the distance shrinks the shape: a circle of radius 35 with d = 2.5 becomes one of
// 32.5. A negative d grows it, which is how outlines are made.
Shape inset(const Shape& s, float d) {
  return [=](float x, float y) { return s(x, y) + d; };
}
}  // namespace

// Call this before filling the shape, or the shadow lands on top of it. It reaches dy + blur below
// the bounds, and callers must leave that margin in the texture.
void dropShadow(Canvas& c, const Shape& s, Rect bounds, float dy, float blur, float alpha) {
  c.fill(shifted(s, 0, dy), solid(hex(0x000000, alpha)), bounds.moved(0, dy).grown(blur), blur);
}

void glossyShape(Canvas& c, const Shape& s, Rect b, float radius, const Tone& t, bool pressed) {
  float k = pressed ? 0.84f : 1.0f;
  // The full shape is filled in the rim colour; the body, 2.5 smaller, then covers all but a thin
  // border.
  c.fill(s, solid(shade(t.rim, k)), b);
  Shape body = inset(s, 2.5f);
  c.fill(body, vertical(b.y, b.bottom(), {shade(t.top, k), shade(lerp(t.top, t.bottom, 0.6f), k), shade(t.bottom, k)}), b);
  // Light bouncing back up from below, then the gloss on the upper half.
  c.fill(intersect(inset(body, 2), shifted(s, 0, b.h * 0.72f)), solid(hex(pal::white, pressed ? 0.06f : 0.12f)), b, 1);
  // The gloss is the shape moved up by 45% of its height, so it ends at 55%, the same height at
  // which this gradient runs out.
  Rect g{b.x, b.y, b.w, b.h * 0.55f};
  float ga = pressed ? 0.28f : 0.5f;
  c.fill(intersect(inset(body, std::min(3.0f, radius * 0.25f)), shifted(s, 0, -b.h * 0.45f)),
         vertical(g.y, g.bottom(), {hex(pal::white, ga), hex(pal::white, ga * 0.12f)}), g);
}

TextStyle captionStyle(float size) {
  TextStyle st;
  st.size = size;
  // The clamps keep small captions legible and large ones from clogging: size 24 gives 1.44,
  // raised to 1.5, and size 96 gives 5.76, cut to 4. The blur is truncated, so 3.84 becomes 3.
  st.outlineWidth = std::clamp(size * 0.06f, 1.5f, 4.0f);
  st.shadowDy = std::max(1.0f, size * 0.05f);
  st.shadowBlur = int(std::max(1.0f, size * 0.04f));
  return st;
}

void glossyButton(Canvas& c, const Fonts& f, Rect body, const Tone& t, std::string_view label, bool pressed) {
  // A body 70 high gets a radius of 22.4; from about 81 upwards it stays at 26.
  float radius = std::min(body.h * 0.32f, 26.0f);
  Shape s = roundRect(body, radius);
  dropShadow(c, s, body, pressed ? 1.5f : 4.0f, pressed ? 2.0f : 4.0f, 0.45f);
  glossyShape(c, s, body, radius, t, pressed);
  // The box leaves 12% above and 16% below, so the label sits slightly above the middle.
  Rect box{body.x + body.w * 0.08f, body.y + body.h * 0.12f, body.w * 0.84f, body.h * 0.72f};
  drawText(c, f.bold, label, box, captionStyle(body.h * 0.5f));
}

void roundButton(Canvas& c, float cx, float cy, float r, const Tone& t, bool pressed) {
  Shape s = circle(cx, cy, r);
  Rect b{cx - r, cy - r, 2 * r, 2 * r};
  dropShadow(c, s, b, pressed ? 1.5f : 3.0f, 3.0f, 0.45f);
  glossyShape(c, s, b, r, t, pressed);
}

void symbol(Canvas& c, const Shape& s, Rect bounds) {
  // The outline lies 2 outside the shape, so bounds need only enclose the shape itself.
  dropShadow(c, inset(s, -2), bounds, 2, 2, 0.3f);
  c.fill(inset(s, -2), solid(hex(pal::navyDark, 0.9f)), bounds.grown(2));
  c.fill(s, solid(hex(pal::white)), bounds);
}

void windowPanel(Canvas& c, Rect r, Color top, Color bottom) {
  Shape outer = roundRect(r, 30);
  dropShadow(c, outer, r, 6, 8, 0.5f);
  c.fill(outer, vertical(r.y, r.bottom(), {hex(pal::orangeLight), hex(pal::orangeDark)}), r);
  // Depths are measured from the outer edge: orange down to 5, a dark line to 6.5, then the face,
  // with a faint hairline at 10. popup() repeats the 6.5 and the radius of 30.
  Shape body = inset(outer, 5);
  c.fill(body, solid(hex(pal::navyDark)), r);
  c.fill(inset(outer, 6.5f), vertical(r.y, r.bottom(), {top, bottom}), r);
  c.fill(outline(inset(outer, 10), 0.75f), solid(hex(pal::white, 0.12f)), r);
}

void numberWell(Canvas& c, Rect r) {
  Shape s = roundRect(r, 14);
  // The dark edge lies outside r, so the well takes up 2 more on each side.
  c.fill(inset(s, -2), solid(hex(pal::navyDark, 0.7f)), r.grown(2));
  c.fill(s, vertical(r.y, r.bottom(), {hex(pal::paper), hex(pal::offWhite), hex(pal::white)}), r);
  // A soft inner shadow along the top edge makes it read as a recess.
  c.fill(subtract(s, shifted(s, 0, 5)), solid(hex(pal::ink, 0.22f)), r, 1.5f);
}

void ballEmblem(Canvas& c, float cx, float cy, float r) {
  Shape ball = circle(cx, cy, r);
  Rect b{cx - r, cy - r, 2 * r, 2 * r};
  dropShadow(c, ball, b, r * 0.08f, r * 0.1f, 0.45f);
  c.fill(inset(ball, -1.5f), solid(hex(0x3a1a08)), b.grown(2));
  c.fill(ball, radial(cx - r * 0.35f, cy - r * 0.4f, r * 1.6f, hex(0xffa64d), hex(0xb8480a)), b);
  float seam = std::max(1.2f, r * 0.045f);
  Color dark = hex(0x2a1408);
  c.fill(intersect(ball, capsule(cx - r, cy, cx + r, cy, seam)), solid(dark), b);
  c.fill(intersect(ball, capsule(cx, cy - r, cx, cy + r, seam)), solid(dark), b);
  // The side seams are circles centred 1.25 r out with radius 0.9 r, so they pass 0.35 r from the
  // middle. Intersecting with the ball trims the rest.
  for (float side : {-1.0f, 1.0f})
    c.fill(intersect(ball, outline(circle(cx + side * r * 1.25f, cy, r * 0.9f), seam)), solid(dark), b);
  c.fill(intersect(ball, circle(cx - r * 0.38f, cy - r * 0.42f, r * 0.32f)),
         radial(cx - r * 0.38f, cy - r * 0.42f, r * 0.32f, hex(pal::white, 0.45f), hex(pal::white, 0.0f)), b, 1);
}

}  // namespace art
