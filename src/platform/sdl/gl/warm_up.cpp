/*
 * Builds the warm-up frame in three steps, each fed by the one before: sizes are reduced to
 * distinct kinds, each kind becomes two tiny images, and the images are placed in a frame. The
 * frame refers to the images by name only, so they have to be in the texture cache before it is
 * drawn.
 */
#include "platform/sdl/gl/warm_up.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// n & (n - 1) clears the lowest set bit, so only a single-bit number leaves zero: 4 & 3 is 0, 6 &
// 5 is 4. Zero would pass that test too, hence n > 0.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

gui::DrawCmd guiImage(const StandIn& s, float x) {
  gui::DrawCmd c;
  c.kind = gui::DrawKind::Texture;
  c.texture = Texture(s.name, s.width, s.height);
  c.screenRect = {x, 0, 4, 4};
  return c;
}

}  // namespace

std::vector<ImageKind> imageKinds(const std::vector<std::pair<int, int>>& sizes) {
  std::vector<ImageKind> kinds;
  for (const auto& [w, h] : sizes) {
    const ImageKind k{powerOfTwo(w), powerOfTwo(h)};
    if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
  }
  // Sorted, false before true, so the result does not depend on the order of the sizes: 64x64,
  // 128x32 and 100x64 give {false, true}, {true, true}.
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

std::vector<StandIn> standIns(const std::vector<ImageKind>& kinds) {
  std::vector<StandIn> out;
  for (const ImageKind& k : kinds)
    for (const bool mipmaps : {false, true}) {
      const int w = k.powerOfTwoWidth ? 4 : 3, h = k.powerOfTwoHeight ? 4 : 3;
      // The name carries the size and the level choice, so the two variants of a kind stay
      // separate under a name-keyed cache: "warm-up 3x4" and "warm-up 3x4 levels".
      out.push_back({"warm-up " + std::to_string(w) + "x" + std::to_string(h) + (mipmaps ? " levels" : ""), w, h,
                     mipmaps});
    }
  return out;
}

RenderFrame warmUpFrame(const std::vector<StandIn>& images) {
  RenderFrame f;
  f.hasCamera = true;
  f.camera.position = {0, 1, -4};
  const Mat4 inView = glm::translate(Mat4(1), Vec3(0, 1, 0));
  // Untextured, glowing and see-through draws, and the floor that takes the shadows.
  f.meshes = {{"sphere", inView, {1, 1, 1, 1}, "", false, true},
              {"cube", inView, {1, 1, 1, 0.5f}, "", false, true},
              {"sphere", inView, {1, 0.5f, 0, 1}, "", true, false},
              {"plane", Mat4(1), {0.5f, 0.5f, 0.5f, 1}, "", false, true}};
  float x = 0;
  for (const StandIn& s : images) {
    f.gui.push_back(guiImage(s, x));
    // Steps by the image width, so none overlap; four kinds make eight images, ending at x = 32.
    x += 4;
    if (!s.mipmaps) continue;  // the world asks for smaller levels
    f.meshes.push_back({"cube", inView, {1, 1, 1, 1}, s.name, false, true});
    f.meshes.push_back({"cube", inView, {1, 1, 1, 0.5f}, s.name, false, true});
  }
  f.particles = {{{0, 1, 0}, 0.3f, {1, 0.6f, 0.1f, 1}, true}, {{0.2f, 1, 0}, 0.3f, {1, 1, 1, 0.5f}, false}};
  gui::DrawCmd text;
  text.kind = gui::DrawKind::Label;
  text.screenRect = {0, 8, 64, 20};
  text.text = "0";
  gui::Style small;
  small.fontSize = 16;
  text.style = &small;  // the list keeps a copy
  f.gui.push_back(text);
  return f;
}

}  // namespace eng
