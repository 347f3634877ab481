#pragma once
// The sound card as the audio sources see it. The SDL2_mixer device plays; the headless
// device only records, so tests can check what was heard and in which order.
#include <string>

namespace eng {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A voice for one audio source: its own clip (play/pause, loop) and its one-shots.
  virtual int createSource(const std::string& owner) = 0;
  virtual void destroySource(int source) = 0;
  // Restarts the source's own clip from the beginning.
  virtual void play(int source, const std::string& clip, bool loop) = 0;
  virtual void pause(int source) = 0;
  virtual void stop(int source) = 0;
  // Plays `clip` once beside whatever the source plays; one-shots overlap.
  virtual void playOneShot(int source, const std::string& clip) = 0;
  // Volume 0..1 and mute apply to everything the source plays, playing voices included.
  virtual void setVolume(int source, float volume) = 0;
  virtual void setMute(int source, bool mute) = 0;
  // Everything stops where it is while the app is covered, and goes on from there after.
  virtual void suspend(bool on) { (void)on; }
};

}  // namespace eng
