#pragma once
// The real JVM of a test program: started once, with -Xcheck:jni, on the test classes.
// Everything the VM prints is kept; a JvmTest fails when the VM warned during the test.
#include <jni.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jvmtest {

// Starts the VM (first call) and makes it the bridge's backend.
void useJvm();
JNIEnv* env();
// What the VM printed since it started.
std::string vmOutput();

// The stand-ins' calls since the last take, a line each; reset() also forgets the plans.
std::vector<std::string> takeCalls();
void reset();
// Tells a stand-in member ("basketball.Plugins.instance") to "throw" or give "null".
void plan(const std::string& member, const std::string& how);

// The local references this thread holds, as the VM counts them: -Xcheck:jni reports the
// count once a frame holds more than it planned for, so the probe adds references until
// it does (and takes its own report out of the output).
long liveLocalRefs();

class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  size_t outputMark_ = 0;
};

}  // namespace jvmtest
