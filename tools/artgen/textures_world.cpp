// Textures for the 3D court: floor, stands, ball, fire, backboard, net, players and sprites.
#include <cmath>
#include <string>

#include "assets.h"
#include "noise.h"
#include "palette.h"
#include "scenery.h"
#include "widgets.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

void courtFloor(Canvas& c, const Fonts&) {
  // u spans the court's width, v runs from the baseline (v = 0) to the half-court line.
  float sx = 2 * court::halfWidth / float(c.width()), sz = court::length / float(c.height());
  c.forEach([&](float x, float y, Color& p) { p = courtColor(x * sx - court::halfWidth, y * sz, 1.0f / sx, 0.6f); });
}

void arenaWall(Canvas& c, const Fonts& f) {
  float w = float(c.width());
  const float boardTop = 200;
  c.fill(roundRect({0, 0, w, boardTop}, 0), vertical(0, boardTop, {hex(0x03050b), hex(0x141d36)}), {0, 0, w, boardTop});
  drawCrowd(c, {0, 4, w, boardTop - 4}, {.rowSpacing = 15, .dimTop = 0.2f, .dimBottom = 0.75f, .blur = 0.3f, .wrap = true, .seed = 3});
  const struct {
    uint32_t colour;
    const char* word;
  } boards[] = {{pal::orange, "HOOP SHOT"}, {pal::navyLight, "SWISH!"}, {pal::red, "FIRE BALL"}, {0x1d56b8, "3 POINTS"}};
  float bw = w / 4;
  for (int i = 0; i < 4; ++i) {
    Rect b{float(i) * bw, boardTop, bw, float(c.height()) - boardTop};
    c.fill(roundRect(b, 0), vertical(b.y, b.bottom(), {shade(hex(boards[i].colour), 1.15f), shade(hex(boards[i].colour), 0.7f)}), b);
    drawText(c, f.bold, boards[i].word, b.grown(-12), captionStyle(34));
  }
  c.fill(roundRect({0, boardTop, w, 3}, 0), solid(hex(pal::white, 0.85f)), {0, boardTop, w, 3});
  c.fill(roundRect({0, float(c.height()) - 3, w, 3}, 0), solid(hex(0x05070d)), {0, float(c.height()) - 3, w, 3});
}

// The upper tier above the boards: crowd only, wrapping, darker towards the roof.
void upperStands(Canvas& c, const Fonts&) {
  float w = float(c.width()), h = float(c.height());
  c.fill(roundRect({0, 0, w, h}, 0), vertical(0, h, {hex(0x03050b), hex(0x141d36)}), {0, 0, w, h});
  drawCrowd(c, {0, 6, w, h - 6}, {.rowSpacing = 11, .dimTop = 0.12f, .dimBottom = 0.5f, .blur = 0.5f, .wrap = true, .seed = 11});
}

// The board over the stands behind the hoop: the game's name and two glowing clocks.
void scoreboard(Canvas& c, const Fonts& f) {
  float w = float(c.width()), h = float(c.height());
  Rect r{0, 0, w, h};
  c.fill(roundRect(r, 0), solid(hex(0x0a0f1c)), r);
  c.fill(outline(roundRect(r.grown(-4), 6), 3), solid(hex(pal::orange)), r);
  TextStyle title = captionStyle(46);
  title.fill = vertical(10, 70, {hex(0xfff2a8), hex(pal::yellow), hex(pal::orange)});
  drawText(c, f.bold, "HOOP SHOT", {20, 10, w - 40, 64}, title);
  for (int side = 0; side < 2; ++side) {
    Rect panel{side == 0 ? 24.0f : w - 24 - 150, 82, 150, 80};
    c.fill(roundRect(panel, 6), solid(hex(0x05070d)), panel);
    TextStyle digits = captionStyle(52);
    digits.fill = solid(hex(side == 0 ? 0xff5a36 : 0x46d2ff));
    drawText(c, f.bold, side == 0 ? "HOME" : "GUEST", {panel.x, panel.y - 2, panel.w, 26}, captionStyle(18));
    drawText(c, f.bold, side == 0 ? "24" : "21", {panel.x, panel.y + 18, panel.w, 62}, digits);
  }
  TextStyle clock = captionStyle(44);
  clock.fill = solid(hex(pal::yellow));
  drawText(c, f.bold, "1:00", {w / 2 - 80, 100, 160, 60}, clock);
}

