#pragma once
// No sound card: sources exist, nothing is heard. What was asked is in the engine's record.
#include "platform/audio/device.h"

namespace eng {

class NullAudio : public AudioDevice {
 public:
  int createSource(const std::string&) override { return next_++; }
  void destroySource(int) override {}
  void play(int, const std::string&, bool) override {}
  void pause(int) override {}
  void stop(int) override {}
  void playOneShot(int, const std::string&) override {}
  void setVolume(int, float) override {}
  void setMute(int, bool) override {}

 private:
  int next_ = 0;
};

}  // namespace eng
