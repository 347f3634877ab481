#include "shared/virtual_canvas.h"

#include "platform/core/application.h"
#include "platform/gui/gui.h"

namespace VirtualCanvas {

eng::Mat4 matrixFor(int screenWidth, int screenHeight, float nativeWidth, float nativeHeight) {
  const float sx = float(screenWidth) / nativeWidth;
  const float sy = float(screenHeight) / nativeHeight;
  return eng::trs(eng::Vec3(0.f), eng::Quat(1.f, 0.f, 0.f, 0.f), eng::Vec3(sx, sy, 1.f));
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
