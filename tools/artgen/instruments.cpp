/*
 * Builds single drum hits and notes by multiplying an oscillator or filtered noise by an envelope,
 * sample by sample. Drums have fixed lengths and end in a short fade; pitched voices get their
 * buffer from tone and their level from gate, which must agree on the release time. Noise
 * generators and filters are created afresh in each call, so the same arguments give the same
 * samples. Levels are left as they fall, for the caller's gain to settle.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

#include "assets.h"

namespace art::inst {

namespace {

constexpr float kTwoPi = 6.28318531f;
float timeOf(size_t i) { return float(i) / float(kSampleRate); }

// Full level for `seconds`, then a quick release; a short attack keeps the onset clean.
float gate(float t, float seconds) {
  // The same 0.03 s that tone adds to the buffer; a longer release here alone would be cut off
  // with a click. A 0.1 s note is at half level at 0.115 s and silent at 0.13 s.
  float release = 0.03f;
  if (t < 0.004f) return t / 0.004f;
  if (t < seconds) return 1;
  return std::max(0.0f, 1 - (t - seconds) / release);
}

Samples tone(float seconds) { return Samples(frames(seconds + 0.03f)); }

}  // namespace

Samples kick() {
  Samples s(frames(0.3f));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // The pitch drops from 155 Hz towards 45 Hz, about 85 Hz after 0.03 s. Because it moves, the
    // phase is summed step by step; multiplying the current frequency by t would give a different
    // sweep.
    phase += kTwoPi * (45 + 110 * std::exp(-t / 0.03f)) / float(kSampleRate);
    s[i] = std::sin(phase) * hit(t, 0.001f, 0.09f);
  }
  fadeEdges(s, 0, 0.02f);
  return s;
}

Samples snare() {
  Samples s(frames(0.22f));
  Rng rng(7);
  Biquad hp = Biquad::highpass(1500, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // Only the noise goes through the filter; the 190 Hz body would be mostly removed by a 1500 Hz
    // highpass.
    s[i] = hp(white(rng)) * hit(t, 0.001f, 0.055f) * 0.8f + std::sin(kTwoPi * 190 * t) * hit(t, 0.001f, 0.04f) * 0.5f;
  }
  fadeEdges(s, 0, 0.02f);
  return s;
}

Samples clap() {
  Samples s(frames(0.2f));
  Rng rng(8);
  Biquad band = Biquad::bandpass(1300, 1.1f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // A few hands a hair apart, then the room.
    float env = hit(t, 0.001f, 0.004f) + hit(t - 0.011f, 0.001f, 0.004f) + hit(t - 0.022f, 0.001f, 0.05f);
    s[i] = band(white(rng)) * env;
  }
  fadeEdges(s, 0, 0.02f);
  return s;
}

Samples hat(bool open) {
  Samples s(frames(open ? 0.18f : 0.05f));
  // Separate seeds keep the open and closed hats from sharing the same noise.
  Rng rng(open ? 9 : 10);
  Biquad hp = Biquad::highpass(7000, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) s[i] = hp(white(rng)) * hit(timeOf(i), 0.0005f, open ? 0.06f : 0.012f);
  fadeEdges(s, 0, 0.01f);
  return s;
}

Samples pulse(float note, float seconds, float duty) {
  Samples s = tone(seconds);
  float phase = 0, hz = midiHz(note);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // The last factor gives a soft pluck: full level at the onset, about 0.84 after 0.08 s, then
    // settling at 0.75.
    s[i] = square(phase, hz, duty) * gate(t, seconds) * (0.75f + 0.25f * std::exp(-t / 0.08f));
  }
  return s;
}

Samples triangleBass(float note, float seconds) {
  Samples s = tone(seconds);
  float phase = 0, hz = midiHz(note);
  for (size_t i = 0; i < s.size(); ++i) s[i] = triangle(phase, hz) * gate(timeOf(i), seconds);
  return s;
}

Samples sawBass(float note, float seconds) {
  Samples s = tone(seconds);
  float phase = 0, hz = midiHz(note);
  Biquad lp = Biquad::lowpass(900, 1.4f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // The gate comes after the filter, so the filter's ringing is silenced with the note.
    s[i] = lp(saw(phase, hz) + 0.5f * std::sin(phase * kTwoPi)) * gate(t, seconds);
  }
  return s;
}

Samples organ(std::initializer_list<float> notes, float seconds) {
  // Pairs of harmonic number and level. They add up to 2.45 per note and chords are summed
  // undivided, so the result can pass 1 and needs a low gain in the mix.
  const float drawbars[][2] = {{1, 1.0f}, {2, 0.6f}, {3, 0.4f}, {4, 0.25f}, {6, 0.12f}, {8, 0.08f}};
  Samples s = tone(seconds);
  for (float n : notes) {
    float hz = midiHz(n);
    for (size_t i = 0; i < s.size(); ++i) {
      float t = timeOf(i), v = 0;
      for (const auto& d : drawbars)
        if (hz * d[0] < 0.45f * float(kSampleRate)) v += d[1] * std::sin(kTwoPi * hz * d[0] * t);
      float wobble = 1 + 0.1f * std::sin(kTwoPi * 6 * t);  // a spinning speaker
      s[i] += v * wobble * gate(t, seconds) * (0.7f + 0.3f * std::exp(-t / 0.1f));
    }
  }
  return s;
}

}  // namespace art::inst
