/*
 * Turns requests on a sound component into calls on the loop's audio device, recording all but
 * volume changes. The device voice is made on first need by source(), which gives it the current
 * volume and mute, and is handed back on destruction. The playing flag follows the requests made
 * here, not the device, so a clip that runs out leaves it set.
 */
#include "platform/audio/source.h"

#include <cstdio>

#include "platform/audio/device.h"
#include "platform/core/loop.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace eng {

AudioSource::~AudioSource() {
  if (source_ >= 0)
    if (Loop* e = Loop::running()) e->facility<AudioDevice>().destroySource(source_);
}

int AudioSource::source() {
  if (source_ < 0) {
    source_ = gameObject().loop().facility<AudioDevice>().createSource(gameObject().name());
    gameObject().loop().facility<AudioDevice>().setVolume(source_, volume);
    gameObject().loop().facility<AudioDevice>().setMute(source_, mute);
  }
  return source_;
}

void AudioSource::onEnable() {
  source();
  // Plays on the first enable only: disabling and enabling again does not restart the clip.
  if (playOnAwake && !applied_) play();
  applied_ = true;
}

void AudioSource::onDisable() {
  // A paused or silent source gets no stop, and so no record of one.
  if (playing_) stop();
}

void AudioSource::play() {
  // Checked before recording, so a refused play leaves no trace in the record.
  if (!clip.valid()) throw MissingReferenceError("AudioSource on '" + gameObject().name() + "' has no clip");
  gameObject().loop().record("audio", gameObject().name(), "play " + clip.name());
  gameObject().loop().facility<AudioDevice>().play(source(), clip.name(), loop);
  playing_ = true;
}

void AudioSource::pause() {
  gameObject().loop().record("audio", gameObject().name(), "pause");
  gameObject().loop().facility<AudioDevice>().pause(source());
  playing_ = false;
}

void AudioSource::stop() {
  gameObject().loop().record("audio", gameObject().name(), "stop");
  gameObject().loop().facility<AudioDevice>().stop(source());
  playing_ = false;
}

void AudioSource::playOneShot(const AudioClip& c) {
  if (!c.valid()) throw MissingReferenceError("a sound clip for '" + gameObject().name() + "' is missing");
  char vol[32];
  // At half volume and muted, a clip named click is recorded as "oneshot click volume 0.50 muted".
  std::snprintf(vol, sizeof vol, " volume %.2f%s", volume, mute ? " muted" : "");
  gameObject().loop().record("audio", gameObject().name(), "oneshot " + c.name() + vol);
  gameObject().loop().facility<AudioDevice>().playOneShot(source(), c.name());
}

void AudioSource::setVolume(float v) {
  volume = clamp01(v);
  gameObject().loop().facility<AudioDevice>().setVolume(source(), volume);
}

void AudioSource::setMute(bool m) {
  mute = m;
  gameObject().loop().record("audio", gameObject().name(), m ? "mute" : "unmute");
  gameObject().loop().facility<AudioDevice>().setMute(source(), m);
}

void registerAudioComponents() {
  TypeBuilder<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume, range::kFraction)
      .field("mute", &AudioSource::mute)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace eng
