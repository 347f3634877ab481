#pragma once
#include <functional>
#include <string>

#include "app/options.h"

namespace app {

// Picks the native bridge's backend for this run: the phone's VM on Android; on desktop a
// JVM when a class path is configured (--class-path, or the BB_CLASS_PATH setting in the
// environment), otherwise none, and then every bridge call fails cleanly. Returns a line
// for the log, empty when nothing was configured. A JVM that ends the process while it
// starts (a heap too small for it) gives `lastWords` one line naming what failed first.
std::string installNativeRuntime(const Options& o, const std::function<void(const std::string&)>& lastWords);

}  // namespace app
