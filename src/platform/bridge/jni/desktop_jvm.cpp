/*
 * Loads the JDK's libjvm, starts one VM in this process and wraps it in a JNI runtime, which later
 * calls get back. The VM's printed messages pass through vmPrint to the configured output, or to
 * the stream the VM names.
 */
#include "platform/bridge/jni/desktop_jvm.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/bridge/jni/jni_runtime.h"

#ifndef BB_LIBJVM_PATH
#error "BB_LIBJVM_PATH: the JDK's libjvm, found by the build"
#endif

namespace eng {

namespace {

using CreateVm = jint (*)(JavaVM**, void**, void*);

JavaVM* g_vm = nullptr;
std::shared_ptr<NativeRuntime> g_runtime;
std::mutex g_outputMutex;
std::function<void(std::string_view)> g_output;

// The VM prints through this from any of its threads.
jint JNICALL vmPrint(FILE* stream, const char* format, va_list args) {
  char buf[2048];
  // Formatting uses up an argument list, and the fallback below needs args again.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(buf, sizeof buf, format, copy);
  va_end(copy);
  std::lock_guard<std::mutex> lock(g_outputMutex);
  // n is the full length of the message, even when it was cut: at 3000, only the 2047 characters
  // in buf are passed on.
  if (g_output && n > 0) g_output(std::string_view(buf, std::min(size_t(n), sizeof buf - 1)));
  else if (n > 0) std::vfprintf(stream, format, args);
  return n;
}

}  // namespace

std::shared_ptr<NativeRuntime> startDesktopJvm(const JvmConfig& config) {
  if (g_runtime) return g_runtime;
  const char* path = BB_LIBJVM_PATH;
  void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!lib) throw NativeError("the JDK's libjvm", "", std::string("cannot load ") + path + ": " + dlerror());
  auto create = reinterpret_cast<CreateVm>(dlsym(lib, "JNI_CreateJavaVM"));
  if (!create) throw NativeError("the JDK's libjvm", "", std::string(path) + " has no JNI_CreateJavaVM");

  {
    // Set before the VM starts, as it may print while starting. The lock ends with this block
    // because vmPrint takes the same mutex.
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_output = config.output;
  }
  std::vector<std::string> texts = {"-Djava.class.path=" + config.classPath,
                                    "-Xrs"};  // the game keeps its own signal handling
  texts.insert(texts.end(), config.options.begin(), config.options.end());
  std::vector<JavaVMOption> options;
  // The options point into these strings, so texts must be complete by now and outlive create().
  for (std::string& t : texts) options.push_back(JavaVMOption{t.data(), nullptr});
  options.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = jint(options.size());
  args.options = options.data();
  // An option the VM does not know makes the start fail instead of being skipped.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint r = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (r != JNI_OK) throw NativeError("the JVM", "", "it did not start (JNI error " + std::to_string(r) + ")");
  g_vm = vm;
  g_runtime = makeJniRuntime(vm, nullptr);
  return g_runtime;
}

JavaVM* desktopJvm() { return g_vm; }

}  // namespace eng
