// The two music loops. Notes that ring past the end wrap round to the start, so each
// file repeats without a seam.
#include <cmath>
#include <string_view>

#include "assets.h"
#include "instruments.h"
#include "synth.h"

namespace art {

namespace {

class Loop {
 public:
  Loop(float bpm, int bars) : beat_(60.0f / bpm), bars_(bars), mix_(frames(beat_ * 4 * float(bars))) {}
  int bars() const { return bars_; }
  float step() const { return beat_ / 4; }  // a sixteenth, in seconds
  void add(const Samples& s, float beatPos, float gain) {
    mixAt(mix_, s, size_t(std::lround(beatPos * beat_ * float(kSampleRate))), gain, true);
  }
  // `pattern` has one character per sixteenth of a bar: 'x' plays `s`, 'o' plays `accent`.
  void drums(std::string_view pattern, const Samples& s, float gain, const Samples* accent = nullptr) {
    for (int bar = 0; bar < bars_; ++bar)
      for (size_t i = 0; i < pattern.size(); ++i) {
        float at = float(bar) * 4 + float(i) / 4;
        if (pattern[i] == 'x') add(s, at, gain);
        if (pattern[i] == 'o' && accent) add(*accent, at, gain);
      }
  }
  Samples finish() {
    normalize(mix_, 0.85f);
    return mix_;
  }

 private:
  float beat_;
  int bars_;
  Samples mix_;
};

// Sixteen bars at 120 beats a minute, 32 s: a verse, the verse again an octave up, a
// bridge on other chords and the verse with a fill, so a match does not hear it twice.
constexpr int kBars = 16;
int sectionOf(int bar) { return bar / 4; }

Samples menuLoop() {
  Loop loop(120, kBars);
  // Verse C, Am, F, G; bridge F, G, Em, Am. The bass bounces in octaves, chords stab the off-beats.
  const float roots[2][4] = {{48, 45, 41, 43}, {41, 43, 40, 45}};
  const float chords[2][4][3] = {{{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}},
                                 {{57, 60, 65}, {55, 59, 62}, {55, 59, 64}, {57, 60, 64}}};
  const float lead[][8] = {{72, 76, 79, 76, 74, 72, 0, 67},
                           {69, 72, 76, 72, 74, 72, 69, 0},
                           {65, 69, 72, 77, 76, 72, 69, 72},
                           {74, 71, 67, 71, 74, 79, 77, 74}};
  for (int bar = 0; bar < loop.bars(); ++bar) {
    const int section = sectionOf(bar), k = bar % 4, harmony = section == 2 ? 1 : 0;
    const float b0 = float(bar) * 4;
    for (int e = 0; e < 8; ++e) {
      const float at = b0 + float(e) * 0.5f;
      loop.add(inst::triangleBass(roots[harmony][k] + (e % 2 ? 12.0f : 0.0f), loop.step() * 1.6f), at, 0.55f);
      if (e % 2)
        for (float n : chords[harmony][k]) loop.add(inst::pulse(n, loop.step() * 1.2f, 0.5f), at, 0.07f);
      // The bridge climbs through its chords instead of singing the tune.
      const float note = section == 2 ? chords[1][k][e % 3] + 12.0f * float(e / 3 % 2) : lead[k][e];
      if (note > 0) {
        Samples n = inst::pulse(note + (section == 1 ? 12.0f : 0.0f), loop.step() * 1.7f, 0.25f);
        loop.add(n, at, section == 1 ? 0.11f : 0.16f);
        loop.add(n, at + 0.75f, 0.05f);  // a dotted-eighth echo
      }
    }
  }
  loop.drums("x.......x.x.....", inst::kick(), 0.7f);
  loop.drums("....x.......x...", inst::snare(), 0.45f);
  loop.drums("x.x.x.x.x.x.x.x.", inst::hat(false), 0.18f);
  // A snare fill into the last verse.
  for (int i = 0; i < 8; ++i) loop.add(inst::snare(), 11 * 4 + 2 + float(i) / 4, 0.25f + 0.03f * float(i));
  return loop.finish();
}

Samples courtLoop() {
  Loop loop(120, kBars);
  // Verse Am F G E, bridge Dm Am F E: pumping sixteenth bass under organ stabs.
  const float roots[2][4] = {{45, 41, 43, 40}, {38, 45, 41, 40}};
  const float stabs[2][4][3] = {{{57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {56, 59, 64}},
                                {{57, 62, 65}, {57, 60, 64}, {57, 60, 65}, {56, 59, 64}}};
  const std::string_view bass = "x.xxx.xx.xx.x.xx";
  const std::string_view stab[2] = {"x.....x...x.....", "x...x...x...x.x."};
  for (int bar = 0; bar < loop.bars(); ++bar) {
    const int section = sectionOf(bar), k = bar % 4, harmony = section == 2 ? 1 : 0;
    const float b0 = float(bar) * 4;
    for (size_t i = 0; i < bass.size(); ++i)
      if (bass[i] == 'x')
        loop.add(inst::sawBass(roots[harmony][k] + (i % 8 == 6 ? 12.0f : 0.0f), loop.step() * 0.8f), b0 + float(i) / 4, 0.4f);
    const std::string_view pattern = stab[section % 2];
    for (size_t i = 0; i < pattern.size(); ++i)
      if (pattern[i] == 'x') {
        const float* c = stabs[harmony][k];
        loop.add(inst::organ({c[0], c[1], c[2]}, loop.step() * (i == 0 ? 3.0f : 1.5f)), b0 + float(i) / 4, 0.09f);
      }
  }
  // The arena organ's rallying call at the end of every four bars, higher in the bridge.
  const struct {
    float note, step, length;
  } call[] = {{64, 8, 1}, {69, 9, 1}, {72, 10, 1}, {76, 12, 3}};
  for (int bar = 3; bar < loop.bars(); bar += 4)
    for (const auto& n : call) {
      const float up = sectionOf(bar) == 2 ? 5.0f : 0.0f;
      loop.add(inst::organ({n.note + up, n.note + up + 12}, loop.step() * n.length), float(bar) * 4 + n.step / 4, 0.12f);
    }
  Samples openHat = inst::hat(true);
  // The bridge drops the kick for its first two bars.
  for (int bar = 0; bar < loop.bars(); ++bar) {
    if (bar == 8 || bar == 9) continue;
    for (int q = 0; q < 4; ++q) loop.add(inst::kick(), float(bar) * 4 + float(q), 0.75f);
  }
  loop.drums("....x.......x...", inst::clap(), 0.5f);
  loop.drums("xxoxxxoxxxoxxxox", inst::hat(false), 0.14f, &openHat);
  return loop.finish();
}

}  // namespace

std::vector<SoundDef> musicSounds() { return {{"musicMenu", menuLoop, true}, {"musicCourt", courtLoop, true}}; }

}  // namespace art
