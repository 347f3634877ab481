/*
 * One table of member pointers serves both the switching and the field registration, which keeps
 * each camera paired with its flag and its names. Enabling looks for the first set flag, then sets
 * all five cameras, so one left active earlier goes off.
 */
#include "cameras/player_cam.h"

#include <array>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace {
struct CamSlot {
  const char* camName;
  const char* flagName;
  eng::ObjRef PlayerCam::*cam;
  bool PlayerCam::*on;
};
const std::array<CamSlot, 5> kCams{{
    {"player1Cam", "player1CamOn", &PlayerCam::player1Cam, &PlayerCam::player1CamOn},
    {"player2Cam", "player2CamOn", &PlayerCam::player2Cam, &PlayerCam::player2CamOn},
    {"player3Cam", "player3CamOn", &PlayerCam::player3Cam, &PlayerCam::player3CamOn},
    {"player4Cam", "player4CamOn", &PlayerCam::player4Cam, &PlayerCam::player4CamOn},
    {"player5Cam", "player5CamOn", &PlayerCam::player5Cam, &PlayerCam::player5CamOn},
}};
}  // namespace

void PlayerCam::onEnable() {
  // The table's size stands for "none chosen". With flags 2 and 4 set, the search stops at index
  // 1.
  size_t chosen = kCams.size();
  for (size_t i = 0; i < kCams.size() && chosen == kCams.size(); ++i)
    if (this->*kCams[i].on) chosen = i;
  // With no flag set, the cameras keep whatever state they had.
  if (chosen == kCams.size()) return;
  // In camera order, so an empty reference stops after the lower-numbered ones switched.
  for (size_t i = 0; i < kCams.size(); ++i) (this->*kCams[i].cam)->setActive(i == chosen);
}

void registerPlayerCam() {
  eng::TypeBuilder<PlayerCam> t("PlayerCam");
  for (const CamSlot& s : kCams) t.field(s.camName, s.cam).field(s.flagName, s.on);
}
