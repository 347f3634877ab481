#include "platform/sdl/gl/warm_up.h"

#include <algorithm>
#include <utility>

#include "platform/core/resources.h"
#include "platform/sdl/gl/texture_cache.h"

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

std::vector<CatalogImage> catalogImages(const std::string& textureDir, bool sixteenBits) {
  std::vector<CatalogImage> out;
  for (const std::string& name : Resources::textureNames()) {
    const Texture t = Resources::loadTexture(name);
    out.push_back({t.width(), t.height(), sixteenBits && imageWithoutAlpha(imageFile(textureDir, name))});
  }
  return out;
}

std::vector<ImageKind> imageKinds(const std::vector<CatalogImage>& images) {
  std::vector<ImageKind> kinds;
  for (const CatalogImage& i : images) {
    const ImageKind k{powerOfTwo(i.width), powerOfTwo(i.height), i.opaque};
    if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
  }
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

std::vector<StandIn> standIns(const std::vector<ImageKind>& kinds) {
  std::vector<StandIn> out;
  for (const ImageKind& k : kinds)
    for (const bool mipmaps : {false, true}) {
      if (k.opaque && !mipmaps) continue;  // the GUI stores every image in 32 bits
      const int w = k.powerOfTwoWidth ? 4 : 3, h = k.powerOfTwoHeight ? 4 : 3;
      out.push_back({"warm-up " + std::to_string(w) + "x" + std::to_string(h) + (mipmaps ? " levels" : "") +
                         (k.opaque ? " opaque" : ""),
                     w, h, mipmaps, k.opaque});
    }
  return out;
}

RenderFrame warmUpFrame(const std::vector<StandIn>& images) {
  RenderFrame f;
  f.hasCamera = true;
  f.camera.position = {0, 1, -4};
  const Mat4 inView = glm::translate(Mat4(1), Vec3(0, 1, 0));
  // The floor that takes the shadows, then each way of shading a mesh (glowing, matte
  // with and without shadows, glossy), opaque and see-through, untextured and with each
  // kind of image.
  f.meshes = {{"plane", Mat4(1), {0.5f, 0.5f, 0.5f, 1}, "", false, true}};
  struct Look {
    bool emissive, matte, receivesShadow;
  };
  const auto shadings = [&](const std::string& texture) {
    for (const Look l : {Look{true, false, true}, {false, true, false}, {false, true, true}, {false, false, true}})
      for (const float alpha : {1.f, 0.5f})
        f.meshes.push_back({"cube", inView, {1, 1, 1, alpha}, texture, l.emissive, true, l.matte, l.receivesShadow});
  };
  shadings("");
  float x = 0;
  bool chainDrawn[2] = {false, false};  // by opaque
  for (const StandIn& s : images) {
    // An image with smaller levels is stored at power-of-two sides whatever its own: one
    // of each texel format is the kind of them all, and each draw takes a still frame.
    if (s.mipmaps && std::exchange(chainDrawn[s.opaque], true)) continue;
    f.gui.push_back(guiImage(s, x));
    x += 4;
    if (s.mipmaps) shadings(s.name);  // the world asks for smaller levels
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
