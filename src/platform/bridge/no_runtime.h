#pragma once
// The backend of a process without a native runtime: every call fails, saying so.
#include <memory>

#include "platform/bridge/runtime.h"

namespace eng {
// `quiet`: for a platform that has no native plug-ins at all and says so once at start
// (the browser): the hooks that call them end without a log line each.
std::shared_ptr<NativeRuntime> makeNoNativeRuntime(bool quiet = false);
}  // namespace eng
