// The native bridge on a real JVM (-Xcheck:jni): every kind of call, null and release,
// the errors it turns Java's failures into, and what it leaves behind in the VM.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/bridge/bridge.h"
#include "platform/bridge/no_runtime.h"
#include "platform/bridge/jni/jni_text.h"
#include "platform/bridge/runtime.h"
#include "support/jvm_env.h"

namespace {

using eng::NativeHandle;
namespace Native = eng::Native;
using jvmtest::JvmTest;

// The class name is written with dots, as Java source writes it; JNI's own FindClass, used further
// down, takes slashes instead.
constexpr const char* kProbe = "com.corvalin.bridgetest.Probe";

// The text a handle's object gives from Java's toString() (its label for a Probe).
std::string textOf(const NativeHandle& h) {
  // Goes to JNI directly rather than through the bridge, so a fault in the bridge's calls cannot
  // hide itself here. The handle must hold an object, since GetObjectClass may not be given null.
  // The object's reference stays the handle's own; only the two local references made here are
  // deleted.
  JNIEnv* e = jvmtest::env();
  auto obj = static_cast<jobject>(h.ref());
  jclass c = e->GetObjectClass(obj);
  jmethodID m = e->GetMethodID(c, "toString", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(e->CallObjectMethod(obj, m));
  EXPECT_FALSE(e->ExceptionCheck());
  std::string out = eng::jni::toUtf8(e, s);
  e->DeleteLocalRef(s);
  e->DeleteLocalRef(c);
  return out;
}

// Reads the String field itself, without calling a Java method, so it adds nothing to the calls
// that takeCalls() reports. It works only for an object whose class has a String field named
// label: for another class GetFieldID would leave an exception pending.
std::string labelOf(const NativeHandle& probe) {
  JNIEnv* e = jvmtest::env();
  auto obj = static_cast<jobject>(probe.ref());
  jclass c = e->GetObjectClass(obj);
  auto s = static_cast<jstring>(e->GetObjectField(obj, e->GetFieldID(c, "label", "Ljava/lang/String;")));
  std::string out = eng::jni::toUtf8(e, s);
  e->DeleteLocalRef(s);
  e->DeleteLocalRef(c);
  return out;
}

TEST_F(JvmTest, EveryKindOfCallReachesJava) {
  NativeHandle probe = Native::openClass(kProbe);
  ASSERT_FALSE(probe.empty());

  // The braces mix kinds, and the bridge finds the Java method that takes a String, an int and a
  // boolean. The label joins what arrived, so "ball/7/true" shows each value and its place.
  NativeHandle made = Native::callStatic(probe, "make", {"ball", 7, true});
  EXPECT_EQ(labelOf(made), "ball/7/true");
  NativeHandle shared = Native::getStatic(probe, "shared");
  EXPECT_EQ(labelOf(shared), "shared");
  NativeHandle hidden = Native::getStatic(probe, "hidden");  // not public: read all the same
  EXPECT_EQ(labelOf(hidden), "hidden");
  NativeHandle built = Native::construct(kProbe, {"built"});
  EXPECT_EQ(labelOf(built), "built");
  // The arguments choose the constructor: one String gave the label "built" above, an int and a
  // boolean give "3:false".
  NativeHandle pair = Native::construct(kProbe, {3, false});
  EXPECT_EQ(labelOf(pair), "3:false");
  Native::call(made, "poke", {built});
  // A parameter typed by a base class takes the subclass the player class holds.
  NativeHandle activity = Native::construct("com.corvalin.bridgetest.HostActivity");
  Native::callStatic(probe, "takeActivity", {activity});
  // The comparison is of the whole list, so it checks the order too. Field reads and constructions
  // are not in it, which is why three entries stand for everything done above.
  EXPECT_EQ(jvmtest::takeCalls(), (std::vector<std::string>{"Probe.make(ball, 7, true)", "Probe.poke(ball/7/true, built)",
                                                             "Probe.takeActivity(HostActivity)"}));
  // Results that are not objects are dropped.
  EXPECT_TRUE(Native::callStatic(probe, "twice", {21}).empty());
  Native::call(made, "label");
}

TEST_F(JvmTest, StringsArriveAsJavaStrings) {
  NativeHandle probe = Native::openClass(kProbe);
  // The last text needs its length spelled out: 3 bytes of "nul", 1 zero byte and 6 of "inside"
  // make 10. Built from the literal alone it would end at the zero byte. Zero bytes and characters
  // beyond 16 bits are also where JNI's modified UTF-8 differs from the standard form.
  const std::string texts[] = {"", "plain", "Grüße, 🏀 über ∞", std::string("nul\0inside", 10)};
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    NativeHandle back = Native::callStatic(probe, "echo", {t});
    // An empty string is still an object, so even "" must come back in a handle that is not empty.
    // The check also stops the test before textOf() would use a null reference.
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(textOf(back), t);
  }
  // The basketball is one code point in two UTF-16 units.
  JNIEnv* e = jvmtest::env();
  jstring s = eng::jni::toJava(e, "🏀");
  EXPECT_EQ(e->GetStringLength(s), 2);
  e->DeleteLocalRef(s);
}

TEST_F(JvmTest, NullComesBackEmptyAndUsingItIsTheMissingReferenceError) {
  NativeHandle probe = Native::openClass(kProbe);
  NativeHandle nothing = Native::callStatic(probe, "nothing");
  EXPECT_TRUE(nothing.empty());
  // Null from Java and a released handle are both empty; released() is what tells them apart.
  EXPECT_FALSE(nothing.released());
  EXPECT_TRUE(Native::getStatic(probe, "none").empty());
  EXPECT_THROW(Native::call(nothing, "label"), eng::MissingReferenceError);
  EXPECT_THROW(Native::callStatic(nothing, "make", {"x", 1, true}), eng::MissingReferenceError);
  EXPECT_THROW(Native::getStatic(nothing, "shared"), eng::MissingReferenceError);
  NativeHandle made = Native::construct(kProbe);
  // Here the target is good and only the argument is empty, which is refused just the same. The
  // empty call record below shows that poke was never reached.
  EXPECT_THROW(Native::call(made, "poke", {nothing}), eng::MissingReferenceError);
  EXPECT_TRUE(jvmtest::takeCalls().empty());
}

TEST_F(JvmTest, ReleaseIsVisibleAndHappensOnce) {
  // Handles are counted for the whole process, so the test compares with the count at its start
  // instead of with zero.
  const long before = Native::liveHandles();
  NativeHandle probe = Native::openClass(kProbe);
  NativeHandle a = Native::getStatic(probe, "shared");
  EXPECT_EQ(Native::liveHandles(), before + 2);
  EXPECT_FALSE(a.released());
  Native::release(a);
  EXPECT_TRUE(a.released());
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(Native::liveHandles(), before + 1);
  a.release();  // twice is harmless
  EXPECT_EQ(Native::liveHandles(), before + 1);
  EXPECT_THROW(Native::call(a, "label"), eng::MissingReferenceError);
  {
    // A move hands the reference over without changing the count. The source ends up empty but not
    // released, and its own destruction later must not count down a second time.
    NativeHandle moved = std::move(probe);
    EXPECT_TRUE(probe.empty());
    EXPECT_FALSE(probe.released());
    EXPECT_EQ(Native::liveHandles(), before + 1);
  }
  EXPECT_EQ(Native::liveHandles(), before);  // the scope's end released it
}

TEST_F(JvmTest, JavaFailuresBecomeErrorsNamingClassMemberAndException) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* className;
    // Empty when the class itself is not found, the name with its argument kinds when no single
    // method or constructor fits, and the bare name for a field or for a method that ran and
    // threw.
    const char* member;
    // Matched as a part of the text, while className and member must match exactly.
    const char* detail;  // contained in the error's detail
  };
  // Each call opens or constructs its own handles, so a failure after that has temporaries to give
  // back, which the loop checks by count.
  const Case cases[] = {
      {"missing class", [] { Native::openClass("com.corvalin.NoSuchThing"); }, "com.corvalin.NoSuchThing", "",
       "java.lang.ClassNotFoundException: com.corvalin.NoSuchThing"},
      {"missing class to construct", [] { Native::construct("com.corvalin.NoSuchThing"); },
       "com.corvalin.NoSuchThing", "", "ClassNotFoundException"},
      {"missing static method", [] { Native::callStatic(Native::openClass(kProbe), "vanish"); }, kProbe, "vanish()",
       "no public static method"},
      {"arguments that fit no overload", [] { Native::callStatic(Native::openClass(kProbe), "make", {1, "x", true}); },
       kProbe, "make(int, String, boolean)", "no public static method"},
      {"private method", [] { Native::callStatic(Native::openClass(kProbe), "secret"); }, kProbe, "secret()",
       "no public static method"},
      {"instance method called as static", [] { Native::callStatic(Native::openClass(kProbe), "label"); }, kProbe,
       "label()", "no public static method"},
      {"missing instance method", [] { Native::call(Native::construct(kProbe), "vanish", {"x"}); }, kProbe,
       "vanish(String)", "no public instance method"},
      {"two overloads fit", [] { Native::call(Native::construct(kProbe), "over", {"x"}); }, kProbe, "over(String)",
       "more than one"},
      {"missing constructor", [] { Native::construct(kProbe, {true}); }, kProbe, "<init>(boolean)",
       "no public constructor"},
      {"missing static field", [] { Native::getStatic(Native::openClass(kProbe), "vanished"); }, kProbe, "vanished",
       "java.lang.NoSuchFieldException: vanished"},
      {"field of a primitive", [] { Native::getStatic(Native::openClass(kProbe), "count"); }, kProbe, "count",
       "not a static field that holds an object"},
      {"instance field", [] { Native::getStatic(Native::openClass(kProbe), "mine"); }, kProbe, "mine",
       "not a static field"},
      {"exception in Java", [] { Native::callStatic(Native::openClass(kProbe), "fail"); }, kProbe, "fail",
       "java.lang.IllegalArgumentException: probe failed on purpose"},
  };
  const long before = Native::liveHandles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const eng::NativeError& e) {
      EXPECT_EQ(e.className(), c.className);
      EXPECT_EQ(e.member(), c.member);
      EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.detail();
      EXPECT_NE(std::string(e.what()).find(c.className), std::string::npos) << e.what();
    }
    // Most JNI functions may not be called while an exception is pending, so the bridge has to
    // clear Java's exception before it throws its own error.
    EXPECT_FALSE(jvmtest::env()->ExceptionCheck());  // nothing left pending
    EXPECT_EQ(Native::liveHandles(), before);        // temporaries went with the failure
  }
  // The VM takes calls after every failure (-Xcheck:jni would warn of a pending exception).
  EXPECT_EQ(labelOf(Native::getStatic(Native::openClass(kProbe), "shared")), "shared");
}

