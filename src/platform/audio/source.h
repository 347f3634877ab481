#pragma once
// A sound emitter on an object: its own clip (play, pause, loop) and one-shots that
// overlap. Every request is also recorded, so headless runs can be checked.
#include "platform/core/component.h"
#include "platform/core/resources.h"

namespace eng {

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.f;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = false;

  ~AudioSource() override;
  void onEnable() override;
  void onDisable() override;

  void play();
  void pause();
  void stop();
  void playOneShot(const AudioClip& c);
  void setVolume(float v);  // clamped to 0..1
  void setMute(bool m);
  bool isPlaying() const { return playing_; }

 private:
  int source();
  int source_ = -1;
  bool playing_ = false;
  bool applied_ = false;
};

void registerAudioComponents();

}  // namespace eng
