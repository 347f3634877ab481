#pragma once
// The menu's rectangles as the layout tables give them, from the real textures' sizes.
#include <vector>

#include "support/draw_expect.h"

namespace uitest {

// Virtual points to tap: the centres of the menu's controls.
namespace menu {
inline const eng::Vec2 kPlay{640, 645}, kSettings{1072.5f, 740}, kPractice{912.5f, 640}, kQuit{232.5f, 740},
    kInfo{372.5f, 640}, kClose{1030, 235}, kSoundSwitch{830, 380}, kMusicSwitch{830, 460};
}

std::vector<Cmd> menuRows();
std::vector<Cmd> helpRows();
// The settings window with the images the two switches show.
std::vector<Cmd> settingsRows(const char* soundImage, const char* musicImage);

}  // namespace uitest
