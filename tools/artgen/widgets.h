#pragma once
// The shared look of the GUI: glossy rounded buttons, panels, wells and the ball emblem.
#include <string_view>

#include "canvas.h"
#include "text.h"

namespace art {

// Colours of one glossy control: gradient top to bottom and its rim.
struct Tone {
  Color top, bottom, rim;
};

namespace tones {
Tone orange();
Tone blue();
Tone red();
Tone green();
Tone grey();
Tone navy();
}  // namespace tones

// A blurred copy of `s` moved down by `dy`, for lifting controls off the background.
void dropShadow(Canvas& c, const Shape& s, Rect bounds, float dy, float blur, float alpha);

// Rim, gradient body and a gloss highlight on the upper half.
void glossyShape(Canvas& c, const Shape& s, Rect bounds, float radius, const Tone& t, bool pressed);
void glossyButton(Canvas& c, const Fonts& f, Rect body, const Tone& t, std::string_view label, bool pressed);
void roundButton(Canvas& c, float cx, float cy, float r, const Tone& t, bool pressed);

// A white symbol with a thin dark edge, like the captions.
void symbol(Canvas& c, const Shape& s, Rect bounds);

void windowPanel(Canvas& c, Rect r, Color top, Color bottom);
void numberWell(Canvas& c, Rect r);
void ballEmblem(Canvas& c, float cx, float cy, float r);

TextStyle captionStyle(float size);

}  // namespace art
