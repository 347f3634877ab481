#pragma once
#include <string>

#include "app/options.h"

namespace app {

// Picks the native bridge's backend for this run: the phone's VM on Android; on desktop a
// JVM when a class path is configured (--class-path, or the BB_CLASS_PATH setting in the
// environment), otherwise none, and then every bridge call fails cleanly. Returns a line
// for the log, empty when nothing was configured.
std::string installNativeRuntime(const Options& o);

}  // namespace app
