#pragma once
// Text between the game (UTF-8) and Java (UTF-16 strings).
#include <jni.h>

#include <string>
#include <string_view>

namespace eng::jni {

// A new local Java string; null with an exception pending if the VM has no room.
jstring toJava(JNIEnv* e, std::string_view utf8);
std::string toUtf8(JNIEnv* e, jstring s);

}  // namespace eng::jni
