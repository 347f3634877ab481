#pragma once
// Switches on one of five shooter cameras (the lowest-numbered flag set) when enabled.
#include "platform/core/component.h"

class PlayerCam : public eng::Component {
 public:
  eng::ObjRef player1Cam, player2Cam, player3Cam, player4Cam, player5Cam;
  bool player1CamOn = false, player2CamOn = false, player3CamOn = false, player4CamOn = false,
       player5CamOn = false;

  void onEnable() override;
};

void registerPlayerCam();