TEST_F(JvmTest, ErrorsNameArgumentKindsNotValues) {
  try {
    // The probe has no such method, so the lookup fails and the message has to describe the
    // arguments. Both values are unusual enough that finding them in the text could only mean they
    // were copied from here.
    Native::callStatic(Native::openClass(kProbe), "vanish", {"s3cretvalue9999", 424242});
    FAIL() << "no error";
  } catch (const eng::NativeError& e) {
    const std::string what = e.what();
    EXPECT_EQ(what.find("s3cretvalue9999"), std::string::npos);
    EXPECT_EQ(what.find("424242"), std::string::npos);
    EXPECT_NE(what.find("vanish(String, int)"), std::string::npos) << what;
  }
}

TEST_F(JvmTest, TenThousandCallsLeaveTheLocalReferenceCountWhereItStarted) {
  const long startCount = jvmtest::liveLocalRefs();
  ASSERT_GE(startCount, 0);
  const long handles = Native::liveHandles();
  // Each round makes four handles, which go at the end of the loop's body, and takes the failing
  // path once. A single reference lost per round would raise the count by 10000.
  for (int i = 0; i < 10000; ++i) {
    NativeHandle probe = Native::openClass(kProbe);
    NativeHandle made = Native::callStatic(probe, "make", {"loop", i, i % 2 == 0});
    Native::call(made, "poke", {made});
    NativeHandle shared = Native::getStatic(probe, "shared");
    NativeHandle built = Native::construct(kProbe, {"x"});
    try {
      Native::callStatic(probe, "fail");
    } catch (const eng::NativeError&) {
    }
  }
  jvmtest::takeCalls();
  EXPECT_EQ(jvmtest::liveLocalRefs(), startCount);
  EXPECT_EQ(Native::liveHandles(), handles);
}

