#pragma once
// Screenshots and the game's own art as pixel grids, and the tolerant checks the render
// tests make on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace uitest {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
  int brightness() const { return r + g + b; }
};

class Picture {
 public:
  explicit Picture(const std::string& pngPath);
  static Picture art(const std::string& textureName);  // the generated texture
  bool ok() const { return w_ > 0; }
  int width() const { return w_; }
  int height() const { return h_; }
  Rgba at(int x, int y) const;  // from the top-left

 private:
  int w_ = 0, h_ = 0;
  std::vector<unsigned char> px_;
};

// Where `texture` was drawn stretched to `drawnAt` (screen pixels), the screenshot shows
// the art inside `region` (screen pixels, within drawnAt): at least `share` of the flat,
// opaque texels there match within a tolerance.
::testing::AssertionResult showsArt(const Picture& shot, const std::string& texture, eng::Rect drawnAt,
                                    eng::Rect region, float share = 0.9f);
inline ::testing::AssertionResult showsArt(const Picture& shot, const std::string& texture, eng::Rect drawnAt,
                                           float share = 0.9f) {
  return showsArt(shot, texture, drawnAt, drawnAt, share);
}

// Text drawn over art: counts the pixels in `region` that differ clearly from the art
// beneath (what the texture alone would show there) and lie close to `ink`.
int inkOver(const Picture& shot, const std::string& texture, eng::Rect drawnAt, eng::Rect region, Rgba ink);
// Pixels in `region` that lie close to `ink`.
int inkIn(const Picture& shot, eng::Rect region, Rgba ink);
// The horizontal centre of the pixels in `region` that lie close to `ink`.
float inkCentreX(const Picture& shot, eng::Rect region, Rgba ink);

}  // namespace uitest
