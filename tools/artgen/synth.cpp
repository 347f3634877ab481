/*
 * Builds sounds sample by sample. Filters hold their own delay state and oscillators keep theirs
 * in the caller's `phase`, so simultaneous voices need one each. The finished buffer is levelled
 * and faded in place, and seeded noise makes a sound repeatable.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "assets.h"

namespace art {

namespace {
constexpr float kTwoPi = 6.28318531f;

// Smooths a step at phase 0 over one sample on either side. The correction climbs from 0 to 1
// before the wrap, then jumps to -1 and returns to 0, so a saw meets in the middle: 1 - 1 before,
// -1 + 1 after.
float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

void advance(float& phase, float dt) {
  phase += dt;
  phase -= std::floor(phase);
}
}  // namespace

size_t frames(float seconds) { return size_t(std::lround(seconds * float(kSampleRate))); }
float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

// The three filters share their poles; only the zeros (b0, b1, b2 over a0) differ.
Biquad Biquad::make(float hz, float q, float b0, float b1, float b2) {
  // Dividing by a0 here saves doing it per sample; `q` must not be zero.
  const float w = kTwoPi * hz / float(kSampleRate), al = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + al;
  Biquad f;
  f.b0_ = b0 / a0;
  f.b1_ = b1 / a0;
  f.b2_ = b2 / a0;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - al) / a0;
  return f;
}

Biquad Biquad::lowpass(float hz, float q) {
  const float c = std::cos(kTwoPi * hz / float(kSampleRate));
  return make(hz, q, (1 - c) / 2, 1 - c, (1 - c) / 2);
}

Biquad Biquad::highpass(float hz, float q) {
  const float c = std::cos(kTwoPi * hz / float(kSampleRate));
  return make(hz, q, (1 + c) / 2, -(1 + c), (1 + c) / 2);
}

Biquad Biquad::bandpass(float hz, float q) {
  const float al = std::sin(kTwoPi * hz / float(kSampleRate)) / (2 * q);
  return make(hz, q, al, 0, -al);
}

float Biquad::operator()(float x) {
  // Transposed direct form II keeps the state small and stable in float.
  float y = b0_ * x + z1_;
  // This needs the previous z2_, so it has to run before z2_ is overwritten.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

float white(Rng& rng) { return rng.uniform() * 2 - 1; }

float square(float& phase, float hz, float duty) {
  float dt = hz / float(kSampleRate);
  float v = (phase < duty ? 1.0f : -1.0f) + polyBlep(phase, dt);
  // Moves the falling edge to 0: with duty 0.5, phase 0.5 gives 0 and 0.49 gives 0.99.
  float t2 = phase - duty + (phase < duty ? 1.0f : 0.0f);
  v -= polyBlep(t2, dt);
  advance(phase, dt);
  return v;
}

float saw(float& phase, float hz) {
  float dt = hz / float(kSampleRate);
  float v = 2 * phase - 1 - polyBlep(phase, dt);
  advance(phase, dt);
  return v;
}

float triangle(float& phase, float hz) {
  // The value is 1 on both sides of the wrap, so there is no step to smooth.
  float v = 4 * std::abs(phase - 0.5f) - 1;
  advance(phase, hz / float(kSampleRate));
  return v;
}

float hit(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

void fadeEdges(Samples& s, float in, float out) {
  size_t a = std::min(s.size(), frames(in)), b = std::min(s.size(), frames(out));
  for (size_t i = 0; i < a; ++i) s[i] *= float(i) / float(a);
  for (size_t i = 0; i < b; ++i) s[s.size() - 1 - i] *= float(i) / float(b);
}

void normalize(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  // Silence has no peak to scale by, and dividing would give NaN.
  if (m <= 0) return;
  for (float& v : s) v *= peak / m;
}

void mixAt(Samples& dst, const Samples& src, size_t at, float gain, bool wrap) {
  for (size_t i = 0; i < src.size(); ++i) {
    size_t j = at + i;
    if (j >= dst.size()) {
      // Later samples would miss the end too, so the tail is dropped.
      if (!wrap || dst.empty()) return;
      j %= dst.size();
    }
    dst[j] += src[i] * gain;
  }
}

Samples struck(float seconds, std::initializer_list<Partial> partials, Biquad click, float clickTau, float clickGain,
               uint64_t seed) {
  Samples s(frames(seconds));
  Rng rng(seed);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) / float(kSampleRate);
    float v = click(white(rng)) * std::exp(-t / clickTau) * clickGain;
    for (const Partial& p : partials) v += p.amp * std::sin(kTwoPi * p.hz * t) * hit(t, 0.0005f, p.tau);
    s[i] = v;
  }
  return s;
}

}  // namespace art
