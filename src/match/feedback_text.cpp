#include "match/feedback_text.h"

#include <algorithm>

#include "platform/core/game_time.h"
#include "platform/gui/gui.h"

namespace feedback {

void text(eng::Rect r, std::string_view s, const eng::gui::Style& style, eng::Color colour, float alpha) {
  const float shadowOffset = std::max(2.f, float(style.fontSize) / 18.f);
  // The ink holds in every state: a label under the pointer keeps it too.
  // One dark copy below and to the right: a halo all round read better over the scoreboard
  // but cost a software GL four more passes of every glyph, each frame.
  eng::GUI::label(eng::Rect{r.x + shadowOffset, r.y + shadowOffset, r.width, r.height}, s, style,
                  eng::Color{0.02f, 0.03f, 0.08f, 0.8f * alpha});
  eng::GUI::label(r, s, style, eng::Color{colour.r, colour.g, colour.b, colour.a * alpha});
}

float age(float born, float lifetime) {
  if (born < 0.f) return 1.f;
  return std::clamp((eng::Time::time() - born) / lifetime, 0.f, 1.f);
}

float fadeOut(float t, float from) {
  if (t <= from) return 1.f;
  return std::clamp(1.f - (t - from) / (1.f - from), 0.f, 1.f);
}

}  // namespace feedback
