// artgen OUTDIR FONTDIR: draws every texture and synthesizes every sound the game loads.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "assets.h"
#include "wav.h"

namespace fs = std::filesystem;

namespace {

// Each picture and sound is independent, so they are spread over the cores.
void runAll(const std::vector<std::function<void()>>& jobs) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < jobs.size();) jobs[i]();
  };
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned k = 1; k < n; ++k) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

}  // namespace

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
  fs::create_directories(out / "icons", ec);

  std::vector<art::TextureDef> textures;
  for (auto* group : {&art::uiTextures, &art::menuTextures, &art::worldTextures, &art::feedbackTextures, &art::adTextures})
    for (art::TextureDef& t : (*group)()) textures.push_back(std::move(t));
  const std::vector<art::TextureDef> icons = art::iconImages();
  std::vector<art::SoundDef> sounds;
  for (auto* group : {&art::effectSounds, &art::musicSounds, &art::feedbackSounds})
    for (art::SoundDef& s : (*group)()) sounds.push_back(std::move(s));

  std::atomic<int> failures{0};
  std::vector<size_t> soundFrames(sounds.size());
  std::vector<std::function<void()>> jobs;
  auto draw = [&](const art::TextureDef& t, const char* folder) {
    jobs.push_back([&, folder] {
      art::Canvas c(t.width, t.height, t.clear);
      t.draw(c, fonts);
      if (!c.savePng((out / folder / (t.name + ".png")).string())) {
        std::fprintf(stderr, "artgen: cannot write %s/%s\n", folder, t.name.c_str());
        ++failures;
      }
    });
  };
  for (const art::TextureDef& t : textures) draw(t, "textures");
  for (const art::TextureDef& t : icons) draw(t, "icons");
  for (size_t i = 0; i < sounds.size(); ++i)
    jobs.push_back([&, i] {
      std::vector<float> samples = sounds[i].make();
      soundFrames[i] = samples.size();
      const auto write = sounds[i].compact ? art::writeWavAdpcm : art::writeWav;
      if (!write((out / "sounds" / (sounds[i].name + ".wav")).string(), samples, art::kSampleRate)) {
        std::fprintf(stderr, "artgen: cannot write sound %s\n", sounds[i].name.c_str());
        ++failures;
      }
    });
  runAll(jobs);

  nlohmann::json catalog = {{"textures", nlohmann::json::object()}, {"sounds", nlohmann::json::object()}};
  for (const art::TextureDef& t : textures) catalog["textures"][t.name] = {{"width", t.width}, {"height", t.height}};
  for (size_t i = 0; i < sounds.size(); ++i)
    catalog["sounds"][sounds[i].name] = {{"seconds", double(soundFrames[i]) / art::kSampleRate}};
  std::ofstream file(out / "catalog.json");
  file << catalog.dump(2) << "\n";
  if (!file) {
    std::fprintf(stderr, "artgen: cannot write the catalog\n");
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
