// The game's icon: a ball dropping through an orange rim on the navy of the menus. The
// plain icons are a rounded tile with see-through corners (window, desktop, browser tab);
// the maskable ones fill the whole square and keep the picture inside the middle circle
// of 80 % that a launcher's mask always leaves visible.
#include <algorithm>
#include <cmath>
#include <utility>
#include <string>

#include "assets.h"
#include "palette.h"
#include "widgets.h"

namespace art {

namespace {

// The ball and the hoop, drawn for a square of side s with the picture scaled by k about
// its centre (k = 1: the picture spans most of the tile).
void ballAndHoop(Canvas& c, float s, float k) {
  auto at = [&](float u) { return s * (0.5f + (u - 0.5f) * k); };
  auto len = [&](float u) { return s * u * k; };
  const float rimY = at(0.68f), rimX = at(0.5f), rimW = len(0.31f), rimH = len(0.075f), rimT = len(0.026f);
  // An ellipse's band of even width: the implicit value over the length of its gradient.
  Shape ring = [=](float x, float y) {
    const float nx = (x - rimX) / rimW, ny = (y - rimY) / rimH, n = std::max(std::hypot(nx, ny), 1e-4f);
    const float grad = std::hypot(nx / rimW, ny / rimH) / n;
    return std::abs(n - 1.0f) / std::max(grad, 1e-6f) - rimT;
  };
  const Rect rimBox{rimX - rimW - rimT, rimY - rimH - rimT, 2 * (rimW + rimT), 2 * (rimH + rimT)};
  // The far half of the rim, then the ball dropping in front of it, the net hanging from
  // the near half, and the near half over both.
  Shape farHalf = intersect(ring, [=](float, float y) { return y - rimY; });
  Shape nearHalf = intersect(ring, [=](float, float y) { return rimY - y; });
  c.fill(farHalf, solid(shade(hex(0xff6a1a), 0.7f)), rimBox);
  ballEmblem(c, at(0.5f), at(0.43f), len(0.25f));
  constexpr int kCords = 7;
  const float netBottom = rimY + len(0.2f), cord = std::max(0.8f, len(0.008f));
  const Rect netBox{rimX - rimW, rimY, 2 * rimW, netBottom - rimY};
  auto top = [&](int i) {
    const float u = 0.92f * (2.0f * float(i) / kCords - 1.0f);
    return std::pair{rimX + rimW * u, rimY + rimH * std::sqrt(1.0f - u * u)};
  };
  auto bottom = [&](int i) { return rimX + rimW * 0.52f * (2.0f * float(i) / kCords - 1.0f); };
  for (int i = 0; i < kCords; ++i)
    for (auto [from, to] : {std::pair{i, i + 1}, std::pair{i + 1, i}}) {
      const auto [tx, ty] = top(from);
      c.fill(capsule(tx, ty, bottom(to), netBottom, cord), solid(hex(pal::white, 0.85f)), netBox);
    }
  c.fill(nearHalf, vertical(rimY, rimY + rimH + rimT, {hex(0xff8a3a), hex(0xd9460a)}), rimBox);
}

void tile(Canvas& c, bool maskable) {
  const float s = float(c.width());
  const Paint back = vertical(0, s, {hex(0x2c4c86), hex(pal::navy), hex(pal::navyDark)});
  if (maskable) {
    c.fill(roundRect({0, 0, s, s}, 0), back, {0, 0, s, s});
    c.fill(circle(s * 0.5f, s * 0.42f, s * 0.45f), radial(s * 0.5f, s * 0.42f, s * 0.45f, hex(0x5a8ad8, 0.35f), hex(0x5a8ad8, 0.0f)),
           {0, 0, s, s});
    ballAndHoop(c, s, 0.72f);
    return;
  }
  const Rect r{s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f};
  const float radius = s * 0.2f;
  c.fill(roundRect(r, radius), vertical(r.y, r.bottom(), {hex(pal::orangeLight), hex(pal::orangeDark)}), r);
  const Rect inner = r.grown(-std::max(2.0f, s * 0.025f));
  c.fill(roundRect(inner, radius * 0.9f), back, inner);
  c.fill(intersect(roundRect(inner, radius * 0.9f), circle(s * 0.5f, s * 0.42f, s * 0.42f)),
         radial(s * 0.5f, s * 0.42f, s * 0.42f, hex(0x5a8ad8, 0.35f), hex(0x5a8ad8, 0.0f)), inner);
  ballAndHoop(c, s, 0.95f);
}

}  // namespace

std::vector<TextureDef> iconImages() {
  std::vector<TextureDef> icons;
  for (int size : {48, 192, 256, 512})
    icons.push_back({"icon-" + std::to_string(size), size, size, [](Canvas& c, const Fonts&) { tile(c, false); }});
  for (int size : {192, 512})
    icons.push_back({"icon-maskable-" + std::to_string(size), size, size, [](Canvas& c, const Fonts&) { tile(c, true); }});
  return icons;
}

}  // namespace art
