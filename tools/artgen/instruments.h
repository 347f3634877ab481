#pragma once
// One note or drum hit each, ready to be placed into a loop.
#include <initializer_list>

#include "synth.h"

namespace art::inst {

Samples kick();
Samples snare();
Samples clap();
Samples hat(bool open);
Samples pulse(float note, float seconds, float duty);
Samples triangleBass(float note, float seconds);
Samples sawBass(float note, float seconds);
Samples organ(std::initializer_list<float> notes, float seconds);

}  // namespace art::inst
