#pragma once
// Pins styles that stay in place, unchanged, for the engine's run: the style sheet's
// entries once they sit in the sheet, and the built-in styles. Nothing else may.
#include "platform/gui/style.h"

namespace eng::gui {

struct Pinning {
  static void pin(Style& s) { s.pinned.on_ = true; }
  static void pin(Skin& s) {
    for (Style* st : {&s.box, &s.button, &s.label}) pin(*st);
  }
};

}  // namespace eng::gui
