#pragma once
// A JVM that the desktop process starts for itself, from the JDK's libjvm found when the
// game was built. Only a process that asks for one loads the library.
#include <jni.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/runtime.h"

namespace eng {

struct JvmConfig {
  std::string classPath;
  std::vector<std::string> options;  // e.g. "-Xcheck:jni"
  // The VM's own messages (the warnings of -Xcheck:jni among them); empty: standard error.
  std::function<void(std::string_view)> output;
  // Some faults (a heap too small for the VM to start) end the process from inside the
  // VM's start instead of failing it: this hears what the VM said up to then, one line,
  // and the process then exits with status 1.
  std::function<void(const std::string& why)> endsProcess;
};

// Starts the JVM (a process can start one only once: a second call returns the first
// one's bridge, whatever it asks). Throws NativeError when the library or the VM fails
// and the process can go on without it (see JvmConfig::endsProcess for when it cannot).
std::shared_ptr<NativeRuntime> startDesktopJvm(const JvmConfig& config);

// The started VM, or null.
JavaVM* desktopJvm();

}  // namespace eng
