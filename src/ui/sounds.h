#pragma once
// Makes its object's audio source follow the stored "Sound" switch.
#include "platform/core/component.h"

class Sounds : public eng::Component {
 public:
  void onEnable() override;
  void SoundSettings();
};

void registerSounds();
