// The menu: arena background, title panel, the big menu buttons and the court picture.
#include <cmath>
#include <string>

#include "assets.h"
#include "palette.h"
#include "scenery.h"
#include "widgets.h"

namespace art {

namespace {

// Lights a beam and the pool where it lands. The beam is 12 wide at the lamp and 2 * spread wide
// at the target, and its paint fades out at 1.1 times the throw, so a little light still reaches
// the floor. The target must lie below the lamp, since ty - ay is the height of the fill area.
// Both fills add to what is already drawn, so crossing beams brighten each other.
void spotlight(Canvas& c, float ax, float ay, float tx, float ty, float spread, float strength) {
  Shape beam = polygon({{ax - 6, ay}, {ax + 6, ay}, {tx + spread, ty}, {tx - spread, ty}});
  Rect b{std::min(ax, tx) - spread, ay, std::abs(tx - ax) + 2 * spread, ty - ay};
  float len = std::hypot(tx - ax, ty - ay);
  c.fill(beam, radial(ax, ay, len * 1.1f, hex(0xfff4d6, strength), hex(0xfff4d6, 0.0f)), b, 14, Blend::Add);
  // An ellipse with half-axes of 1.3 and 0.3 times spread, 195 by 45 for a spread of 150.
  // Multiplying by the shorter axis turns the ratio back into rough pixels for the soft edge.
  Shape pool = [=](float x, float y) { return std::hypot((x - tx) / (spread * 1.3f), (y - ty) / (spread * 0.3f)) * spread * 0.3f - spread * 0.3f; };
  c.fill(pool, radial(tx, ty, spread * 1.3f, hex(0xfff4d6, strength * 1.6f), hex(0xfff4d6, 0)),
         {tx - spread * 1.4f, ty - spread * 0.4f, spread * 2.8f, spread * 0.8f}, 10, Blend::Add);
}

// The stanchion, backboard, rim and net, with the picture's corner at (ox, oy).
void hoop(Canvas& c, float ox, float oy) {
  // Rectangles are written in the court picture's own coordinates and moved here; the rim and net
  // add ox and oy themselves.
  auto at = [&](Rect r) { return r.moved(ox, oy); };
  c.fill(roundRect(at({441, 70, 18, 130}), 3), solid(hex(0x39445a)), at({441, 70, 18, 130}));
  c.fill(roundRect(at({420, 178, 60, 22}), 6), vertical(oy + 178, oy + 200, {hex(0x2e5fb8), hex(0x173a7a)}), at({420, 178, 60, 22}));
  dropShadow(c, roundRect(at({380, 30, 140, 86}), 4), at({380, 30, 140, 86}), 4, 4, 0.5f);
  Rect board = at({380, 30, 140, 86});
  c.fill(roundRect(board, 4), solid(hex(pal::navyDark)), board);
  c.fill(roundRect(board.grown(-2), 3), vertical(board.y, board.bottom(), {hex(0xffffff), hex(0xdfe6f0)}), board);
  c.fill(outline(roundRect(board.grown(-6), 2), 2.5f), solid(hex(pal::red)), board);
  c.fill(outline(roundRect(at({427, 66, 46, 36}), 1), 2.2f), solid(hex(pal::red)), board);
  // The whole rim ellipse, not just its front half: half-axes 28 and 8 about (450, 110). It is
  // filled after the net, so it covers the upper ends of the strands.
  Shape rimFront = [=](float x, float y) {
    return std::abs(std::hypot((x - ox - 450) / 28.0f, (y - oy - 110) / 8.0f) - 1.0f) * 8.0f - 2.2f;
  };
  const Rect net = at({410, 105, 80, 50});
  for (int i = 0; i <= 8; ++i) {
    float t = float(i) / 8.0f, top = ox + 422 + 56 * t, bottom = ox + 434 + 32 * t;
    c.fill(capsule(top, oy + 111, bottom, oy + 150, 0.9f), solid(hex(pal::white, 0.9f)), net);
    // The slanting strands cross over to the next upright one: for i = 0 they run from 422 to 438
    // and from 429 to 434. The ninth upright has no neighbour, hence the test.
    if (i < 8) {
      float top2 = ox + 422 + 56 * (t + 0.125f), bottom2 = ox + 434 + 32 * (t + 0.125f);
      c.fill(capsule(top, oy + 111, bottom2, oy + 150, 0.7f), solid(hex(pal::white, 0.6f)), net);
      c.fill(capsule(top2, oy + 111, bottom, oy + 150, 0.7f), solid(hex(pal::white, 0.6f)), net);
    }
  }
  c.fill(rimFront, solid(hex(0xff6a1a)), at({418, 98, 64, 24}));
}

// Where the menu lays the court picture over the backdrop (900 x 330, 50 above the bottom
// edge, centred): the picture is cut from the same drawing, so the two make one.
constexpr Rect kCourtCut{190, 420, 900, 330};

// The whole menu scene at 1280 x 800: lit roof, one crowd, the boards, the floor and the
// hoop straight ahead.
void menuScene(Canvas& c, const Fonts& f) {
  // Only the outer extents follow the canvas size. Most positions below are fixed pixels for 1280
  // x 800, so another size needs them reworked.
  float w = float(c.width()), h = float(c.height());
  c.fill(roundRect({0, 0, w, h}, 0), vertical(0, 560, {hex(0x040814), hex(0x0a1836), hex(0x15294f)}), {0, 0, w, h});
  // The crowd ends at 570, the boards fill 570 to 610 and the floor starts at 610; move one band
  // and its neighbour must follow.
  drawCrowd(c, {0, 300, w, 270}, {.rowSpacing = 22, .dimTop = 0.2f, .dimBottom = 0.55f, .blur = 1.0f, .seed = 5});
  // Advertising boards along the baseline, across the whole arena; the stanchion stands
  // on a join between two.
  const struct {
    uint32_t colour;
    const char* word;
  } boards[] = {{pal::orange, "FIRE BALL"}, {pal::navyLight, "SWISH!"}, {pal::orange, "HOOP SHOT"},
                {pal::navyLight, "3 POINTS"}, {pal::orange, "FIRE BALL"}, {pal::navyLight, "SWISH!"}};
  // 190 + 450 - 675 gives -35, so the six boards run from -35 to 1315 and cover the full width.
  // The fourth starts at 640, the hoop's centre line.
  const float bw = 225, bx0 = kCourtCut.x + 450 - 3 * bw;
  for (int i = 0; i < 6; ++i) {
    Rect b{bx0 + float(i) * bw, 570, bw, 40};
    Color col = hex(boards[i].colour);
    c.fill(roundRect(b, 0), vertical(b.y, b.bottom(), {shade(col, 1.1f), shade(col, 0.75f)}), b);
    c.fill(roundRect({b.x, b.y, 2, b.h}, 0), solid(hex(0x05070d)), b);
    drawText(c, f.bold, boards[i].word, b.grown(-8), captionStyle(22));
  }
  drawFloor(c, {.area = {0, 610, w, h - 610}, .farZ = 0.0f, .nearZ = 8.0f, .focal = 560, .grain = 0.25f});
  // The lighting truss and its lamps.
  c.fill(roundRect({0, 52, w, 14}, 0), solid(hex(0x141a2a)), {0, 52, w, 14});
  // Lamps sit at 64, 192 and so on to 1216, leaving 64 at either end. The wide additive halo goes
  // down first, then the small bright lens.
  for (int i = 0; i < 10; ++i) {
    float x = 64 + float(i) * 128;
    c.fill(circle(x, 70, 60), solid(hex(0xbcd4ff, 0.09f)), {x - 60, 10, 120, 120}, 30, Blend::Add);
    c.fill(circle(x, 70, 6), solid(hex(0xfffbe8)), {x - 8, 62, 16, 16}, 1.5f);
  }
  const struct {
    float ax, tx, spread;
  } beams[] = {{200, 420, 150}, {520, 300, 120}, {760, 980, 120}, {1080, 860, 150}};
  // The beams come after the crowd, boards and floor so that they light them, and before the hoop,
  // which therefore stays clear of the glow.
  for (const auto& b : beams) spotlight(c, b.ax, 70, b.tx, 700, b.spread, 0.16f);
  hoop(c, kCourtCut.x, kCourtCut.y);
  // The vignette comes last so that it darkens the hoop and beams too. The distance is measured on
  // an ellipse centred at (640, 360): inside 0.55 nothing changes, and the bottom corners, at
  // about 1.41, drop to half brightness.
  c.forEach([&](float x, float y, Color& p) {
    float r = std::hypot((x - w * 0.5f) / (w * 0.5f), (y - h * 0.45f) / (h * 0.55f));
    p = shade(p, 1.0f - 0.5f * smoothstep(0.55f, 1.35f, r));
  });
}

void titlePanel(Canvas& c, const Fonts& f) {
  // The bottom edge is at 204; the shadow reaches 6 + 7 further, to 217, and so fits the 220-high
  // texture.
  Rect r{8, 6, 624, 198};
  Shape outer = roundRect(r, 34);
  dropShadow(c, outer, r, 6, 7, 0.5f);
  c.fill(outer, vertical(r.y, r.bottom(), {hex(pal::orangeLight), hex(pal::orangeDark)}), r);
  Shape inner = roundRect(r.grown(-6), 28);
  c.fill(inner, vertical(r.y, r.bottom(), {hex(0x2c4c86), hex(pal::navy), hex(pal::navyDark)}), r);
  // The same shape moved up by 52% of its height, so the overlap leaves a sheen on roughly the
  // upper half.
  c.fill(intersect(inner, roundRect(r.moved(0, -r.h * 0.52f), 28)), solid(hex(pal::white, 0.08f)), r);
  c.fill(outline(roundRect(r.grown(-10), 24), 0.75f), solid(hex(pal::white, 0.14f)), r);
  ballEmblem(c, 98, 104, 54);
  TextStyle st = captionStyle(96);
  // The gradient runs between canvas heights 60 and 150, not from the top of the letters, so it
  // has to move with the text box.
  st.fill = vertical(60, 150, {hex(0xfff2a8), hex(pal::yellow), hex(pal::orange)});
  st.outline = hex(pal::navyDark);
  st.outlineWidth = 5;
  st.shadowDy = 5;
  st.shadowBlur = 3;
  st.shadow = hex(0x000000, 0.55f);
  drawText(c, f.bold, "HOOP SHOT", {168, 40, 446, 128}, st);
}

struct MenuButton {
  const char* name;
  int w, h;
  const char* label;
  Tone (*tone)();
};

void menuButton(Canvas& c, const Fonts& f, const MenuButton& b, bool pressed) {
  // The margins of 6 at the sides and 10 below hold the shadow, which reaches 4 sideways and 8
  // down when the button is up. Pressing lowers the body by 2 inside the same texture size.
  Rect body{6, 4, float(b.w) - 12, float(b.h) - 14};
  glossyButton(c, f, pressed ? body.moved(0, 2) : body, b.tone(), b.label, pressed);
}

// The court picture is the backdrop's own middle, pixel for pixel.
void courtPicture(Canvas& c, const Fonts& f) {
  // The scene is drawn again at full size and then cut. Its size must match "bg", or the picture
  // no longer lines up with the backdrop.
  Canvas full(1280, 800);
  menuScene(full, f);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) c.set(x, y, full.get(x + int(kCourtCut.x), y + int(kCourtCut.y)));
}

}  // namespace

std::vector<TextureDef> menuTextures() {
  std::vector<TextureDef> out;
  out.push_back({"bg", 1280, 800, menuScene});
  out.push_back({"btns_bg", 640, 220, titlePanel});
  out.push_back({"courtBg", 900, 330, courtPicture});
  const MenuButton buttons[] = {{"btnPlay", 300, 150, "PLAY", tones::orange},
                                {"btnPractice", 225, 100, "PRACTICE", tones::orange},
                                {"btnInfo", 225, 100, "HELP", tones::blue},
                                {"btnSettings", 225, 100, "SETTINGS", tones::blue},
                                {"btnQuit", 225, 100, "QUIT", tones::red}};
  // Each button gives two textures, such as "btnPlay" and "btnPlay_active". The lambda copies the
  // button because the array is gone once this function returns.
  for (const MenuButton& b : buttons)
    for (bool pressed : {false, true})
      out.push_back({std::string(b.name) + (pressed ? "_active" : ""), b.w, b.h,
                     [b, pressed](Canvas& c, const Fonts& f) { menuButton(c, f, b, pressed); }});
  return out;
}

}  // namespace art
