// Short effects: bounce, swish, applause, whistle and rim clank.
#include <cmath>

#include "assets.h"
#include "synth.h"

namespace art {

namespace {

constexpr float kTwoPi = 6.28318531f;
float timeOf(size_t i) { return float(i) / float(kSampleRate); }

Samples thud() {
  Samples s(frames(0.25f));
  Rng rng(101);
  Biquad click = Biquad::lowpass(2500, 0.7f);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i), hz = 55 + 85 * std::exp(-t / 0.04f);
    phase += kTwoPi * hz / float(kSampleRate);
    s[i] = std::sin(phase) * hit(t, 0.002f, 0.07f) + click(white(rng)) * std::exp(-t / 0.004f) * 0.7f;
  }
  normalize(s, 0.8f);
  fadeEdges(s, 0.001f, 0.02f);
  return s;
}

Samples swish() {
  Samples s(frames(0.5f));
  Rng rng(202);
  Biquad band = Biquad::bandpass(4000, 1.2f), air = Biquad::highpass(5000, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    if (i % 32 == 0) band = Biquad::bandpass(4200 - 2600 * std::min(1.0f, t / 0.35f), 1.2f);
    float rise = t < 0.06f ? (t / 0.06f) * (t / 0.06f) : std::exp(-(t - 0.06f) / 0.11f);
    s[i] = band(white(rng)) * rise + air(white(rng)) * hit(t, 0.01f, 0.03f) * 0.25f;
  }
  normalize(s, 0.7f);
  fadeEdges(s, 0.002f, 0.05f);
  return s;
}

Samples applause() {
  const float length = 2.0f;
  Samples s(frames(length));
  Rng rng(303);
  // Hundreds of single claps, dense at first and thinning out towards the end.
  for (int k = 0; k < 420; ++k) {
    float at = rng.uniform() * length;
    if (at > 1.2f && rng.uniform() < (at - 1.2f) / 0.8f) continue;
    Samples clap(frames(0.03f));
    Biquad band = Biquad::bandpass(rng.range(900, 2600), 1.4f);
    float gain = rng.range(0.3f, 1.0f) * std::min(1.0f, at / 0.12f);
    for (size_t i = 0; i < clap.size(); ++i) clap[i] = band(white(rng)) * hit(timeOf(i), 0.001f, 0.006f);
    mixAt(s, clap, frames(at), gain, false);
  }
  // The cheer under it: low noise through two vowel-like bands, swelling and fading.
  Biquad low = Biquad::bandpass(550, 0.9f), mid = Biquad::bandpass(1200, 1.5f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i), n = white(rng);
    float swell = std::min(1.0f, t / 0.3f) * std::min(1.0f, (length - t) / 0.9f);
    s[i] += (low(n) * 0.7f + mid(n) * 0.4f) * swell * 0.5f;
  }
  normalize(s, 0.75f);
  fadeEdges(s, 0.01f, 0.3f);
  return s;
}

Samples whistle() {
  Samples s(frames(0.8f));
  Rng rng(404);
  Biquad breath = Biquad::bandpass(2800, 4);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    phase += kTwoPi * (2800 + 40 * std::sin(kTwoPi * 5 * t)) / float(kSampleRate);
    float trill = 1 - 0.55f * (0.5f + 0.5f * std::sin(kTwoPi * 30 * t));  // the pea rattling
    s[i] = (std::sin(phase) + 0.15f * std::sin(2 * phase)) * trill + breath(white(rng)) * 0.8f;
  }
  normalize(s, 0.6f);
  fadeEdges(s, 0.02f, 0.08f);
  return s;
}

// The rim's light touch, played at full volume on every contact: kept bright and short,
// the clank of a hard hit comes on top of it by impact.
Samples rim() {
  Samples s = struck(0.4f, {{523, 1.0f, 0.12f}, {1247, 0.7f, 0.08f}, {1893, 0.5f, 0.06f}, {2661, 0.4f, 0.045f},
                            {3417, 0.3f, 0.035f}, {4180, 0.2f, 0.025f}, {180, 0.6f, 0.03f}},
                     Biquad::highpass(3000, 0.7f), 0.003f, 0.8f, 505);
  normalize(s, 0.45f);
  fadeEdges(s, 0.001f, 0.03f);
  return s;
}

}  // namespace

std::vector<SoundDef> effectSounds() {
  return {{"thud", thud}, {"net", swish}, {"applause", applause}, {"whistle", whistle}, {"rim", rim}};
}

}  // namespace art
