#include "platform/audio/source.h"

#include <cstdio>

#include "platform/audio/device.h"
#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace eng {

AudioSource::~AudioSource() {
  if (source_ >= 0)
    if (Engine* e = Services::running()) Services::audio(*e).destroySource(source_);
}

int AudioSource::source() {
  if (source_ < 0) {
    source_ = Services::audio(gameObject().engine()).createSource(gameObject().name());
    Services::audio(gameObject().engine()).setVolume(source_, volume);
    Services::audio(gameObject().engine()).setMute(source_, mute);
  }
  return source_;
}

void AudioSource::onEnable() {
  source();
  if (playOnAwake && !applied_) play();
  applied_ = true;
}

void AudioSource::onDisable() {
  if (playing_) stop();
}

void AudioSource::play() {
  if (!clip.valid()) throw MissingReferenceError("AudioSource on '" + gameObject().name() + "' has no clip");
  Services::record(gameObject().engine(), "audio", gameObject().name(), "play " + clip.name());
  Services::audio(gameObject().engine()).play(source(), clip.name(), loop);
  playing_ = true;
}

void AudioSource::pause() {
  Services::record(gameObject().engine(), "audio", gameObject().name(), "pause");
  Services::audio(gameObject().engine()).pause(source());
  playing_ = false;
}

void AudioSource::stop() {
  Services::record(gameObject().engine(), "audio", gameObject().name(), "stop");
  Services::audio(gameObject().engine()).stop(source());
  playing_ = false;
}

void AudioSource::playOneShot(const AudioClip& c) {
  if (!c.valid()) throw MissingReferenceError("a sound clip for '" + gameObject().name() + "' is missing");
  char vol[32];
  std::snprintf(vol, sizeof vol, " volume %.2f%s", volume, mute ? " muted" : "");
  Services::record(gameObject().engine(), "audio", gameObject().name(), "oneshot " + c.name() + vol);
  Services::audio(gameObject().engine()).playOneShot(source(), c.name());
}

void AudioSource::setVolume(float v) {
  volume = clamp01(v);
  Services::audio(gameObject().engine()).setVolume(source(), volume);
}

void AudioSource::setMute(bool m) {
  mute = m;
  Services::record(gameObject().engine(), "audio", gameObject().name(), m ? "mute" : "unmute");
  Services::audio(gameObject().engine()).setMute(source(), m);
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
