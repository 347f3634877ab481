/*
 * Chooses at compile time how native plug-in calls are served, and installs that runtime for the
 * process. Each outcome comes back as one line for the caller to log. On a desktop build the class
 * path decides whether a JVM is started at all.
 */
#include "app/native_runtime.h"

#include <cstdlib>

#include "platform/bridge/no_runtime.h"
#include "platform/bridge/runtime.h"
#if defined(BB_ANDROID_VM)
#include "platform/bridge/jni/android_vm.h"
#elif defined(BB_DESKTOP_JVM)
#include "platform/bridge/jni/desktop_jvm.h"
#endif

namespace app {

std::string installNativeRuntime(const Options& o, const std::function<void(const std::string&)>& lastWords) {
  try {
#if defined(BB_ANDROID_VM)
    (void)o;
    (void)lastWords;
    eng::Native::install(eng::attachAndroidVm());
    return "native runtime: the app's VM";
#elif defined(__EMSCRIPTEN__)
    // A page has no Java to reach: said here once, and the calls end their hooks quietly.
    (void)o;
    (void)lastWords;
    eng::Native::install(eng::makeNoNativeRuntime(true));
    return "native runtime: none, this platform has no native plug-ins";
#else
    std::string classPath = o.classPath;
    // The environment counts only when the options name no class path.
    if (const char* setting = std::getenv("BB_CLASS_PATH"); classPath.empty() && setting) classPath = setting;
    // The empty line tells the caller that there is nothing to log.
    if (classPath.empty()) return "";
#if defined(BB_DESKTOP_JVM)
    eng::JvmConfig config;
    config.classPath = classPath;
    // Captures locals by reference, so it is valid only until this function returns.
    config.endsProcess = [&](const std::string& why) {
      // The VM's options from the environment, which it reads beside the game's.
      std::string from;
      // Unset or empty variables are skipped; JAVA_TOOL_OPTIONS set to -Xmx64m adds ";
      // JAVA_TOOL_OPTIONS=-Xmx64m".
      for (const char* name : {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS", "JDK_JAVA_OPTIONS"})
        if (const char* v = std::getenv(name); v && *v) from += std::string("; ") + name + "=" + v;
      lastWords("native runtime: the JVM with class path " + classPath + " failed to start and ends the game (" + why +
                from + ")");
    };
    eng::Native::install(eng::startDesktopJvm(config));
    return "native runtime: a JVM with class path " + classPath;
#else
    (void)lastWords;
    return "native runtime: none (this build has no JVM; the class path is not used)";
#endif
#endif
  } catch (const std::exception& e) {
    // A failure that throws becomes a log line, and the game still runs.
    return std::string("native runtime: none (") + e.what() + ")";
  }
}

}  // namespace app
