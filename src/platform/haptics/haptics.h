#pragma once
// Short vibrations where the device has them: a phone's motor (in the browser,
// navigator.vibrate), a desktop game controller's rumble. Each request is recorded like
// the other facilities' ("haptics" lines), so a headless run shows what a device would
// have felt; with no device it is only recorded.
namespace eng {

class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;
  // strength 0..1 (where the device can vary it), for `seconds`.
  virtual void pulse(float strength, float seconds) = 0;
};

namespace Haptics {
void pulse(float strength, float seconds);
// The backend's device, or none; not owned.
void setDevice(HapticsDevice* device);
}  // namespace Haptics

}  // namespace eng
