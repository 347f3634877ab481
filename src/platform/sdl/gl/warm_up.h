#pragma once
// The frame the renderer draws before the first real one, through its own passes, so that
// a software GL has compiled its code for every state a game frame can ask for: such a GL
// compiles per texture kind (power-of-two sides or not, one level or a chain, 32 or 16
// bits a texel) as well as per program and blending. So the frame holds, for each kind of image the catalog has, a
// mesh with it (with smaller levels, opaque and see-through) and GUI images of it (with
// and without smaller levels: one the world showed too has them), untextured meshes, both
// kinds of particle, and text.
#include <string>
#include <utility>
#include <vector>

#include "platform/render/frame.h"

namespace eng {

struct ImageKind {
  bool powerOfTwoWidth = false, powerOfTwoHeight = false;
  bool opaque = false;  // a file without alpha, where the world stores such in 16 bits
  auto operator<=>(const ImageKind&) const = default;
};

struct CatalogImage {
  int width = 0, height = 0;
  bool opaque = false;
};
// The catalog's images as their files in `textureDir` have them; `opaque` only where the
// world stores images without alpha in 16 bits (a kind of their own).
std::vector<CatalogImage> catalogImages(const std::string& textureDir, bool sixteenBits);

// The distinct kinds among these images.
std::vector<ImageKind> imageKinds(const std::vector<CatalogImage>& images);

// A small image of the kind stands in for all of its kind; the name is no catalog name.
struct StandIn {
  std::string name;
  int width, height;
  bool mipmaps;
  bool opaque = false;
};
std::vector<StandIn> standIns(const std::vector<ImageKind>& kinds);

// Everything inside a 64 x 64 viewport.
RenderFrame warmUpFrame(const std::vector<StandIn>& images);

}  // namespace eng
