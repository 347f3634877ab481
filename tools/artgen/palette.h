#pragma once
// The game's colours: orange and navy with white, plus signal colours.
#include <cstdint>

namespace art::pal {

constexpr uint32_t orange = 0xff8c1a, orangeLight = 0xffb347, orangeDark = 0xd9560a, orangeEdge = 0x8a3300;
constexpr uint32_t navy = 0x1b2a4a, navyLight = 0x2e4a7d, navyDark = 0x0f1a33, ink = 0x0b1326;
constexpr uint32_t white = 0xffffff, offWhite = 0xf4f6fa, paper = 0xdde3ee;
constexpr uint32_t green = 0x3dbb4a, yellow = 0xffd23f, red = 0xe53935;
constexpr uint32_t maple = 0xd9a066;

}  // namespace art::pal
