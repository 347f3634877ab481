#pragma once
// Text of the shot feedback, drawn over the moving court: a dark copy a little below and to
// the right keeps it legible on the bright floor and the crowd alike.
#include <string_view>

#include "platform/gui/style.h"
#include "platform/core/math.h"

namespace feedback {

// `style` in `colour` at opacity `alpha` (0..1), with its shadow.
void text(eng::Rect r, std::string_view s, const eng::gui::Style& style, eng::Color colour, float alpha);

// 0 at the start of a pop-up's life, 1 at its end.
float age(float born, float lifetime);
// Opacity that holds and then falls to 0 over the last part of a life.
float fadeOut(float t, float from = 0.65f);

}  // namespace feedback