// A lamp of the roof, seen from below: a bright lens in its housing.
void roofLamp(Canvas& c, const Fonts&) {
  float w = float(c.width());
  c.fill(roundRect({0, 0, w, w}, 0), solid(hex(0x2a3042)), {0, 0, w, w});
  c.fill(circle(w / 2, w / 2, w * 0.4f), radial(w / 2, w / 2, w * 0.4f, hex(0xffffff), hex(0xfff0c8)), {0, 0, w, w}, 1.5f);
}

// Seams of a basketball on the unit sphere: the equator, one great circle through the
// poles (two meridians on the map), and a loop round each end of the x axis.
float seamDistance(float px, float py) {
  const float loop = 58.0f * kPi / 180.0f;
  float d = std::abs(std::asin(py));
  d = std::min(d, std::abs(std::asin(px)));
  d = std::min(d, std::abs(std::acos(std::min(1.0f, std::abs(px))) - loop));
  return d;
}

void ballTexture(Canvas& c, const Fonts&) {
  const float w = float(c.width()), h = float(c.height()), half = 0.018f;
  auto toSphere = [&](float x, float y, float& px, float& py, float& pz) {
    float lon = (x / w - 0.5f) * 2 * kPi, lat = (0.5f - y / h) * kPi;
    px = std::cos(lat) * std::sin(lon);
    py = std::sin(lat);
    pz = std::cos(lat) * std::cos(lon);
  };
  c.forEach([&](float x, float y, Color& p) {
    float px, py, pz;
    toSphere(x, y, px, py, pz);
    float pebble = noise3(px * 48, py * 48, pz * 48, 21);
    float tone = 0.9f + 0.12f * smoothstep(0.3f, 0.8f, pebble) + 0.06f * (fbm3(px * 3, py * 3, pz * 3, 2, 4) - 0.5f);
    float groove = seamDistance(px, py);
    tone *= 0.78f + 0.22f * smoothstep(half, half * 3.5f, groove);
    float seam = 0;
    for (int s = 0; s < 9; ++s) {  // 3x3 samples keep the seams smooth near the poles too
      toSphere(x + (float(s % 3) - 1) / 3.0f, y + (float(s / 3) - 1) / 3.0f, px, py, pz);
      seam += seamDistance(px, py) < half ? 1.0f / 9 : 0;
    }
    p = lerp(shade(hex(0xe2691f), tone), hex(0x1c120c), seam);
  });
}

void flameTexture(Canvas& c, const Fonts&) {
  const float w = float(c.width()), h = float(c.height());
  Paint ramp = vertical(0, 1, {hex(0x8a1005), hex(0xe53010), hex(pal::orange), hex(pal::yellow), hex(0xfff6c8)});
  c.forEach([&](float x, float y, Color& p) {
    // Sampling round a cylinder makes the swirl wrap seamlessly in u.
    float a = x / w * 2 * kPi, ca = std::cos(a) * 1.6f, sa = std::sin(a) * 1.6f, v = y / h * 3.0f;
    float wx = fbm3(ca, sa, v, 3, 31) - 0.5f, wy = fbm3(ca + 5.2f, sa + 1.3f, v + 2.8f, 3, 37) - 0.5f;
    float t = fbm3(ca + 2.5f * wx, sa + 2.5f * wy, v + 2.0f * wx, 4, 41);
    p = ramp(0, std::clamp((t - 0.28f) * 2.2f, 0.0f, 1.0f));
  });
}

void backboard(Canvas& c, const Fonts&) {
  float w = float(c.width()), h = float(c.height());
  Rect r{0, 0, w, h};
  c.fill(roundRect(r, 3), vertical(0, h, {hex(pal::white, 0.55f), hex(0xeaf2ff, 0.35f)}), r);
  for (float x0 : {40.0f, 120.0f})
    c.fill(polygon({{x0, 0}, {x0 + 46, 0}, {x0 - 40, h}, {x0 - 86, h}}), solid(hex(pal::white, 0.22f)), r, 3);
  Color red = hex(pal::red);
  c.fill(outline(roundRect(r.grown(-5), 3), 5), solid(red), r);
  c.fill(outline(roundRect({87, 71, 82, 67}, 1), 3.5f), solid(red), r);
}

