/*
 * Reads the stored switch afresh on each call and applies it to the component's audio source. No
 * state is kept here, so a changed setting is heard only after the next call.
 */
#include "ui/audio_switch.h"

#include "platform/audio/source.h"
#include "platform/core/game_object.h"
#include "platform/core/debug_log.h"
#include "platform/prefs/prefs.h"

namespace audio_switch {

bool isOff(std::string_view key) { return eng::Prefs::getString(key) == "OFF"; }

void applyMute(const eng::Component& c, std::string_view key) { c.require<eng::AudioSource>().setMute(isOff(key)); }

void applyPlayback(const eng::Component& c, std::string_view key, std::string_view line) {
  eng::Debug::log(line);
  eng::AudioSource& s = c.require<eng::AudioSource>();
  if (isOff(key))
    s.pause();
  else
    s.play();
}
}  // namespace audio_switch
