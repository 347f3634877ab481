#pragma once
// The backend of a process without a native runtime: every call fails, saying so.
#include <memory>

#include "platform/bridge/runtime.h"

namespace eng {
std::shared_ptr<NativeRuntime> makeNoNativeRuntime();
}  // namespace eng