void netTexture(Canvas& c, const Fonts&) {
  const float cell = 16;
  auto strand = [&](float t) { return std::abs(t - cell * std::floor(t / cell + 0.5f)) / std::sqrt(2.0f); };
  c.forEach([&](float x, float y, Color& p) {
    float a = clamp01(1.6f - strand(x + y - cell * 0.5f)), b = clamp01(1.6f - strand(x - y - cell * 0.5f));
    p = withAlpha(hex(0xf4f6fa), clamp01(std::max(a, b) * 0.9f + a * b * 0.1f));
  });
}

// Wrapped round the chest: u goes round it, so the front and the back each take a quarter
// of the width, centred at u = 1/4 and 3/4. The number sits high, on the shoulders and
// upper back that the shooter's camera sees over the bottom edge of the screen, white with
// a dark edge.
void jersey(Canvas& c, const Fonts& f, uint32_t colour, const char* number) {
  const float w = float(c.width()), h = float(c.height());
  Color base = hex(colour);
  c.forEach([&](float x, float y, Color& p) {
    bool hole = int(x) % 4 == 0 && int(y) % 4 == 0;  // the mesh of the fabric
    p = shade(base, hole ? 0.86f : 1.0f);
  });
  // Trim round the neck and the hem: the capsule's ends.
  for (float y : {0.0f, h - 10}) c.fill(roundRect({0, y, w, 10}, 0), solid(shade(base, 0.6f)), {0, y, w, 10});
  TextStyle st = captionStyle(h * 0.46f);
  st.shadow.a = 0;
  st.outline = shade(base, 0.35f);
  st.outlineWidth = 3;
  for (float centre : {0.25f, 0.75f}) drawText(c, f.bold, number, {w * centre - w * 0.12f, h * 0.1f, w * 0.24f, h * 0.46f}, st);
}

void skin(Canvas& c, const Fonts&) {
  c.forEach([&](float, float y, Color& p) { p = lerp(hex(0xe8b87a), hex(0xd29a5a), y / float(c.height())); });
}

void sprite(Canvas& c, bool flame) {
  float r0 = float(c.width()) * 0.5f;
  Paint hot = vertical(0, 1, {hex(0xfffbe0), hex(pal::yellow), hex(pal::orange), hex(0xd83010)});
  c.forEach([&](float x, float y, Color& p) {
    float r = std::hypot(x - r0, y - r0) / (r0 - 1);
    float fall = clamp01(1 - r);
    if (flame) {
      p = withAlpha(hot(0, std::min(1.0f, r * 1.1f)), fall * (2 - fall) * fall);
    } else {
      p = withAlpha(hex(pal::white), fall * fall * (3 - 2 * fall));
    }
  });
}

}  // namespace

std::vector<TextureDef> worldTextures() {
  const Color clearWhite = withAlpha(hex(pal::white), 0);
  std::vector<TextureDef> out = {
      {"courtFloor", 1024, 1024, courtFloor},
      {"arenaWall", 1024, 256, arenaWall},
      {"upperStands", 384, 96, upperStands},
      {"scoreboardTex", 512, 176, scoreboard},
      {"roofLamp", 32, 32, roofLamp},
      {"ballTex", 512, 256, ballTexture},
      {"flameTex", 256, 128, flameTexture},
      {"backboardTex", 256, 160, backboard, clearWhite},
      {"netTex", 64, 64, netTexture, clearWhite},
      {"skin", 16, 16, skin},
      {"particleSoft", 64, 64, [](Canvas& c, const Fonts&) { sprite(c, false); }, clearWhite},
      {"particleFlame", 64, 64, [](Canvas& c, const Fonts&) { sprite(c, true); }, withAlpha(hex(pal::orange), 0)},
  };
  const struct {
    const char* name;
    uint32_t colour;
    const char* number;
  } jerseys[] = {{"jerseyRed", 0xd7263d, "7"}, {"jerseyBlue", 0x1f5fbf, "23"}};
  for (const auto& j : jerseys)
    out.push_back({j.name, 256, 128, [j](Canvas& c, const Fonts& f) { jersey(c, f, j.colour, j.number); }});
  return out;
}

}  // namespace art
