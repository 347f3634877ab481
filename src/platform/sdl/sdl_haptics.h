#pragma once
// A desktop game controller's rumble as the haptics device: the first controller that is
// plugged in when a pulse comes, opened then and kept for the rest of the run (SDL closes
// it when the program ends).
#include "platform/haptics/haptics.h"

struct _SDL_GameController;

namespace eng {

class SdlRumble : public HapticsDevice {
 public:
  void pulse(float strength, float seconds) override;

 private:
  _SDL_GameController* pad_ = nullptr;
  bool started_ = false;
};

}  // namespace eng
