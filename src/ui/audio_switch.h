#pragma once
// The audio side of the "Music" and "Sound" switches: only an exact "OFF" means off,
// so a value never stored (empty) plays.
#include <string_view>

namespace eng {
class Component;
}

namespace audio_switch {
bool isOff(std::string_view key);
// Mutes the component's own audio source when the key is off, unmutes it otherwise.
void applyMute(const eng::Component& c, std::string_view key);
// Logs `line`, then pauses the source when the key is off, or tells it to play.
void applyPlayback(const eng::Component& c, std::string_view key, std::string_view line);
}  // namespace audio_switch
