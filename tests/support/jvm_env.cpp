/*
 * Runs the tests against one real JVM and talks over JNI to a Java recorder class that logs calls
 * and follows plans. What the VM prints flows through keep into one shared buffer. SetUp installs
 * the backend, resets the recorder and marks the buffer's end; TearDown searches only the text
 * after that mark for warnings.
 */
#ifdef BB_DESKTOP_JVM  // builds without a JDK run no JVM tests
#include "support/jvm_env.h"

#include <mutex>
#include <stdexcept>
#include <regex>
#include <sstream>

#include "platform/bridge/bridge.h"
#include "platform/bridge/jni/desktop_jvm.h"
#include "platform/bridge/jni/jni_runtime.h"
#include "platform/bridge/jni/jni_text.h"
#include "platform/bridge/runtime.h"

namespace jvmtest {

namespace {

// Guards g_output, which the VM's output callback appends to while tests read it.
std::mutex g_mutex;
std::string g_output;

void keep(std::string_view s) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_output.append(s);
}

size_t outputSize() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_output.size();
}

jclass recorder() {
  static jclass cls = [] {
    jclass local = env()->FindClass("com/corvalin/bridgetest/Recorder");
    if (!local) throw std::runtime_error("the test classes are not on the class path");
    // FindClass gives a local reference that dies with its frame; the cached class outlives the
    // call, so it has to be global.
    auto global = static_cast<jclass>(env()->NewGlobalRef(local));
    env()->DeleteLocalRef(local);
    return global;
  }();
  return cls;
}

}  // namespace

void useJvm() {
  eng::JvmConfig config;
  config.classPath = BB_JAVA_CLASSES;
  // -Xcheck:jni makes the VM print the warnings TearDown looks for and the report liveLocalRefs
  // parses.
  config.options = {"-Xcheck:jni", "-XX:+UseSerialGC", "-Xmx64m", "-XX:TieredStopAtLevel=1"};
  config.output = keep;
  eng::Native::install(eng::startDesktopJvm(config));
}

JNIEnv* env() { return eng::jniEnv(eng::desktopJvm()); }

std::string vmOutput() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_output;
}

std::vector<std::string> takeCalls() {
  JNIEnv* e = env();
  jmethodID take = e->GetStaticMethodID(recorder(), "take", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(e->CallStaticObjectMethod(recorder(), take));
  // The result may be used only when no exception is pending, so this check comes before the
  // conversion.
  if (e->ExceptionCheck()) throw std::runtime_error("Recorder.take failed");
  std::vector<std::string> lines;
  std::istringstream in(eng::jni::toUtf8(e, s));
  e->DeleteLocalRef(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void reset() {
  JNIEnv* e = env();
  e->CallStaticVoidMethod(recorder(), e->GetStaticMethodID(recorder(), "reset", "()V"));
  if (e->ExceptionCheck()) throw std::runtime_error("Recorder.reset failed");
}

void plan(const std::string& member, const std::string& how) {
  JNIEnv* e = env();
  jstring m = eng::jni::toJava(e, member), h = eng::jni::toJava(e, how);
  e->CallStaticVoidMethod(recorder(), e->GetStaticMethodID(recorder(), "plan", "(Ljava/lang/String;Ljava/lang/String;)V"),
                          m, h);
  if (e->ExceptionCheck()) throw std::runtime_error("Recorder.plan failed");
  e->DeleteLocalRef(m);
  e->DeleteLocalRef(h);
}

// Each added reference raises the VM's count by one, so the probe's own are subtracted: a report
// of 40 after 33 additions means 7 were live. Without a report in 100000 tries the result is -1.
long liveLocalRefs() {
  JNIEnv* e = env();
  const size_t mark = outputSize();
  static const std::regex report("JNI local refs: ([0-9]+), exceeds");
  std::vector<jobject> made;
  long live = -1;
  for (int i = 0; i < 100000 && live < 0; ++i) {
    made.push_back(e->NewLocalRef(recorder()));
    // Locked only after NewLocalRef: output printed during that call goes through keep, which
    // takes the same non-recursive mutex and would deadlock.
    std::lock_guard<std::mutex> lock(g_mutex);
    std::smatch m;
    const std::string tail = g_output.substr(mark);
    if (std::regex_search(tail, m, report)) live = std::stol(m[1]) - long(made.size());
  }
  for (jobject o : made) e->DeleteLocalRef(o);
  std::lock_guard<std::mutex> lock(g_mutex);
  // Cuts away everything printed since the mark, or the report provoked here would fail the test
  // in TearDown.
  g_output.resize(mark);
  return live;
}

void JvmTest::SetUp() {
  useJvm();
  reset();
  outputMark_ = outputSize();
}

void JvmTest::TearDown() {
  const std::string said = vmOutput().substr(outputMark_);
  EXPECT_EQ(said.find("WARNING"), std::string::npos) << "the JVM warned:\n" << said;
  EXPECT_FALSE(env()->ExceptionCheck()) << "a Java exception is left pending";
  eng::Native::install(nullptr);
}

}  // namespace jvmtest
#endif
