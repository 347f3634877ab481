#pragma once
// Building blocks for the synthesized sounds: filters, oscillators, envelopes and mixing.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "noise.h"

namespace art {

using Samples = std::vector<float>;

size_t frames(float seconds);
float midiHz(float note);

// A second-order filter in the usual direct form; coefficients from the audio cookbook.
class Biquad {
 public:
  static Biquad lowpass(float hz, float q);
  static Biquad highpass(float hz, float q);
  static Biquad bandpass(float hz, float q);  // unity gain at the centre
  float operator()(float x);

 private:
  static Biquad make(float hz, float q, float b0, float b1, float b2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

float white(Rng& rng);  // -1..1
// Band-limited (PolyBLEP) waves; `phase` is in cycles and advanced by the call.
float square(float& phase, float hz, float duty);
float saw(float& phase, float hz);
float triangle(float& phase, float hz);

// Linear attack, then exponential decay with time constant `tau`.
float hit(float t, float attack, float tau);
// Short ramps at both ends so nothing starts or stops with a click.
void fadeEdges(Samples& s, float in, float out);
void normalize(Samples& s, float peak);
// A struck metal body: decaying sine partials over a short click of band-passed noise.
struct Partial {
  float hz, amp, tau;
};
Samples struck(float seconds, std::initializer_list<Partial> partials, Biquad click, float clickTau, float clickGain,
               uint64_t seed);
// Adds `src` at frame `at`; with `wrap`, whatever runs past the end lands at the start (loops).
void mixAt(Samples& dst, const Samples& src, size_t at, float gain, bool wrap);

}  // namespace art
