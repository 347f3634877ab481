// The shot feedback's pieces: the streak meter's panel, sockets, balls and flames, the
// bar of its timer, and the hint's panel and fingertip. Each is drawn at the size it is
// shown on the 1280 x 800 canvas, so nothing is stretched.
#include <cmath>

#include "assets.h"
#include "palette.h"
#include "widgets.h"

namespace art {

namespace {

void panel(Canvas& c, float radius) {
  Rect body{3, 2, float(c.width()) - 6, float(c.height()) - 6};
  Shape s = roundRect(body, radius);
  dropShadow(c, s, body, 2, 3, 0.35f);
  c.fill(s, vertical(body.y, body.bottom(), {hex(pal::navyDark, 0.78f), hex(pal::ink, 0.86f)}), body);
  c.fill(outline(roundRect(body.grown(-1), radius - 1), 1.2f), solid(hex(pal::paper, 0.6f)), body);
}

void socket(Canvas& c) {
  const float r = float(c.width()) * 0.5f;
  c.fill(circle(r, r, r - 6), solid(hex(pal::ink, 0.55f)), {0, 0, 2 * r, 2 * r});
  c.fill(outline(circle(r, r, r - 6), 2.5f), solid(hex(pal::paper, 0.75f)), {0, 0, 2 * r, 2 * r});
}

void flame(Canvas& c) {
  const float w = float(c.width()), h = float(c.height());
  // A teardrop: a circle below, a point above, hot at the heart.
  auto drop = [&](float cx, float cy, float r, float tip) {
    return unite(circle(cx, cy, r), polygon({{cx - r * 0.92f, cy - r * 0.3f}, {cx, cy - tip}, {cx + r * 0.92f, cy - r * 0.3f}}));
  };
  Rect b{0, 0, w, h};
  c.fill(drop(w * 0.5f, h * 0.62f, w * 0.36f, h * 0.56f), vertical(4, h - 4, {hex(pal::yellow), hex(pal::orange), hex(0xd83010)}), b, 1);
  c.fill(drop(w * 0.5f, h * 0.7f, w * 0.18f, h * 0.34f), vertical(h * 0.35f, h - 8, {hex(0xfff6c8), hex(pal::yellow)}), b, 1);
}

void bar(Canvas& c) {
  const float h = float(c.height());
  c.forEach([&](float, float y, Color& p) { p = lerp(hex(pal::yellow), hex(pal::orange), y / h); });
}

void finger(Canvas& c) {
  const float r = float(c.width()) * 0.5f;
  Rect b{0, 0, 2 * r, 2 * r};
  c.fill(circle(r, r, r - 4), radial(r, r, r - 4, hex(pal::white, 0.55f), hex(pal::white, 0.0f)), b, 2);
  c.fill(circle(r, r, r * 0.45f), solid(hex(pal::offWhite, 0.95f)), b);
  c.fill(outline(circle(r, r, r * 0.45f), 1.5f), solid(hex(pal::orange)), b);
}

}  // namespace

std::vector<TextureDef> feedbackTextures() {
  const Color clear = withAlpha(hex(pal::navyDark), 0);
  return {
      {"feedbackPanel", 320, 70, [](Canvas& c, const Fonts&) { panel(c, 16); }, clear},
      {"feedbackHintPanel", 500, 170, [](Canvas& c, const Fonts&) { panel(c, 20); }, clear},
      {"feedbackSocket", 40, 40, [](Canvas& c, const Fonts&) { socket(c); }, clear},
      {"feedbackBall", 40, 40, [](Canvas& c, const Fonts&) { ballEmblem(c, 20, 20, 16); }, withAlpha(hex(pal::orange), 0)},
      {"feedbackFlame", 40, 40, [](Canvas& c, const Fonts&) { flame(c); }, withAlpha(hex(pal::orange), 0)},
      {"feedbackBar", 4, 8, [](Canvas& c, const Fonts&) { bar(c); }},
      {"feedbackFinger", 40, 40, [](Canvas& c, const Fonts&) { finger(c); }, withAlpha(hex(pal::white), 0)},
  };
}

}  // namespace art
