#pragma once
// The one scaling step every screen runs at the start of its GUI pass: screens lay out
// on a fixed virtual canvas that is stretched (not letter-boxed) over the real screen.
#include "platform/gui/style.h"
#include "platform/core/math.h"

namespace VirtualCanvas {

// Diagonal scale (screen / native) on x and y; z and w stay 1.
eng::Mat4 matrixFor(int screenWidth, int screenHeight, float nativeWidth, float nativeHeight);

// Installs the matrix for the current screen size for the rest of this pass.
void begin(float nativeWidth, float nativeHeight);
// The same after making `skin` the current skin (the power bar draws with its own).
void begin(float nativeWidth, float nativeHeight, const eng::gui::Skin& skin);

}  // namespace VirtualCanvas
