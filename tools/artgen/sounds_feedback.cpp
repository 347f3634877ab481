// The shot feedback's sounds: the throw's whoosh, the net's swish, a rim clank and a
// board knock (both played as loud as the impact), the miss cue, the countdown tick and
// the fire-ball call.
#include <cmath>

#include "assets.h"
#include "synth.h"

namespace art {

namespace {

constexpr float kTwoPi = 6.28318531f;
float timeOf(size_t i) { return float(i) / float(kSampleRate); }

// Air past the ball: band-passed noise whose centre rises and falls with the arm.
Samples whoosh() {
  const float length = 0.32f;
  Samples s(frames(length));
  Rng rng(611);
  Biquad band = Biquad::bandpass(700, 1.5f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i), x = t / length;
    if (i % 32 == 0) band = Biquad::bandpass(500 + 1700 * std::sin(3.14159f * x), 1.5f);
    s[i] = band(white(rng)) * std::sin(3.14159f * x) * std::sin(3.14159f * x);
  }
  normalize(s, 0.55f);
  fadeEdges(s, 0.005f, 0.04f);
  return s;
}

// A clean drop: the net snaps, a bright hiss falling quickly.
Samples swish() {
  Samples s(frames(0.45f));
  Rng rng(622);
  Biquad band = Biquad::bandpass(5000, 1.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    if (i % 32 == 0) band = Biquad::bandpass(6000 - 3500 * std::min(1.0f, t / 0.25f), 1.0f);
    float env = t < 0.02f ? t / 0.02f : std::exp(-(t - 0.02f) / 0.09f);
    s[i] = band(white(rng)) * env;
  }
  normalize(s, 0.75f);
  fadeEdges(s, 0.001f, 0.05f);
  return s;
}

// Steel ringing, heavier and lower than the rim's light touch.
Samples clank() {
  Samples s = struck(0.6f, {{311, 1.0f, 0.18f}, {742, 0.8f, 0.12f}, {1177, 0.6f, 0.09f}, {1650, 0.45f, 0.07f},
                            {2390, 0.3f, 0.05f}, {95, 0.7f, 0.05f}},
                     Biquad::bandpass(2500, 0.8f), 0.004f, 1.0f, 633);
  normalize(s, 0.8f);
  fadeEdges(s, 0.0005f, 0.05f);
  return s;
}

// Glass and steel frame: a dull knock with a short buzz.
Samples boardKnock() {
  Samples s(frames(0.3f));
  Rng rng(644);
  Biquad body = Biquad::lowpass(900, 0.9f);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    phase += kTwoPi * (160 + 60 * std::exp(-t / 0.02f)) / float(kSampleRate);
    s[i] = std::sin(phase) * hit(t, 0.001f, 0.06f) + body(white(rng)) * hit(t, 0.0005f, 0.015f) * 1.5f;
  }
  normalize(s, 0.75f);
  fadeEdges(s, 0.0005f, 0.03f);
  return s;
}

// Two falling notes, short and soft: not a punishment, just a sign.
Samples missCue() {
  Samples s(frames(0.42f));
  const struct {
    float at, note;
  } notes[] = {{0.0f, 62}, {0.16f, 57}};
  for (const auto& n : notes) {
    float phase = 0, hz = midiHz(n.note);
    for (size_t i = frames(n.at); i < s.size(); ++i) {
      float t = timeOf(i) - n.at;
      s[i] += triangle(phase, hz) * hit(t, 0.004f, 0.09f);
    }
  }
  normalize(s, 0.5f);
  fadeEdges(s, 0.002f, 0.05f);
  return s;
}

// The clock's last seconds: a short bright beep.
Samples countdownTick() {
  Samples s(frames(0.16f));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    s[i] = (square(phase, 1320, 0.5f) * 0.35f) * hit(t, 0.002f, 0.05f);
  }
  normalize(s, 0.5f);
  fadeEdges(s, 0.001f, 0.02f);
  return s;
}

// Fire balls start: a rising arpeggio over a roar of flame.
Samples fireStart() {
  const float length = 1.1f;
  Samples s(frames(length));
  Rng rng(655);
  const float notes[] = {60, 64, 67, 72, 76};
  for (int k = 0; k < 5; ++k) {
    float phase = 0, hz = midiHz(notes[k]), at = 0.07f * float(k);
    for (size_t i = frames(at); i < s.size(); ++i) {
      float t = timeOf(i) - at;
      s[i] += saw(phase, hz) * hit(t, 0.005f, k == 4 ? 0.35f : 0.12f) * 0.3f;
    }
  }
  Biquad roar = Biquad::lowpass(1200, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    s[i] += roar(white(rng)) * std::min(1.0f, t / 0.25f) * std::exp(-t / 0.5f) * 0.8f;
  }
  normalize(s, 0.7f);
  fadeEdges(s, 0.003f, 0.2f);
  return s;
}

}  // namespace

std::vector<SoundDef> feedbackSounds() {
  return {{"throw", whoosh},        {"swish", swish},   {"clank", clank},         {"boardKnock", boardKnock},
          {"missCue", missCue},     {"countdownTick", countdownTick}, {"fireStart", fireStart}};
}

}  // namespace art
