// HUD plates, round icons, pop-up windows, toggles and the power bar.
#include <cmath>
#include <string>

#include "assets.h"
#include "palette.h"
#include "widgets.h"

namespace art {

namespace {

// The body is sized from the canvas and stops short of the right and bottom edges, leaving room
// for the shadow. On a 200x40 canvas it covers x 2 to 198 and y 1 to 36, so 4 pixels stay free
// below.
void captionPlate(Canvas& c, const Fonts& f, const char* label) {
  Rect body{2, 1, float(c.width()) - 4, float(c.height()) - 5};
  Shape s = roundRect(body, 12);
  dropShadow(c, s, body, 2, 2, 0.4f);
  c.fill(s, vertical(body.y, body.bottom(), {hex(pal::orangeLight), hex(pal::orangeDark)}), body);
  // Shrinking by 2.5 leaves that much of the orange fill showing as a rim, and the smaller radius
  // keeps the corners parallel.
  Shape inner = roundRect(body.grown(-2.5f), 10);
  c.fill(inner, vertical(body.y, body.bottom(), {hex(pal::navyLight), hex(pal::navy), hex(pal::navyDark)}), body);
  // The body moved up by half its height overlaps only the upper half of the inner shape, which
  // gives the gloss a rounded lower edge.
  c.fill(intersect(inner, roundRect(body.moved(0, -body.h * 0.5f), 10)), solid(hex(pal::white, 0.1f)), body);
  drawText(c, f.bold, label, body.grown(-6), captionStyle(24));
}

// Coordinates are fixed for an 80x80 canvas. The bars centre on x 31 and 49, and run from y 24 to
// 52, so the pair is centred on the button at (40, 38).
void pauseIcon(Canvas& c, const Fonts&) {
  roundButton(c, 40, 38, 35, tones::orange(), false);
  for (float dx : {-9.0f, 9.0f}) {
    Rect bar{40 + dx - 5, 24, 10, 28};
    symbol(c, roundRect(bar, 3), bar);
  }
}

void backIcon(Canvas& c, const Fonts&) {
  roundButton(c, 40, 38, 35, tones::orange(), false);
  Shape head = polygon({{20, 38}, {38, 22}, {38, 54}});
  // The shaft starts at x 34, inside the head that ends at 38. With that overlap the union is one
  // shape, and its dark edge doesn't cross the join.
  Shape shaft = roundRect({34, 32, 26, 12}, 3);
  symbol(c, unite(head, shaft), {18, 20, 44, 36});
}

struct PopupDef {
  const char* name;
  const char* title;
  // Tops of the two 60-pixel rows, in canvas pixels.
  float scoreY, bestY;
  const char* secondButton;
};

void popup(Canvas& c, const Fonts& f, const PopupDef& d) {
  Rect panel{10, 8, 780, 476};
  windowPanel(c, panel, hex(0x2a4a80), hex(0x13223f));
  // The title sits on an orange banner across the top of the window.
  Rect banner{panel.x + 6.5f, panel.y + 6.5f, panel.w - 13, 104};
  Shape inner = roundRect(panel.grown(-6.5f), 23.5f);
  // The rectangle overshoots the banner by 40 on the left, right and top, so only its bottom edge
  // cuts; the upper corners keep the rounding of the inner shape.
  Shape band = intersect(inner, roundRect({banner.x - 40, banner.y - 40, banner.w + 80, banner.h + 40}, 0));
  c.fill(band, vertical(banner.y, banner.bottom(), {hex(pal::orangeLight), hex(pal::orange), hex(pal::orangeDark)}), banner);
  c.fill(intersect(band, roundRect({banner.x, banner.y - 60, banner.w, 110}, 40)), solid(hex(pal::white, 0.14f)), banner);
  // This 3-pixel line straddles the banner's lower edge, hence the bounds grown past the banner.
  c.fill(roundRect({banner.x, banner.bottom() - 1.5f, banner.w, 3}, 0), solid(hex(pal::navyDark, 0.8f)), banner.grown(2));
  TextStyle title = captionStyle(68);
  title.outlineWidth = 4;
  drawText(c, f.bold, d.title, banner.grown(-12), title);

  const struct {
    const char* label;
    float y;
  } rows[] = {{"SCORE", d.scoreY}, {"BEST", d.bestY}};
  for (const auto& row : rows) {
    TextStyle st = captionStyle(40);
    st.align = Align::Right;
    drawText(c, f.bold, row.label, {150, row.y, 320, 60}, st);
    // The 54-high well is centred in the 60-high row, 20 pixels right of where the caption's box
    // ends. No number is drawn into it here.
    numberWell(c, {490, row.y + 3, 200, 54});
  }
  ballEmblem(c, 190, 244, 58);
  glossyButton(c, f, {90, 350, 210, 70}, tones::blue(), "MENU", false);
  glossyButton(c, f, {490, 350, 210, 70}, tones::orange(), d.secondButton, false);
}

void dialogPanel(Canvas& c, const Fonts&) {
  windowPanel(c, {10, 8, 980, 496}, hex(0x1c2f55), hex(0x0c162c));
  roundButton(c, 890, 95, 34, tones::red(), false);
  // Both diagonals cross at (890, 95), the button's centre, so moving the button means moving
  // these points and the bounds below.
  Shape cross = unite(capsule(878, 83, 902, 107, 4.5f), capsule(902, 83, 878, 107, 4.5f));
  symbol(c, cross, {870, 75, 40, 40});
}

void toggle(Canvas& c, const Fonts& f, bool on) {
  Rect track{4, 6, 112, 46};
  Shape s = roundRect(track, 23);
  dropShadow(c, s, track, 2, 2, 0.4f);
  glossyShape(c, s, track, 23, on ? tones::green() : tones::grey(), false);
  // The knob's centre sits one end radius in from the track's end: x 93 when on, 27 when off. Its
  // radius of 19 leaves 4 pixels of track round it.
  float knobX = on ? track.right() - 23 : track.x + 23;
  Shape knob = circle(knobX, 29, 19);
  Rect kb{knobX - 19, 10, 38, 38};
  dropShadow(c, knob, kb, 2, 2, 0.45f);
  c.fill(knob, vertical(kb.y, kb.bottom(), {hex(pal::white), hex(0xc9d0dc)}), kb);
  c.fill(outline(knob, 0.75f), solid(hex(pal::ink, 0.35f)), kb.grown(1));
  // The caption takes the side the knob leaves free: when on, its box ends at x 68 and the knob
  // starts at 74.
  Rect label = on ? Rect{track.x + 8, track.y, 56, track.h} : Rect{track.x + 48, track.y, 56, track.h};
  drawText(c, f.bold, on ? "ON" : "OFF", label.grown(-6), captionStyle(22));
}

void barFill(Canvas& c, const Fonts&) {
  float w = float(c.width()), h = float(c.height());
  Rect r{0, 0, w, h};
  // One warm ramp, brighter the fuller: no red that reads as "too much", for full power is
  // right from some spots.
  c.fill(roundRect(r, 4), vertical(0, h, {hex(0xfff1a8), hex(pal::yellow), hex(0xff8a1a), hex(0xd8561a)}), r);
  c.fill(roundRect({4, 2, 6, h - 4}, 3), solid(hex(pal::white, 0.28f)), r);
}

// A mark across the bar at the top of a power band: light, edged dark, readable over the
// fill and the court alike.
void barMark(Canvas& c, const Fonts&) {
  const float w = float(c.width()), h = float(c.height());
  // At a height of 4 the first and last rows are dark and the two between are white.
  c.forEach([&](float, float y, Color& p) { p = y < 1.f || y >= h - 1.f ? hex(pal::ink, 0.85f) : hex(pal::white); });
  (void)w;
}

void barFrame(Canvas& c, const Fonts&) {
  Rect r{0, 0, float(c.width()), float(c.height())};
  Shape s = roundRect(r, 8);
  c.fill(s, solid(hex(0x0a1020, 0.55f)), r);
  // Inset by one pixel, with the radius cut from 8 to 7 to follow the plate's corners.
  c.fill(outline(roundRect(r.grown(-1), 7), 1), solid(hex(0xf0f4ff, 0.9f)), r);
}

// Overwrites each pixel, alpha included, instead of blending.
void flat(Canvas& c, Color col) {
  c.forEach([&](float, float, Color& p) { p = col; });
}

}  // namespace

// Builds the list without drawing; the painting is in the callbacks. Icons, pop-ups and toggles
// use fixed coordinates, so their sizes here must change together with their drawing code.
std::vector<TextureDef> uiTextures() {
  std::vector<TextureDef> out;
  const struct {
    const char* name;
    const char* label;
  } plates[] = {{"btnScore", "SCORE"}, {"btnLastScore", "BEST"}, {"btnBallsLeft", "BALLS"}, {"btnTimeLeft", "TIME"}};
  for (const auto& p : plates)
    out.push_back({p.name, 200, 40, [label = p.label](Canvas& c, const Fonts& f) { captionPlate(c, f, label); }});
  out.push_back({"pause", 80, 80, pauseIcon});
  out.push_back({"backButton", 80, 80, backIcon});
  const PopupDef popups[] = {{"popupGameOver", "GAME OVER", 180, 245, "RESTART"},
                             {"popupPause", "PAUSED", 190, 250, "RESUME"}};
  // Each callback copies its definition, since the local array is gone once the list is returned.
  // The copied pointers stay valid because they refer to string literals.
  for (const PopupDef& d : popups)
    out.push_back({d.name, 800, 500, [d](Canvas& c, const Fonts& f) { popup(c, f, d); }});
  out.push_back({"popupBg", 1000, 520, dialogPanel});
  out.push_back({"on", 120, 60, [](Canvas& c, const Fonts& f) { toggle(c, f, true); }});
  out.push_back({"off", 120, 60, [](Canvas& c, const Fonts& f) { toggle(c, f, false); }});
  // The fill is 4 narrower and 6 shorter than the frame, and the mark is 4 wider than the frame.
  out.push_back({"barFill", 26, 194, barFill});
  out.push_back({"barFrame", 30, 200, barFrame});
  out.push_back({"barMark", 34, 4, barMark});
  out.push_back({"btnDisabledMask", 8, 8, [](Canvas& c, const Fonts&) { flat(c, hex(0x303030, 0.5f)); }});
  out.push_back({"hudPanel", 8, 8, [](Canvas& c, const Fonts&) { flat(c, hex(0x0a1226, 0.6f)); }});
  return out;
}

}  // namespace art
