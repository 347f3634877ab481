// Powerbar's GUI pass: a frame near the bottom-left whose fill rises with the power.
#include "platform/gui/gui.h"
#include "shooting/powerbar.h"
#include "shared/virtual_canvas.h"

void Powerbar::onGui() {
  VirtualCanvas::begin(native_width, native_height, customSkin);
  if (!showPowerBar) return;
  eng::GUI::box(eng::Rect{30, native_height - 370, 30, 200}, "");
  // The fill's lower edge stays 3 units above the frame's; it grows upwards.
  eng::GUI::drawTexture(eng::Rect{32, native_height - 173 - thePower, 26, thePower}, barColor);
  // The bands' marks, over the fill, a little wider than the frame.
  for (float mark : kMarks) eng::GUI::drawTexture(eng::Rect{28, native_height - 173 - mark - 2, 34, 4}, mark_);
}
