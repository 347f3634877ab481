/*
 * Applies the shared audio_switch rules under the "Sound" key: applyMute on enable, applyPlayback
 * whenever SoundSettings is called.
 */
#include "ui/sounds.h"

#include "platform/core/registry.h"
#include "ui/audio_switch.h"

void Sounds::onEnable() { audio_switch::applyMute(*this, "Sound"); }
void Sounds::SoundSettings() { audio_switch::applyPlayback(*this, "Sound", "Sound Settings"); }

void registerSounds() { eng::TypeBuilder<Sounds>("Sounds").op("SoundSettings", &Sounds::SoundSettings); }
