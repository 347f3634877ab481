#pragma once
// The phone's VM, reached through SDL's Android entry point (Android builds only).
#include <memory>

#include "platform/bridge/runtime.h"

namespace eng {
std::shared_ptr<NativeRuntime> attachAndroidVm();
}  // namespace eng
