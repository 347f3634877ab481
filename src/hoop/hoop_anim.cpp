/*
 * Plays the rim clip through the object's own AudioSource on every collision, setting full volume
 * first because the level stays on the source between sounds.
 */
#include "hoop/hoop_anim.h"

#include "platform/audio/source.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

void HoopAnim::onCollisionEnter(const eng::Collision&) {
  eng::AudioSource& s = require<eng::AudioSource>();
  s.setVolume(1.f);
  s.playOneShot(rim);  // one-shots overlap, so quick contacts are not cut short
}

void registerHoopAnim() {
  eng::TypeBuilder<HoopAnim>("HoopAnim")
      .field("goOtherDirection", &HoopAnim::goOtherDirection)
      .field("speed", &HoopAnim::speed, eng::range::kFactor)
      .field("rim", &HoopAnim::rim);
}
