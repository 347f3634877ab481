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

Samples menuLoop() {
  Loop loop(120, 4);
  // C, Am, F, G: the bass bounces in octaves, the chords stab the off-beats.
  const float roots[] = {48, 45, 41, 43};
  const float chords[][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}};
  const float lead[][8] = {{72, 76, 79, 76, 74, 72, 0, 67},
                           {69, 72, 76, 72, 74, 72, 69, 0},
                           {65, 69, 72, 77, 76, 72, 69, 72},
                           {74, 71, 67, 71, 74, 79, 77, 74}};
  for (int bar = 0; bar < loop.bars(); ++bar) {
    float b0 = float(bar) * 4;
    for (int e = 0; e < 8; ++e) {
      loop.add(inst::triangleBass(roots[bar] + (e % 2 ? 12.0f : 0.0f), loop.step() * 1.6f), b0 + float(e) * 0.5f, 0.55f);
      if (e % 2)
        for (float n : chords[bar]) loop.add(inst::pulse(n, loop.step() * 1.2f, 0.5f), b0 + float(e) * 0.5f, 0.07f);
      if (lead[bar][e] > 0) {
        Samples note = inst::pulse(lead[bar][e], loop.step() * 1.7f, 0.25f);
        loop.add(note, b0 + float(e) * 0.5f, 0.16f);
        loop.add(note, b0 + float(e) * 0.5f + 0.75f, 0.05f);  // a dotted-eighth echo
      }
    }
  }
  loop.drums("x.......x.x.....", inst::kick(), 0.7f);
  loop.drums("....x.......x...", inst::snare(), 0.45f);
  loop.drums("x.x.x.x.x.x.x.x.", inst::hat(false), 0.18f);
  return loop.finish();
}

Samples courtLoop() {
  Loop loop(120, 4);
  // Am F G E, pumping sixteenth bass under organ stabs.
  const float roots[] = {45, 41, 43, 40};
  const float stabs[][3] = {{57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {56, 59, 64}};
  const std::string_view bass = "x.xxx.xx.xx.x.xx";
  const std::string_view stab = "x.....x...x.....";
  for (int bar = 0; bar < loop.bars(); ++bar) {
    float b0 = float(bar) * 4;
    for (size_t i = 0; i < bass.size(); ++i)
      if (bass[i] == 'x') loop.add(inst::sawBass(roots[bar] + (i % 8 == 6 ? 12.0f : 0.0f), loop.step() * 0.8f), b0 + float(i) / 4, 0.4f);
    for (size_t i = 0; i < stab.size(); ++i)
      if (stab[i] == 'x') {
        const float* c = stabs[bar];
        loop.add(inst::organ({c[0], c[1], c[2]}, loop.step() * (i == 0 ? 3.0f : 1.5f)), b0 + float(i) / 4, 0.09f);
      }
  }
  // The arena organ's rallying call at the end of every four bars.
  const struct {
    float note, step, length;
  } call[] = {{64, 8, 1}, {69, 9, 1}, {72, 10, 1}, {76, 12, 3}};
  for (int bar = 3; bar < loop.bars(); bar += 4)
    for (const auto& n : call) loop.add(inst::organ({n.note, n.note + 12}, loop.step() * n.length), float(bar) * 4 + n.step / 4, 0.12f);
  Samples openHat = inst::hat(true);
  loop.drums("x...x...x...x...", inst::kick(), 0.75f);
  loop.drums("....x.......x...", inst::clap(), 0.5f);
  loop.drums("xxoxxxoxxxoxxxox", inst::hat(false), 0.14f, &openHat);
  return loop.finish();
}

}  // namespace

std::vector<SoundDef> musicSounds() { return {{"musicMenu", menuLoop}, {"musicCourt", courtLoop}}; }

}  // namespace art
