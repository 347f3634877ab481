#include "platform/audio/source.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace eng {

AudioSource::~AudioSource() {
  if (source_ >= 0)
    if (Engine* e = Engine::currentOrNull()) e->audio().destroySource(source_);
}

int AudioSource::source() {
  if (source_ < 0) {
    source_ = gameObject().engine().audio().createSource(gameObject().name());
    gameObject().engine().audio().setVolume(source_, volume);
    gameObject().engine().audio().setMute(source_, mute);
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
  gameObject().engine().record("audio", gameObject().name(), "play " + clip.name());
  gameObject().engine().audio().play(source(), clip.name(), loop);
  playing_ = true;
}

void AudioSource::pause() {
  gameObject().engine().record("audio", gameObject().name(), "pause");
  gameObject().engine().audio().pause(source());
  playing_ = false;
}

void AudioSource::stop() {
  gameObject().engine().record("audio", gameObject().name(), "stop");
  gameObject().engine().audio().stop(source());
  playing_ = false;
}

void AudioSource::playOneShot(const AudioClip& c) {
  if (!c.valid()) throw MissingReferenceError("a sound clip for '" + gameObject().name() + "' is missing");
  char vol[32];
  std::snprintf(vol, sizeof vol, " volume %.2f%s", volume, mute ? " muted" : "");
  gameObject().engine().record("audio", gameObject().name(), "oneshot " + c.name() + vol);
  gameObject().engine().audio().playOneShot(source(), c.name());
}

void AudioSource::setVolume(float v) {
  volume = clamp01(v);
  gameObject().engine().audio().setVolume(source(), volume);
}

void AudioSource::setMute(bool m) {
  mute = m;
  gameObject().engine().record("audio", gameObject().name(), m ? "mute" : "unmute");
  gameObject().engine().audio().setMute(source(), m);
}

void registerAudioComponents() {
  TypeBuilder<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("mute", &AudioSource::mute)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace eng
