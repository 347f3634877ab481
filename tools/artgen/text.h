#pragma once
// Bold captions with an outline and a soft shadow, rasterised with stb_truetype.
#include <stb/stb_truetype.h>

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace art {

class Font {
 public:
  bool load(const std::string& path);
  // Ink extent of a line at `px` pixel height, from the glyph boxes.
  float inkWidth(std::string_view text, float px) const;
  float inkHeight(std::string_view text, float px) const;
  // Coverage of a line with `pad` clear pixels around its ink, cropped to the ink.
  Mask render(std::string_view text, float px, int pad) const;

 private:
  struct Box {
    float x0, y0, x1, y1;
  };
  Box inkBox(std::string_view text, float px) const;
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

enum class Align { Left, Center, Right };

struct TextStyle {
  float size = 32;  // largest pixel height; shrunk until the text fits its box
  Paint fill = solid(hex(0xffffff));
  Color outline = hex(0x0f1a33, 0.9f);
  float outlineWidth = 2;
  Color shadow = hex(0x000000, 0.35f);
  float shadowDy = 2;
  int shadowBlur = 2;
  Align align = Align::Center;
};

// Draws a single line inside `box`, its ink centred vertically and aligned horizontally.
void drawText(Canvas& c, const Font& f, std::string_view text, Rect box, const TextStyle& st);

struct Fonts {
  Font bold, regular;
  bool load(const std::string& dir);
};

}  // namespace art
