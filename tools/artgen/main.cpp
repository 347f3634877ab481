// artgen OUTDIR FONTDIR: draws every texture and synthesizes every sound the game loads.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "assets.h"
#include "wav.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artgen OUTDIR FONTDIR\n");
    return 2;
  }
  fs::path out = argv[1];
  art::Fonts fonts;
  if (!fonts.load(argv[2])) {
    std::fprintf(stderr, "artgen: cannot load the DejaVu fonts from %s\n", argv[2]);
    return 1;
  }
  std::error_code ec;
  fs::create_directories(out / "textures", ec);
  fs::create_directories(out / "sounds", ec);

  nlohmann::json catalog = {{"textures", nlohmann::json::object()}, {"sounds", nlohmann::json::object()}};
  int failures = 0;
  for (auto* group : {&art::uiTextures, &art::menuTextures, &art::worldTextures})
    for (const art::TextureDef& t : (*group)()) {
      art::Canvas c(t.width, t.height, t.clear);
      t.draw(c, fonts);
      if (!c.savePng((out / "textures" / (t.name + ".png")).string())) {
        std::fprintf(stderr, "artgen: cannot write texture %s\n", t.name.c_str());
        ++failures;
      }
      catalog["textures"][t.name] = {{"width", t.width}, {"height", t.height}};
    }
  for (auto* group : {&art::effectSounds, &art::musicSounds})
    for (const art::SoundDef& s : (*group)()) {
      std::vector<float> samples = s.make();
      if (!art::writeWav((out / "sounds" / (s.name + ".wav")).string(), samples, art::kSampleRate)) {
        std::fprintf(stderr, "artgen: cannot write sound %s\n", s.name.c_str());
        ++failures;
      }
      catalog["sounds"][s.name] = {{"seconds", double(samples.size()) / art::kSampleRate}};
    }
  std::ofstream file(out / "catalog.json");
  file << catalog.dump(2) << "\n";
  if (!file) {
    std::fprintf(stderr, "artgen: cannot write the catalog\n");
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
