/*
 * Applies the shared audio_switch rules under the "Music" key: applyMute on enable, applyPlayback
 * whenever MusicSettings is called.
 */
#include "ui/music.h"

#include "platform/core/registry.h"
#include "ui/audio_switch.h"

void Music::onEnable() { audio_switch::applyMute(*this, "Music"); }
void Music::MusicSettings() { audio_switch::applyPlayback(*this, "Music", "Music Settings"); }

void registerMusic() { eng::TypeBuilder<Music>("Music").op("MusicSettings", &Music::MusicSettings); }
