#include "shared/virtual_canvas.h"

#include "platform/core/application.h"
#include "platform/gui/gui.h"

namespace VirtualCanvas {

eng::Mat4 matrixFor(int screenWidth, int screenHeight, float nativeWidth, float nativeHeight) {
  const float sx = float(screenWidth) / nativeWidth;
  const float sy = float(screenHeight) / nativeHeight;
  eng::Mat4 m(1.f);
  m[0][0] = sx;
  m[1][1] = sy;
  return m;
}

// Rebuilt every pass, so a rotated or resized screen takes effect at the next one.
void begin(float nativeWidth, float nativeHeight) {
  eng::GUI::setMatrix(matrixFor(eng::Screen::width(), eng::Screen::height(), nativeWidth, nativeHeight));
}

void begin(float nativeWidth, float nativeHeight, const eng::gui::Skin& skin) {
  eng::GUI::setSkin(&skin);
  begin(nativeWidth, nativeHeight);
}

}  // namespace VirtualCanvas
