#pragma once
// A float RGBA raster with anti-aliased shapes described by signed distance.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace art {

// Straight (not premultiplied) alpha, channels in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
};

Color hex(uint32_t rgb, float a = 1.0f);
Color lerp(Color a, Color b, float t);
Color shade(Color c, float k);  // scales rgb, keeps alpha
Color withAlpha(Color c, float a);

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  float cx() const { return x + w * 0.5f; }
  float cy() const { return y + h * 0.5f; }
  float right() const { return x + w; }
  float bottom() const { return y + h; }
  Rect grown(float d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
  Rect moved(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
};

// Distance from a point to the shape's edge in pixels, negative inside.
using Shape = std::function<float(float x, float y)>;
// Colour of a shape at a point.
using Paint = std::function<Color(float x, float y)>;

Shape roundRect(Rect r, float radius);
Shape circle(float cx, float cy, float r);
Shape capsule(float x0, float y0, float x1, float y1, float halfWidth);
Shape polygon(std::vector<std::pair<float, float>> pts);
Shape outline(Shape s, float halfWidth);
Shape intersect(Shape a, Shape b);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);

Paint solid(Color c);
// Evenly spaced colour stops from y0 to y1.
Paint vertical(float y0, float y1, std::vector<Color> stops);
Paint radial(float cx, float cy, float r, Color inner, Color outer);

enum class Blend { Over, Add };

float smoothstep(float e0, float e1, float x);
float clamp01(float v);

// A single-channel coverage grid, used for text and its outline and shadow.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  Mask() = default;
  Mask(int w_, int h_) : w(w_), h(h_), v(size_t(w_) * h_, 0.0f) {}
  float at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : v[size_t(y) * w + x]; }
  float& ref(int x, int y) { return v[size_t(y) * w + x]; }
  Mask dilated(float r) const;
  Mask blurred(int r) const;  // two box passes, close to a gaussian
};

class Canvas {
 public:
  Canvas(int w, int h, Color fill = {});
  int width() const { return w_; }
  int height() const { return h_; }
  Color get(int x, int y) const { return px_[size_t(y) * w_ + x]; }
  void set(int x, int y, Color c) { px_[size_t(y) * w_ + x] = c; }
  // Add lights an opaque canvas; it leaves alpha alone.
  void blend(int x, int y, Color c, float coverage, Blend mode = Blend::Over);
  // `soft` widens the edge into a blur of about that many pixels (for shadows and glows).
  void fill(const Shape& s, const Paint& p, Rect bounds, float soft = 0, Blend mode = Blend::Over);
  void drawMask(const Mask& m, float ox, float oy, const Paint& p, Blend mode = Blend::Over);
  // Calls f(x + 0.5, y + 0.5, pixel) for every pixel, for procedural textures.
  void forEach(const std::function<void(float, float, Color&)>& f);
  bool savePng(const std::string& path) const;
  // BASE.jpg where the picture has no see-through pixel and JPEG at this quality takes at
  // most this share of the PNG's bytes (painted backgrounds, the court, the ads' art: a
  // fifth to a third), else BASE.png (flat colours and sharp edges, which PNG keeps
  // smaller and exact). Returns the path written, or empty.
  static constexpr int kJpgQuality = 85;
  static constexpr double kJpgAtMost = 0.6;
  std::string saveCompact(const std::string& base) const;
  bool opaque() const;

 private:
  int w_, h_;
  std::vector<unsigned char> bytes() const;  // RGBA, 8 bits a channel
  std::vector<unsigned char> png() const;
  std::vector<Color> px_;
};

}  // namespace art
