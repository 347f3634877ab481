/*
 * Builds pictures from three kinds of value: a Shape returns a signed distance, a Paint returns a
 * colour, and a Mask holds coverage on a grid. Shapes nest as closures, so nothing is rasterised
 * until Canvas::fill samples them at pixel centres and turns distance into coverage. fill and
 * drawMask both end in blend, which does the clipping and compositing on the float pixels. Saving
 * rounds those pixels to 8 bits, encodes them in memory and then writes the file.
 */
#include "canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <cmath>

namespace art {

Color hex(uint32_t rgb, float a) {
  return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
          float(rgb & 0xff) / 255.0f, a};
}

Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Folds the plane into one quadrant around the centre, so a single corner formula serves all four.
// The radius is capped at half the shorter side: a 100 by 20 rectangle asked for radius 30 gets 10
// and ends in half circles.
Shape roundRect(Rect r, float radius) {
  float hx = r.w * 0.5f, hy = r.h * 0.5f, cx = r.cx(), cy = r.cy();
  radius = std::min({radius, hx, hy});
  return [=](float x, float y) {
    float qx = std::abs(x - cx) - hx + radius, qy = std::abs(y - cy) - hy + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Shape circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape capsule(float x0, float y0, float x1, float y1, float halfWidth) {
  // The floor on the squared length keeps the division below finite when both ends coincide; the
  // capsule is then a circle.
  float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
  return [=](float x, float y) {
    float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f);
    return std::hypot(x - x0 - dx * t, y - y0 - dy * t) - halfWidth;
  };
}

Shape polygon(std::vector<std::pair<float, float>> pts) {
  return [pts = std::move(pts)](float x, float y) {
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      auto [ax, ay] = pts[j];
      auto [bx, by] = pts[i];
      float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
      float t = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f), 0.0f, 1.0f);
      best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
      // Even-odd test: each edge crossed by a ray towards +x flips the flag, so winding direction
      // doesn't matter. The first condition also rules out horizontal edges, which keeps the
      // division by ey defined.
      if ((ay > y) != (by > y) && x < ax + (y - ay) * ex / ey) inside = !inside;
    }
    return inside ? -best : best;
  };
}

Shape outline(Shape s, float halfWidth) {
  return [=](float x, float y) { return std::abs(s(x, y)) - halfWidth; };
}
// The maximum never overstates the distance outside the combined shape, which the tile skipping in
// Canvas::fill depends on.
Shape intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Shape unite(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape subtract(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Paint solid(Color c) {
  return [=](float, float) { return c; };
}

Paint vertical(float y0, float y1, std::vector<Color> stops) {
  if (stops.size() < 2) return solid(stops.empty() ? Color{} : stops[0]);
  return [=, stops = std::move(stops)](float, float y) {
    float t = clamp01((y - y0) / (y1 - y0)) * float(stops.size() - 1);
    // The cap keeps i + 1 in range at the lower end. With three stops, three quarters of the way
    // down gives t = 1.5, halfway between stops 1 and 2; at the bottom t = 2, i stays 1 and the
    // blend reaches the last stop.
    size_t i = std::min(size_t(t), stops.size() - 2);
    return lerp(stops[i], stops[i + 1], t - float(i));
  };
}

Paint radial(float cx, float cy, float r, Color inner, Color outer) {
  return [=](float x, float y) { return lerp(inner, outer, clamp01(std::hypot(x - cx, y - cy) / r)); };
}

// Takes the strongest weighted neighbour rather than a sum, so coverage never rises above the
// source's peak. With r = 1 a direct neighbour weighs 0.5 and a diagonal one about 0.09. The grid
// keeps its size, so the mask needs empty margin or the growth is cut off.
Mask Mask::dilated(float r) const {
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> taps;
  int ir = int(std::ceil(r + 0.5f));
  for (int dy = -ir; dy <= ir; ++dy)
    for (int dx = -ir; dx <= ir; ++dx) {
      float wgt = clamp01(r + 0.5f - std::hypot(float(dx), float(dy)));
      if (wgt > 0) taps.push_back({dx, dy, wgt});
    }
  Mask out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float m = 0;
      for (const Tap& t : taps) m = std::max(m, at(x + t.dx, y + t.dy) * t.weight);
      out.ref(x, y) = m;
    }
  return out;
}

Mask Mask::blurred(int r) const {
  if (r <= 0) return *this;
  // Rows go from a to b and columns back from b to a, because blurring in place would read cells
  // already changed. Cells beyond the grid count as zero while the divisor stays 2r + 1, so
  // coverage fades near the border. Two passes spread ink up to 2r cells.
  Mask a = *this, b(w, h);
  float norm = 1.0f / float(2 * r + 1);
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float s = 0;
        for (int d = -r; d <= r; ++d) s += a.at(x + d, y);
        b.ref(x, y) = s * norm;
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float s = 0;
        for (int d = -r; d <= r; ++d) s += b.at(x, y + d);
        a.ref(x, y) = s * norm;
      }
  }
  return a;
}

Canvas::Canvas(int w, int h, Color fill) : w_(w), h_(h), px_(size_t(w) * h, fill) {}

