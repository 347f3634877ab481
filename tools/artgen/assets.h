#pragma once
// What artgen makes: each texture with its exact pixel size and each sound, by name.
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "text.h"

namespace art {

struct TextureDef {
  std::string name;
  int width, height;
  std::function<void(Canvas&, const Fonts&)> draw;
  Color clear{};  // colour under transparent texels, which filtering bleeds into edges
};

struct SoundDef {
  std::string name;
  std::function<std::vector<float>()> make;  // mono samples at kSampleRate, within -1..1
  bool compact = false;                        // stored as OGG Vorbis (the long music loops)
};

constexpr int kSampleRate = 22050;

std::vector<TextureDef> uiTextures();
std::vector<TextureDef> menuTextures();
std::vector<TextureDef> worldTextures();
std::vector<TextureDef> feedbackTextures();
std::vector<TextureDef> adTextures();
// The app icons, written to icons/ and kept out of the catalog: no scene draws them.
std::vector<TextureDef> iconImages();
std::vector<SoundDef> effectSounds();
std::vector<SoundDef> musicSounds();
std::vector<SoundDef> feedbackSounds();

}  // namespace art
