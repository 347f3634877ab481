/*
 * Loads images as RGBA grids and measures how well a screenshot shows a texture or an ink colour.
 * Screen pixels are mapped back to art texels through the rectangle the art was drawn in, and
 * colours are compared by their largest channel difference. showsArt samples a sparse grid and
 * judges flat texels only, while the ink functions look at each pixel of their region, which must
 * lie inside the screenshot.
 */
#include "support/picture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/resources.h"

namespace uitest {

namespace {

// Alpha is ignored: (10, 20, 30) against (12, 50, 30) gives 30.
int distance(Rgba a, Rgba b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The art's texel under a screen pixel of a texture drawn stretched to `drawnAt`.
Rgba texelUnder(const Picture& art, eng::Rect drawnAt, float x, float y) {
  // The pixel's centre is scaled into the art: for art 64 wide drawn at x 100 and 128 wide, pixel
  // 110 gives 10.5 / 128 * 64 = 5.25, so texel 5. The clamp keeps pixels on or past the edge
  // inside the art.
  const int u = std::clamp(int((x + 0.5f - drawnAt.x) / drawnAt.width * float(art.width())), 0, art.width() - 1);
  const int v = std::clamp(int((y + 0.5f - drawnAt.y) / drawnAt.height * float(art.height())), 0, art.height() - 1);
  return art.at(u, v);
}

// Opaque and like its neighbours, so filtering and scaling leave it as it is.
bool flatOpaque(const Picture& art, int u, int v) {
  const Rgba c = art.at(u, v);
  if (c.a < 250) return false;
  // Looks at the 5 x 5 block around the texel. At the border the clamp repeats edge texels instead
  // of reading outside.
  for (int dv = -2; dv <= 2; ++dv)
    for (int du = -2; du <= 2; ++du) {
      const int x = std::clamp(u + du, 0, art.width() - 1), y = std::clamp(v + dv, 0, art.height() - 1);
      const Rgba n = art.at(x, y);
      if (n.a < 250 || distance(n, c) > 12) return false;
    }
  return true;
}

}  // namespace

Picture::Picture(const std::string& path) {
  int n = 0;
  // The 4 forces RGBA whatever the file holds, which at() relies on for its stride. A failed load
  // leaves size 0, so ok() is false.
  unsigned char* data = stbi_load(path.c_str(), &w_, &h_, &n, 4);
  if (!data) {
    w_ = h_ = 0;
    return;
  }
  px_.assign(data, data + size_t(w_) * size_t(h_) * 4);
  stbi_image_free(data);
}

Picture Picture::art(const std::string& name) { return Picture(eng::imageFile(eng::AssetPaths::defaults().built + "/textures", name)); }

Rgba Picture::at(int x, int y) const {
  // Rows lie one after another, four bytes a pixel: in a picture 10 wide, (3, 2) starts at byte
  // 92. The caller must keep x and y in range.
  const unsigned char* p = px_.data() + (size_t(y) * size_t(w_) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult showsArt(const Picture& shot, const std::string& texture, eng::Rect drawnAt,
                                    eng::Rect region, float share) {
  const Picture art = Picture::art(texture);
  if (!art.ok()) return ::testing::AssertionFailure() << "no art named " << texture;
  int tested = 0, matched = 0;
  for (float y = region.y + 1; y < region.y + region.height - 1; y += 3)
    for (float x = region.x + 1; x < region.x + region.width - 1; x += 3) {
      if (x < 0 || y < 0 || x >= float(shot.width()) || y >= float(shot.height())) continue;
      const int u = std::clamp(int((x + 0.5f - drawnAt.x) / drawnAt.width * float(art.width())), 0, art.width() - 1);
      const int v = std::clamp(int((y + 0.5f - drawnAt.y) / drawnAt.height * float(art.height())), 0, art.height() - 1);
      if (!flatOpaque(art, u, v)) continue;
      ++tested;
      matched += distance(shot.at(int(x), int(y)), art.at(u, v)) <= 24;
    }
  // Too few samples fail instead of passing on thin evidence, as with a region off the screenshot.
  // It also keeps the division below from dividing by zero.
  if (tested < 20) return ::testing::AssertionFailure() << "only " << tested << " flat texels of " << texture;
  const float got = float(matched) / float(tested);
  if (got >= share) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << texture << ": " << matched << " of " << tested
                                       << " flat texels show on screen, want " << share * 100 << "%";
}

int inkOver(const Picture& shot, const std::string& texture, eng::Rect drawnAt, eng::Rect region, Rgba ink) {
  const Picture art = Picture::art(texture);
  int n = 0;
  for (int y = int(region.y); y < int(region.y + region.height); ++y)
    for (int x = int(region.x); x < int(region.x + region.width); ++x) {
      const Rgba got = shot.at(x, y);
      // Both tests must hold, so art that is itself ink-coloured does not count as text. Where the
      // art is within 30 of the ink, no pixel can count: 60 + 30 does not exceed 90.
      n += distance(got, ink) <= 60 && distance(got, texelUnder(art, drawnAt, float(x), float(y))) > 90;
    }
  return n;
}

int inkIn(const Picture& shot, eng::Rect region, Rgba ink) {
  int n = 0;
  for (int y = int(region.y); y < int(region.y + region.height); ++y)
    for (int x = int(region.x); x < int(region.x + region.width); ++x) n += distance(shot.at(x, y), ink) <= 60;
  return n;
}

// Averages the column of each matching pixel, so dense strokes pull the result towards them.
// Without any match it returns -1.
float inkCentreX(const Picture& shot, eng::Rect region, Rgba ink) {
  double sum = 0;
  int n = 0;
  for (int y = int(region.y); y < int(region.y + region.height); ++y)
    for (int x = int(region.x); x < int(region.x + region.width); ++x)
      if (distance(shot.at(x, y), ink) <= 60) sum += x, ++n;
  return n ? float(sum / n) : -1.f;
}

}  // namespace uitest
