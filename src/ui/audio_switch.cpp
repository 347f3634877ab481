#include "ui/audio_switch.h"

#include "hoop/audio_of.h"
#include "platform/core/debug_log.h"
#include "platform/prefs/prefs.h"

namespace audio_switch {

bool isOff(std::string_view key) { return eng::Prefs::getString(key) == "OFF"; }

void applyMute(const eng::Component& c, std::string_view key) { audioOf(c).setMute(isOff(key)); }

void applyPlayback(const eng::Component& c, std::string_view key, std::string_view line) {
  eng::Debug::log(line);
  eng::AudioSource& s = audioOf(c);
  if (isOff(key))
    s.pause();
  else
    s.play();
}
}  // namespace audio_switch
