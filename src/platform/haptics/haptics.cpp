/*
 * Clamps a vibration request, notes it in the running loop's record if there is one, and passes it
 * to the device if one is set.
 */
#include "platform/haptics/haptics.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/loop.h"

namespace eng {

namespace {
HapticsDevice*& device() {
  static HapticsDevice* d = nullptr;
  return d;
}
}  // namespace

namespace Haptics {

void pulse(float strength, float seconds) {
  strength = std::clamp(strength, 0.f, 1.f);
  seconds = std::clamp(seconds, 0.f, 1.f);
  if (Loop* e = Loop::running()) {
    char detail[48];
    // Clamping keeps the text short: the strongest request reads "pulse 1.00 1.000 s".
    std::snprintf(detail, sizeof detail, "pulse %.2f %.3f s", double(strength), double(seconds));
    e->record("haptics", "device", detail);
  }
  if (HapticsDevice* d = device()) d->pulse(strength, seconds);
}

void setDevice(HapticsDevice* d) { device() = d; }

}  // namespace Haptics

}  // namespace eng