void Canvas::blend(int x, int y, Color c, float coverage, Blend mode) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float sa = c.a * coverage;
  // Besides saving work, this keeps oa above zero for the division below.
  if (sa <= 0) return;
  Color& d = px_[size_t(y) * w_ + x];
  if (mode == Blend::Add) {
    d.r = std::min(1.0f, d.r + c.r * sa);
    d.g = std::min(1.0f, d.g + c.g * sa);
    d.b = std::min(1.0f, d.b + c.b * sa);
    return;
  }
  // The old colour counts only by its remaining alpha. White at half coverage on a fully
  // transparent pixel stays pure white with alpha 0.5; on opaque black it becomes mid grey with
  // alpha 1.
  float da = d.a * (1 - sa), oa = sa + da;
  d = {(c.r * sa + d.r * da) / oa, (c.g * sa + d.g * da) / oa, (c.b * sa + d.b * da) / oa, oa};
}

void Canvas::fill(const Shape& s, const Paint& p, Rect bounds, float soft, Blend mode) {
  int x0 = std::max(0, int(std::floor(bounds.x - soft))), y0 = std::max(0, int(std::floor(bounds.y - soft)));
  int x1 = std::min(w_, int(std::ceil(bounds.right() + soft)) + 1);
  int y1 = std::min(h_, int(std::ceil(bounds.bottom() + soft)) + 1);
  // Width of the ramp centred on the outline: 1 pixel for a hard edge, 9 for soft = 4. Bounds must
  // enclose the shape, since pixels beyond them (plus the soft margin) are not visited.
  const float edge = 1.0f + 2.0f * soft;
  // Shapes are true (or conservative) distances, so one probe per tile tells whether the
  // whole tile is outside or fully inside; only tiles on an edge need every pixel's distance.
  constexpr int kTile = 8;
  // Half a tile's diagonal plus half the ramp, about 6.16 pixels when soft is 0. A distance
  // changes by no more than the step taken, so a centre probe beyond this settles every pixel in
  // the tile.
  const float reach = float(kTile) * 0.7072f + edge * 0.5f;
  for (int ty = y0; ty < y1; ty += kTile)
    for (int tx = x0; tx < x1; tx += kTile) {
      int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
      float d = s(float(tx + ex) * 0.5f, float(ty + ey) * 0.5f);
      if (d > reach) continue;
      bool full = d < -reach;
      for (int y = ty; y < ey; ++y)
        for (int x = tx; x < ex; ++x) {
          float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
          float cov = 1;
          if (!full) {
            cov = clamp01(0.5f - s(fx, fy) / edge);
            if (soft > 0) cov = cov * cov * (3 - 2 * cov);
          }
          if (cov > 0) blend(x, y, p(fx, fy), cov, mode);
        }
    }
}

void Canvas::drawMask(const Mask& m, float ox, float oy, const Paint& p, Blend mode) {
  // Masks are placed on whole pixels so glyph edges stay crisp.
  int ix = int(std::lround(ox)), iy = int(std::lround(oy));
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float cov = m.v[size_t(y) * m.w + x];
      // The paint is sampled in canvas coordinates, so a gradient must be placed where the mask
      // lands, not relative to its corner.
      if (cov > 0) blend(ix + x, iy + y, p(float(ix + x) + 0.5f, float(iy + y) + 0.5f), cov, mode);
    }
}

void Canvas::forEach(const std::function<void(float, float, Color&)>& f) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) f(float(x) + 0.5f, float(y) + 0.5f, px_[size_t(y) * w_ + x]);
}

std::vector<unsigned char> Canvas::bytes() const {
  std::vector<unsigned char> out(px_.size() * 4);
  for (size_t i = 0; i < px_.size(); ++i) {
    const float ch[4] = {px_[i].r, px_[i].g, px_[i].b, px_[i].a};
    for (int k = 0; k < 4; ++k) out[i * 4 + k] = (unsigned char)std::lround(clamp01(ch[k]) * 255.0f);
  }
  return out;
}

namespace {
// Appends because the JPEG encoder delivers its output in many small pieces.
void append(void* to, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(to);
  out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // An empty buffer means encoding produced nothing, so it is reported as failure too.
  return !bytes.empty() && bool(out);
}
}  // namespace

std::vector<unsigned char> Canvas::png() const {
  const std::vector<unsigned char> rgba = bytes();
  std::vector<unsigned char> out;
  stbi_write_png_to_func(append, &out, w_, h_, 4, rgba.data(), w_ * 4);
  return out;
}

bool Canvas::savePng(const std::string& path) const { return writeFile(path, png()); }

bool Canvas::opaque() const {
  for (const Color& c : px_)
    if (std::lround(clamp01(c.a) * 255.0f) != 255) return false;
  return true;
}

std::string Canvas::saveCompact(const std::string& base) const {
  const std::vector<unsigned char> lossless = png();
  std::vector<unsigned char> jpg;
  // JPEG has no alpha channel, so it is tried only when none would be lost. The PNG is encoded
  // regardless, as the yardstick and the fallback: against 100000 bytes of PNG, a JPEG of 59000 is
  // chosen and one of 61000 is not.
  if (opaque()) {
    const std::vector<unsigned char> rgba = bytes();
    stbi_write_jpg_to_func(append, &jpg, w_, h_, 4, rgba.data(), kJpgQuality);
  }
  const bool useJpg = !jpg.empty() && double(jpg.size()) < kJpgAtMost * double(lossless.size());
  const std::string path = base + (useJpg ? ".jpg" : ".png");
  return writeFile(path, useJpg ? jpg : lossless) ? path : std::string();
}

}  // namespace art