// The probe itself: it sees a leak, so the test above can fail.
TEST_F(JvmTest, TheLocalReferenceProbeSeesALeak) {
  // These references are made by plain JNI, outside the bridge, so nothing releases them until the
  // deletes below.
  JNIEnv* e = jvmtest::env();
  const long start = jvmtest::liveLocalRefs();
  jclass c = e->FindClass("java/lang/Object");
  jclass d = e->FindClass("java/lang/String");
  EXPECT_EQ(jvmtest::liveLocalRefs(), start + 2);
  e->DeleteLocalRef(c);
  e->DeleteLocalRef(d);
  EXPECT_EQ(jvmtest::liveLocalRefs(), start);
}

// Desktop without a class path: the first call's hook ends with a line saying why, later
// ones fail the same way without one. The browser, which said at start that it has no
// plug-ins: every call fails without a line.
TEST(NoNativeRuntime, EveryCallFailsSayingSo) {
  struct Case {
    std::shared_ptr<eng::NativeRuntime> runtime;
    // What repeat() must say on the first call; from the second call on it must be true for both
    // runtimes.
    bool firstIsRepeat;
  };
  const Case cases[] = {{eng::makeNoNativeRuntime(), false}, {eng::makeNoNativeRuntime(true), true}};
  for (const Case& c : cases) {
    // The installed runtime is shared by all of Native, so each case replaces the one before it,
    // and the test takes the last one out at its end.
    Native::install(c.runtime);
    const std::function<void()> calls[] = {
        [] { Native::openClass("com.corvalin.basketball.Plugins"); },
        [] { Native::construct("com.corvalin.basketball.Plugins"); },
    };
    bool first = true;
    for (const auto& call : calls) {
      try {
        call();
        ADD_FAILURE() << "no error";
      } catch (const eng::NoNativeRuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("no native runtime: cannot "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("com.corvalin.basketball.Plugins"), std::string::npos) << e.what();
        // For the first runtime the two calls give false, then true; for the second, true both
        // times.
        EXPECT_EQ(e.repeat(), first ? c.firstIsRepeat : true) << e.what();
      }
      first = false;
    }
    // The empty handle is noticed before the runtime matters: the error is the one for a missing
    // reference, the same as on a real VM.
    EXPECT_THROW(Native::call(NativeHandle(), "ShareOnClick"), eng::MissingReferenceError);
  }
  Native::install(nullptr);
}

}  // namespace
