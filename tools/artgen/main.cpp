// artgen OUTDIR FONTDIR: draws every texture and synthesizes every sound the game loads.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <thread>

#include "assets.h"
#include "ogg.h"

namespace fs = std::filesystem;

namespace {

// Each picture and sound is independent, so they are spread over the cores.
void runAll(const std::vector<std::function<void()>>& jobs) {
  // The shared counter hands each index to exactly one worker, so a slow job holds up only its own
  // thread. Jobs must not throw: an exception leaving a pool thread ends the program.
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < jobs.size();) jobs[i]();
  };
  // hardware_concurrency may return 0 when the count is unknown; the lower bound turns that into
  // one worker.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread works too: n = 4 starts three threads.
  for (unsigned k = 1; k < n; ++k) pool.emplace_back(worker);
  worker();
  // After the joins every job has finished, so the caller may read their results without locks.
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
      // Textures as JPEG where that is much smaller (the game looks for NAME.jpg, then
      // NAME.png); the other form is removed, so a rebuild never leaves a stale one to be
      // found first. Icons stay PNG, as the systems that show them want.
      const fs::path base = out / folder / t.name;
      std::string path;
      if (std::string_view(folder) == "textures") {
        path = c.saveCompact(base.string());
        std::error_code gone;
        if (!path.empty()) fs::remove(fs::path(base).concat(path.ends_with(".jpg") ? ".png" : ".jpg"), gone);
      } else if (c.savePng(fs::path(base).concat(".png").string())) {
        path = fs::path(base).concat(".png").string();
      }
      if (path.empty()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", base.string().c_str());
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
      // Every sound as OGG Vorbis, a sixth of 16-bit PCM or less. The music loops take
      // Vorbis's plainer setting (about 32 kbit/s here), where their held synthesized notes
      // sound clean; the effects a finer one, so their attacks keep their edge.
      const float quality = sounds[i].compact ? 0.0f : 0.4f;
      const fs::path base = out / "sounds" / sounds[i].name;
      std::error_code gone;
      fs::remove(fs::path(base).concat(".wav"), gone);
      if (!art::writeOgg(fs::path(base).concat(".ogg").string(), samples, art::kSampleRate, quality)) {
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
