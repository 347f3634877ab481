#pragma once
// Makes its object's audio source follow the stored "Music" switch.
#include "platform/core/component.h"

class Music : public eng::Component {
 public:
  void onEnable() override;
  void MusicSettings();
};

void registerMusic();
