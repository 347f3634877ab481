#pragma once
// The bridge over a Java VM through JNI, common to the phone's VM and the desktop's JVM.
#include <jni.h>

#include <memory>

#include "platform/bridge/runtime.h"

namespace eng {

// Classes are loaded through `loader` (a java.lang.ClassLoader; null: the system class
// loader), since a thread that native code attached finds only the VM's own classes.
std::shared_ptr<NativeRuntime> makeJniRuntime(JavaVM* vm, jobject loader);

// The calling thread's environment, attaching the thread (as a daemon) if it is not yet.
JNIEnv* jniEnv(JavaVM* vm);

}  // namespace eng
