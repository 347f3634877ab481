// The house ads: our own promotions for the banner place (320 x 50 points, drawn at twice
// that for dense screens), the full-screen interstitials, the video card and the close button.
#include <string>

#include "assets.h"
#include "palette.h"
#include "widgets.h"

namespace art {

namespace {

// One promotion in its two shapes. `banner` and `interstitial` are texture names, the other
// strings are captions, and `tone` is called when the button is drawn. A new row in kPromos yields
// both textures without further changes.
struct Promo {
  const char* banner;
  const char* interstitial;
  const char* headline;  // the banner's line and the interstitial's title
  const char* line1;
  const char* line2;
  const char* button;
  Tone (*tone)();
};

const Promo kPromos[] = {
    {"adBannerArcade", "adInterArcade", "TRY PRACTICE MODE", "10 balls. Every miss costs one.", "How long can you keep scoring?",
     "PRACTICE", tones::blue},
    {"adBannerFire", "adInterFire", "LIGHT THE FIRE BALL", "5 baskets in 12 seconds make a fire ball,", "and every fire ball is worth 5 points.",
     "PLAY", tones::orange},
    {"adBannerBest", "adInterBest", "BEAT YOUR BEST", "Your best score is waiting.", "One more match?", "PLAY", tones::green},
};

// The small tag every ad carries, so no player takes it for the game's own screen.
void adTag(Canvas& c, const Fonts& f, Rect r) {
  c.fill(roundRect(r, r.h * 0.3f), solid(hex(pal::yellow)), r);
  TextStyle st = captionStyle(r.h * 0.7f);
  st.fill = solid(hex(pal::ink));
  // Without an outline drawText reserves no margin, so the letters can use the whole inset box.
  st.outlineWidth = 0;
  st.shadowDy = 0;
  drawText(c, f.bold, "AD", r.grown(-2), st);
}

// Laid out from both ends in fixed pixels. At 640 wide the headline's box runs from 100 to 440,
// the button from 450 to 600 and the tag from 606 to 636, so widening one means moving its
// neighbours. Longer headlines shrink to fit.
void banner(Canvas& c, const Fonts& f, const Promo& p) {
  const float w = float(c.width()), h = float(c.height());
  Rect all{0, 0, w, h};
  c.fill(roundRect(all, 0), vertical(0, h, {hex(pal::navyLight), hex(pal::navyDark)}), all);
  c.fill(roundRect({0, h - 6, w, 6}, 0), solid(hex(pal::orange)), all);
  ballEmblem(c, 52, h * 0.5f - 2, 36);
  drawText(c, f.bold, p.headline, {100, 12, w - 300, h - 30}, captionStyle(44));
  glossyButton(c, f, {w - 190, 14, 150, h - 34}, p.tone(), p.button, false);
  adTag(c, f, {w - 34, 4, 30, 18});
}

void interstitial(Canvas& c, const Fonts& f, const Promo& p) {
  const float w = float(c.width()), h = float(c.height());
  Rect all{0, 0, w, h};
  c.fill(roundRect(all, 0), vertical(0, h, {hex(0x24407a), hex(pal::navyDark)}), all);
  // The glow ends in orange at zero alpha, so it fades out without a rim or a shift in hue.
  c.fill(circle(w * 0.5f, h * 0.42f, h * 0.36f), radial(w * 0.5f, h * 0.42f, h * 0.36f, hex(pal::orange, 0.35f), hex(pal::orange, 0.f)),
         all, 30);
  TextStyle title = captionStyle(84);
  title.outlineWidth = 5;
  drawText(c, f.bold, p.headline, {40, 40, w - 80, 110}, title);
  ballEmblem(c, w * 0.5f, h * 0.43f, 105);
  drawText(c, f.bold, p.line1, {60, h * 0.62f, w - 120, 50}, captionStyle(38));
  // 56 is the first line's 50 plus a gap of 6. At 640 high this box ends near 503, just above the
  // button at 510.
  drawText(c, f.bold, p.line2, {60, h * 0.62f + 56, w - 120, 50}, captionStyle(38));
  glossyButton(c, f, {w * 0.5f - 150, h - 130, 300, 96}, p.tone(), p.button, false);
  adTag(c, f, {16, 16, 56, 32});
}

void videoCard(Canvas& c, const Fonts& f) {
  const float w = float(c.width()), h = float(c.height());
  Rect all{0, 0, w, h};
  c.fill(roundRect(all, 0), vertical(0, h, {hex(0x140d05), hex(0x3a1a06)}), all);
  // The centres run from 0.18 to 0.82 of the width, symmetric about the middle; at 1024 wide they
  // are about 164 pixels apart.
  for (int i = 0; i < 5; ++i) ballEmblem(c, w * (0.18f + 0.16f * float(i)), h * 0.45f, 58);
  TextStyle title = captionStyle(76);
  title.outlineWidth = 5;
  drawText(c, f.bold, "FIVE IN A ROW", {40, 60, w - 80, 100}, title);
  drawText(c, f.bold, "...and the next ball is on fire.", {60, h * 0.66f, w - 120, 56}, captionStyle(42));
  adTag(c, f, {16, h - 48, 56, 32});
}

void closeButton(Canvas& c, const Fonts&) {
  const float s = float(c.width());
  roundButton(c, s * 0.5f, s * 0.5f - 2, s * 0.42f, tones::grey(), false);
  // a and b add up to s, so the cross is centred across; its 2 pixel lift matches the button's.
  const float a = s * 0.33f, b = s * 0.67f;
  symbol(c, unite(capsule(a, a - 2, b, b - 2, s * 0.06f), capsule(b, a - 2, a, b - 2, s * 0.06f)), {0, 0, s, s});
}

// A flat colour has no detail to lose, so 8 x 8 pixels are enough. The literals must cover the
// size given in adTextures.
void backdrop(Canvas& c, const Fonts&) { c.fill(roundRect({0, 0, 8, 8}, 0), solid(hex(0x05070d, 0.92f)), {0, 0, 8, 8}); }

}  // namespace

std::vector<TextureDef> adTextures() {
  std::vector<TextureDef> out;
  for (const Promo& p : kPromos) {
    // Each closure holds its own copy of the promotion, so it can be drawn after the loop has
    // moved on. The fixed offsets in the drawing functions suit these sizes; check the layout when
    // changing them.
    out.push_back({p.banner, 640, 100, [p](Canvas& c, const Fonts& f) { banner(c, f, p); }});
    out.push_back({p.interstitial, 1024, 640, [p](Canvas& c, const Fonts& f) { interstitial(c, f, p); }});
  }
  out.push_back({"adVideoCard", 1024, 640, videoCard});
  out.push_back({"adClose", 112, 112, closeButton});
  out.push_back({"adBackdrop", 8, 8, backdrop});
  return out;
}

}  // namespace art
