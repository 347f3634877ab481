// The menu: arena background, title panel, the big menu buttons and the court picture.
#include <cmath>
#include <string>

#include "assets.h"
#include "palette.h"
#include "scenery.h"
#include "widgets.h"

namespace art {

namespace {

void spotlight(Canvas& c, float ax, float ay, float tx, float ty, float spread, float strength) {
  Shape beam = polygon({{ax - 6, ay}, {ax + 6, ay}, {tx + spread, ty}, {tx - spread, ty}});
  Rect b{std::min(ax, tx) - spread, ay, std::abs(tx - ax) + 2 * spread, ty - ay};
  float len = std::hypot(tx - ax, ty - ay);
  c.fill(beam, radial(ax, ay, len * 1.1f, hex(0xfff4d6, strength), hex(0xfff4d6, 0.0f)), b, 14, Blend::Add);
  Shape pool = [=](float x, float y) { return std::hypot((x - tx) / (spread * 1.3f), (y - ty) / (spread * 0.3f)) * spread * 0.3f - spread * 0.3f; };
  c.fill(pool, radial(tx, ty, spread * 1.3f, hex(0xfff4d6, strength * 1.6f), hex(0xfff4d6, 0)),
         {tx - spread * 1.4f, ty - spread * 0.4f, spread * 2.8f, spread * 0.8f}, 10, Blend::Add);
}

void menuBackground(Canvas& c, const Fonts&) {
  float w = float(c.width()), h = float(c.height());
  c.fill(roundRect({0, 0, w, h}, 0), vertical(0, 560, {hex(0x040814), hex(0x0a1836), hex(0x15294f)}), {0, 0, w, h});
  drawCrowd(c, {0, 290, w, 262}, {.rowSpacing = 28, .dimTop = 0.2f, .dimBottom = 0.45f, .blur = 1.5f, .seed = 5});
  // The LED ribbon board in front of the stands.
  Rect board{0, 548, w, 26};
  c.fill(roundRect(board, 0), vertical(board.y, board.bottom(), {hex(0x0b1020), hex(0x1a2340)}), board);
  Rect led{0, 553, w, 14};
  c.fill(roundRect(led, 0), vertical(led.y, led.bottom(), {hex(pal::orangeLight), hex(pal::orangeDark)}), led);
  for (float x = 8; x < w; x += 64) c.fill(circle(x, 560, 3), solid(hex(pal::yellow, 0.8f)), {x - 4, 556, 8, 8}, 1);
  drawFloor(c, {.area = {0, 574, w, 226}, .farZ = -2.0f, .nearZ = 9.0f, .focal = 900, .brightness = 0.55f, .grain = 0.0f});
  // The lighting truss and its lamps.
  c.fill(roundRect({0, 52, w, 14}, 0), solid(hex(0x141a2a)), {0, 52, w, 14});
  for (int i = 0; i < 10; ++i) {
    float x = 64 + float(i) * 128;
    c.fill(circle(x, 70, 60), solid(hex(0xbcd4ff, 0.09f)), {x - 60, 10, 120, 120}, 30, Blend::Add);
    c.fill(circle(x, 70, 6), solid(hex(0xfffbe8)), {x - 8, 62, 16, 16}, 1.5f);
  }
  const struct {
    float ax, tx, spread;
  } beams[] = {{200, 420, 150}, {520, 300, 120}, {760, 980, 120}, {1080, 860, 150}};
  for (const auto& b : beams) spotlight(c, b.ax, 70, b.tx, 700, b.spread, 0.16f);
  c.forEach([&](float x, float y, Color& p) {
    float r = std::hypot((x - w * 0.5f) / (w * 0.5f), (y - h * 0.45f) / (h * 0.55f));
    p = shade(p, 1.0f - 0.5f * smoothstep(0.55f, 1.35f, r));
  });
}

void titlePanel(Canvas& c, const Fonts& f) {
  Rect r{8, 6, 624, 198};
  Shape outer = roundRect(r, 34);
  dropShadow(c, outer, r, 6, 7, 0.5f);
  c.fill(outer, vertical(r.y, r.bottom(), {hex(pal::orangeLight), hex(pal::orangeDark)}), r);
  Shape inner = roundRect(r.grown(-6), 28);
  c.fill(inner, vertical(r.y, r.bottom(), {hex(0x2c4c86), hex(pal::navy), hex(pal::navyDark)}), r);
  c.fill(intersect(inner, roundRect(r.moved(0, -r.h * 0.52f), 28)), solid(hex(pal::white, 0.08f)), r);
  c.fill(outline(roundRect(r.grown(-10), 24), 0.75f), solid(hex(pal::white, 0.14f)), r);
  ballEmblem(c, 98, 104, 54);
  TextStyle st = captionStyle(96);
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
  Rect body{6, 4, float(b.w) - 12, float(b.h) - 14};
  glossyButton(c, f, pressed ? body.moved(0, 2) : body, b.tone(), b.label, pressed);
}

void courtPicture(Canvas& c, const Fonts& f) {
  float w = float(c.width()), h = float(c.height());
  const float floorTop = 190;
  c.fill(roundRect({0, 0, w, floorTop}, 0), vertical(0, floorTop, {hex(0x070c1a), hex(0x1a2a4e)}), {0, 0, w, floorTop});
  drawCrowd(c, {0, 0, w, 150}, {.rowSpacing = 16, .dimTop = 0.25f, .dimBottom = 0.6f, .blur = 0.6f, .seed = 9});
  // Advertising boards along the baseline; the stanchion stands on a join between two.
  const struct {
    uint32_t colour;
    const char* word;
  } boards[] = {{pal::navyLight, "SWISH!"}, {pal::orange, "HOOP SHOT"}, {pal::navyLight, "3 POINTS"}, {pal::orange, "FIRE BALL"}};
  for (int i = 0; i < 4; ++i) {
    Rect b{float(i) * w / 4, 150, w / 4, 40};
    Color col = hex(boards[i].colour);
    c.fill(roundRect(b, 0), vertical(b.y, b.bottom(), {shade(col, 1.1f), shade(col, 0.75f)}), b);
    c.fill(roundRect({b.x, b.y, 2, b.h}, 0), solid(hex(0x05070d)), b);
    drawText(c, f.bold, boards[i].word, b.grown(-8), captionStyle(22));
  }
  drawFloor(c, {.area = {0, floorTop, w, h - floorTop}, .farZ = 0.0f, .nearZ = 8.0f, .focal = 560, .grain = 0.25f});
  // The stanchion behind the hoop, its padded base on the floor beyond the baseline.
  c.fill(roundRect({441, 70, 18, 130}, 3), solid(hex(0x39445a)), {441, 70, 18, 130});
  c.fill(roundRect({420, 178, 60, 22}, 6), vertical(178, 200, {hex(0x2e5fb8), hex(0x173a7a)}), {420, 178, 60, 22});
  dropShadow(c, roundRect({380, 30, 140, 86}, 4), {380, 30, 140, 86}, 4, 4, 0.5f);
  Rect board{380, 30, 140, 86};
  c.fill(roundRect(board, 4), solid(hex(pal::navyDark)), board);
  c.fill(roundRect(board.grown(-2), 3), vertical(board.y, board.bottom(), {hex(0xffffff), hex(0xdfe6f0)}), board);
  c.fill(outline(roundRect(board.grown(-6), 2), 2.5f), solid(hex(pal::red)), board);
  c.fill(outline(roundRect({427, 66, 46, 36}, 1), 2.2f), solid(hex(pal::red)), board);
  // Rim and net.
  Shape rimFront = [](float x, float y) { return std::abs(std::hypot((x - 450) / 28.0f, (y - 110) / 8.0f) - 1.0f) * 8.0f - 2.2f; };
  for (int i = 0; i <= 8; ++i) {
    float t = float(i) / 8.0f, top = 422 + 56 * t, bottom = 434 + 32 * t;
    c.fill(capsule(top, 111, bottom, 150, 0.9f), solid(hex(pal::white, 0.9f)), {410, 105, 80, 50});
    if (i < 8) {
      float top2 = 422 + 56 * (t + 0.125f), bottom2 = 434 + 32 * (t + 0.125f);
      c.fill(capsule(top, 111, bottom2, 150, 0.7f), solid(hex(pal::white, 0.6f)), {410, 105, 80, 50});
      c.fill(capsule(top2, 111, bottom, 150, 0.7f), solid(hex(pal::white, 0.6f)), {410, 105, 80, 50});
    }
  }
  c.fill(rimFront, solid(hex(0xff6a1a)), {418, 98, 64, 24});
}

}  // namespace

std::vector<TextureDef> menuTextures() {
  std::vector<TextureDef> out;
  out.push_back({"bg", 1280, 800, menuBackground});
  out.push_back({"btns_bg", 640, 220, titlePanel});
  out.push_back({"courtBg", 900, 330, courtPicture});
  const MenuButton buttons[] = {{"btnPlay", 300, 150, "PLAY", tones::orange},
                                {"btnPractice", 225, 100, "PRACTICE", tones::orange},
                                {"btnInfo", 225, 100, "HELP", tones::blue},
                                {"btnSettings", 225, 100, "SETTINGS", tones::blue},
                                {"btnQuit", 225, 100, "QUIT", tones::red}};
  for (const MenuButton& b : buttons)
    for (bool pressed : {false, true})
      out.push_back({std::string(b.name) + (pressed ? "_active" : ""), b.w, b.h,
                     [b, pressed](Canvas& c, const Fonts& f) { menuButton(c, f, b, pressed); }});
  return out;
}

}  // namespace art
