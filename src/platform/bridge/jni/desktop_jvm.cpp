#include "platform/bridge/jni/desktop_jvm.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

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
// While the VM starts: what it said, and who hears it if the VM ends the process.
bool g_starting = false;
std::string g_said;
std::function<void(const std::string&)> g_endsProcess;

// The VM prints through this from any of its threads.
jint JNICALL vmPrint(FILE* stream, const char* format, va_list args) {
  char buf[2048];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(buf, sizeof buf, format, copy);
  va_end(copy);
  std::lock_guard<std::mutex> lock(g_outputMutex);
  if (g_starting && n > 0) g_said.append(buf, std::min(size_t(n), sizeof buf - 1));
  if (g_output && n > 0) g_output(std::string_view(buf, std::min(size_t(n), sizeof buf - 1)));
  else if (n > 0) std::vfprintf(stream, format, args);
  return n;
}

// The VM's messages as one line: "first; second".
std::string oneLine(const std::string& text) {
  std::string line;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(at, end - at);
    while (!part.empty() && (part.back() == '\r' || part.back() == ' ' || part.back() == '.')) part.pop_back();
    if (!part.empty()) line += (line.empty() ? "" : "; ") + part;
    at = end + 1;
  }
  return line.empty() ? "it said nothing" : line;
}

// Where the VM, failing to start, ends the process (its "exit" and "abort" hooks): the
// last word goes to whoever asked for it, and the process ends here rather than in the
// VM's exit, which would run the program's destructors beside the VM's own threads.
[[noreturn]] void endWhileStarting() {
  std::string why;
  std::function<void(const std::string&)> hear;
  {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    why = oneLine(g_said);
    hear = g_endsProcess;
  }
  if (hear) hear(why);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(1);
}

void JNICALL vmExit(jint) {
  if (g_starting) endWhileStarting();
}

void JNICALL vmAbort() {
  if (g_starting) endWhileStarting();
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
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_output = config.output;
    g_endsProcess = config.endsProcess;
    g_said.clear();
    g_starting = true;
  }
  std::vector<std::string> texts = {"-Djava.class.path=" + config.classPath,
                                    "-Xrs"};  // the game keeps its own signal handling
  texts.insert(texts.end(), config.options.begin(), config.options.end());
  std::vector<JavaVMOption> options;
  for (std::string& t : texts) options.push_back(JavaVMOption{t.data(), nullptr});
  options.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});
  options.push_back(JavaVMOption{const_cast<char*>("exit"), reinterpret_cast<void*>(&vmExit)});
  options.push_back(JavaVMOption{const_cast<char*>("abort"), reinterpret_cast<void*>(&vmAbort)});
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = jint(options.size());
  args.options = options.data();
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint r = create(&vm, reinterpret_cast<void**>(&env), &args);
  std::string said;
  {
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_starting = false;
    said = oneLine(g_said);
    g_said.clear();
  }
  if (r != JNI_OK) throw NativeError("the JVM", "", "it did not start (JNI error " + std::to_string(r) + ": " + said + ")");
  g_vm = vm;
  g_runtime = makeJniRuntime(vm, nullptr);
  return g_runtime;
}

JavaVM* desktopJvm() { return g_vm; }

}  // namespace eng
