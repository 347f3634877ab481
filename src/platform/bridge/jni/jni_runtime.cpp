/*
 * Carries out bridge calls on a Java VM, finding methods, constructors and fields through Java
 * reflection. A call gets its thread's environment from enter(), opens a frame for local
 * references and confirms it with opened(); a method call then picks a Target, converts the
 * arguments and invokes it. Pending Java exceptions are cleared and thrown on as NativeError.
 * Results leave as global references inside handles, because locals end with the frame. The
 * loader, classes and method ids found by the constructor are shared by the calls and stay
 * unchanged after it.
 */
#include "platform/bridge/jni/jni_runtime.h"

#include <string>
#include <vector>

#include "platform/bridge/jni/jni_local.h"
#include "platform/bridge/jni/jni_text.h"

namespace eng {

namespace {

using jni::Frame;
using jni::Local;

constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC
// Room for local references that a frame asks for. The search loops drop their locals on each
// round, so a class with hundreds of methods does not pile them up.
constexpr jint kFrameCapacity = 32;

// A method or constructor that fits the arguments, and how its result comes back.
struct Target {
  jmethodID id = nullptr;
  char result = 'V';  // JNI type letter of the return type
};

// Has to be owned by a shared_ptr, because handle() passes shared_from_this() to each handle it
// makes.
class JniRuntime final : public NativeRuntime {
 public:
  JniRuntime(JavaVM* vm, jobject loader) : vm_(vm) {
    JNIEnv* e = jniEnv(vm_);
    Frame frame(e, kFrameCapacity);
    // These two are used by later calls, so they need global references. The classes below serve
    // only to look up ids and may go with the frame.
    classClass_ = static_cast<jclass>(global(e, e->FindClass("java/lang/Class")));
    stringClass_ = static_cast<jclass>(global(e, e->FindClass("java/lang/String")));
    jclass objectClass = e->FindClass("java/lang/Object");
    jclass loaderClass = e->FindClass("java/lang/ClassLoader");
    jclass methodClass = e->FindClass("java/lang/reflect/Method");
    jclass ctorClass = e->FindClass("java/lang/reflect/Constructor");
    jclass fieldClass = e->FindClass("java/lang/reflect/Field");
    toString_ = e->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    getClass_ = e->GetMethodID(objectClass, "getClass", "()Ljava/lang/Class;");
    loadClass_ = e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    className_ = e->GetMethodID(classClass_, "getName", "()Ljava/lang/String;");
    isPrimitive_ = e->GetMethodID(classClass_, "isPrimitive", "()Z");
    getMethods_ = e->GetMethodID(classClass_, "getMethods", "()[Ljava/lang/reflect/Method;");
    getConstructors_ = e->GetMethodID(classClass_, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
    getField_ = e->GetMethodID(classClass_, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    getDeclaredField_ = e->GetMethodID(classClass_, "getDeclaredField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    methodName_ = e->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    methodModifiers_ = e->GetMethodID(methodClass, "getModifiers", "()I");
    methodParams_ = e->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
    methodResult_ = e->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
    ctorParams_ = e->GetMethodID(ctorClass, "getParameterTypes", "()[Ljava/lang/Class;");
    fieldModifiers_ = e->GetMethodID(fieldClass, "getModifiers", "()I");
    fieldType_ = e->GetMethodID(fieldClass, "getType", "()Ljava/lang/Class;");
    // These are the types int, boolean and void themselves, not their box classes: reflection
    // reports an int parameter as Integer.TYPE, never as Integer.
    intType_ = global(e, primitive(e, "java/lang/Integer"));
    boolType_ = global(e, primitive(e, "java/lang/Boolean"));
    voidType_ = global(e, primitive(e, "java/lang/Void"));
    // Without a loader from the caller, the system class loader is used, which searches the VM's
    // class path.
    if (!loader) {
      jmethodID system = e->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
      loader = e->CallStaticObjectMethod(loaderClass, system);
      if (e->ExceptionCheck()) throw NativeError("java.lang.ClassLoader", "getSystemClassLoader", takeException(e));
    }
    loader_ = e->NewGlobalRef(loader);
    if (e->ExceptionCheck() || !loader_ || !toString_ || !getMethods_ || !fieldType_ || !voidType_)
      throw NativeError("java.lang.ClassLoader", "", "the VM lacks the reflection the bridge needs: " + takeException(e));
  }

  NativeHandle openClass(std::string_view className) override {
    // The order matters: the frame needs a working environment, and opened() must confirm the
    // frame before local references are made in it.
    JNIEnv* e = enter(className, "");
    Frame frame(e, kFrameCapacity);
    opened(e, frame, className, "");
    return handle(e, loadClass(e, className));
  }

  NativeHandle callStatic(const NativeHandle& cls, std::string_view method, const NativeArgs& args) override {
    // The class name is left empty in these early errors, because asking Java for it takes the
    // environment and the frame first.
    JNIEnv* e = enter("", method);
    Frame frame(e, kFrameCapacity);
    opened(e, frame, "", method);
    auto c = static_cast<jclass>(ref(cls));
    const std::string name = nameOfClass(e, c);
    const Target t = findMethod(e, c, name, method, args, true);
    std::vector<jvalue> v = values(e, args);
    jobject r = invoke<true>(e, c, t, v.data());
    // Looks for an exception before r is used: after a throw the result means nothing, and JNI
    // forbids most calls while an exception is pending.
    check(e, name, method);
    return handle(e, r);
  }

  NativeHandle getStatic(const NativeHandle& cls, std::string_view field) override {
    JNIEnv* e = enter("", field);
    Frame frame(e, kFrameCapacity);
    opened(e, frame, "", field);
    auto c = static_cast<jclass>(ref(cls));
    const std::string name = nameOfClass(e, c);
    Local<jstring> jname(e, toJava(e, field));
    // getField sees public fields, inherited ones included. getDeclaredField below sees a field of
    // any visibility, but only if this very class declares it.
    jobject f = e->CallObjectMethod(c, getField_, jname.get());
    if (e->ExceptionCheck()) {  // not public: the player class keeps its activity to itself
      e->ExceptionClear();
      f = e->CallObjectMethod(c, getDeclaredField_, jname.get());
    }
    check(e, name, field);
    // Both facts are settled before the field is read, since GetStaticObjectField on an instance
    // field or an int field is undefined.
    const bool isStatic = (integer(e, name, field, f, fieldModifiers_) & kStatic) != 0;
    const bool primitive = boolean(e, name, field, Local<jobject>(e, object(e, name, field, f, fieldType_)), isPrimitive_);
    if (!isStatic || primitive) throw NativeError(name, std::string(field), "not a static field that holds an object");
    // JNI does not apply Java's access rules here, so a private field can be read without making
    // it accessible first.
    jobject value = e->GetStaticObjectField(c, e->FromReflectedField(f));
    check(e, name, field);
    return handle(e, value);
  }

  NativeHandle construct(std::string_view className, const NativeArgs& args) override {
    // "<init>" is the VM's own name for a constructor; here it fills the member's place in errors.
    JNIEnv* e = enter(className, "<init>");
    Frame frame(e, kFrameCapacity);
    opened(e, frame, className, "<init>");
    auto c = static_cast<jclass>(loadClass(e, className));
    const std::string name(className);
    const Target t = findConstructor(e, c, name, args);
    std::vector<jvalue> v = values(e, args);
    jobject made = e->NewObjectA(c, t.id, v.data());
    check(e, name, "<init>");
    return handle(e, made);
  }

  void call(const NativeHandle& object, std::string_view method, const NativeArgs& args) override {
    JNIEnv* e = enter("", method);
    Frame frame(e, kFrameCapacity);
    opened(e, frame, "", method);
    jobject o = ref(object);
    // Asks the object for its actual class, so the search also covers public methods that a
    // subclass adds to the type the caller has in mind.
    auto c = static_cast<jclass>(e->CallObjectMethod(o, getClass_));
    // The class name is not known yet, so an error at this step shows "?".
    check(e, "?", method);
    const std::string name = nameOfClass(e, c);
    const Target t = findMethod(e, c, name, method, args, false);
    std::vector<jvalue> v = values(e, args);
    jobject r = invoke<false>(e, o, t, v.data());
    check(e, name, method);
    if (r) e->DeleteLocalRef(r);
  }

  void release(void* ref) noexcept override {
    JNIEnv* e = nullptr;
    // A handle kept past the VM's end (at process exit) has nothing left to give back.
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK && e)
      e->DeleteGlobalRef(static_cast<jobject>(ref));
  }

 private:
  static jobject ref(const NativeHandle& h) { return static_cast<jobject>(h.ref()); }
  static jobject global(JNIEnv* e, jobject local) { return local ? e->NewGlobalRef(local) : nullptr; }

  // Reads the static TYPE field of a box class: "java/lang/Integer" gives the Class object for
  // int. The result is a local reference, or null if the box class is not found.
  static jobject primitive(JNIEnv* e, const char* boxClass) {
    jclass box = e->FindClass(boxClass);
    if (!box) return nullptr;
    jobject type = e->GetStaticObjectField(box, e->GetStaticFieldID(box, "TYPE", "Ljava/lang/Class;"));
    e->DeleteLocalRef(box);
    return type;
  }

  // The environment of this thread, in a state to make calls.
  JNIEnv* enter(std::string_view className, std::string_view member) {
    JNIEnv* e = jniEnv(vm_);
    if (!e) throw NativeError(std::string(className), std::string(member), "this thread cannot reach the Java VM");
    return e;
  }

  void opened(JNIEnv* e, const Frame& frame, std::string_view className, std::string_view member) {
    if (!frame.pushed())
      throw NativeError(std::string(className), std::string(member), "no room for local references: " + takeException(e));
  }

  // Takes over the local reference: it is swapped for a global one that outlives the frame and can
  // be used on other threads. Null becomes an empty handle. The handle also shares ownership of
  // this runtime, so the runtime is there when the reference is released.
  NativeHandle handle(JNIEnv* e, jobject local) {
    if (!local) return {};
    jobject g = e->NewGlobalRef(local);
    e->DeleteLocalRef(local);
    return NativeHandle::adopt(shared_from_this(), g);
  }

  // Clears a pending exception and says what it was.
  std::string takeException(JNIEnv* e) {
    if (!e->ExceptionCheck()) return "no exception";
    // The exception is fetched before it is cleared, and cleared before toString is called,
    // because that call is not allowed while one is pending.
    Local<jthrowable> t(e, e->ExceptionOccurred());
    e->ExceptionClear();
    Local<jstring> text(e, static_cast<jstring>(e->CallObjectMethod(t, toString_)));
    // toString is Java code and may itself throw or return null; the second clear keeps that new
    // exception from staying behind.
    if (e->ExceptionCheck() || !text.get()) {
      e->ExceptionClear();
      return "an exception that cannot describe itself";
    }
    return jni::toUtf8(e, text);
  }

  void check(JNIEnv* e, const std::string& className, std::string_view member) {
    // takeException runs while the error is being built, so the thread has no Java exception
    // pending when NativeError leaves.
    if (e->ExceptionCheck()) throw NativeError(className, std::string(member), takeException(e));
  }

  // Reflection calls: -Xcheck:jni rightly insists on a look for an exception after each.
  template <class T = jobject, class... A>
  T object(JNIEnv* e, const std::string& className, std::string_view member, jobject target, jmethodID m, A... a) {
    jobject r = e->CallObjectMethod(target, m, a...);
    check(e, className, member);
    return static_cast<T>(r);
  }
  jint integer(JNIEnv* e, const std::string& className, std::string_view member, jobject target, jmethodID m) {
    const jint r = e->CallIntMethod(target, m);
    check(e, className, member);
    return r;
  }
  bool boolean(JNIEnv* e, const std::string& className, std::string_view member, jobject target, jmethodID m) {
    const jboolean r = e->CallBooleanMethod(target, m);
    check(e, className, member);
    return r == JNI_TRUE;
  }

  // Gives "?" when the name cannot be had, instead of throwing, so a call is not ended for want of
  // a name.
  std::string nameOfClass(JNIEnv* e, jclass c) {
    Local<jstring> n(e, static_cast<jstring>(e->CallObjectMethod(c, className_)));
    if (e->ExceptionCheck() || !n.get()) {
      e->ExceptionClear();
      return "?";
    }
    return jni::toUtf8(e, n);
  }

  jobject loadClass(JNIEnv* e, std::string_view className) {
    const std::string name(className);
    Local<jstring> jname(e, toJava(e, className));
    // Goes through the stored loader and not FindClass, which on a thread attached from native
    // code sees only the system loader's classes. loadClass takes the name with dots, as in
    // "java.lang.String", where FindClass takes slashes.
    jobject c = e->CallObjectMethod(loader_, loadClass_, jname.get());
    if (e->ExceptionCheck()) throw NativeError(name, "", "not found: " + takeException(e));
    return c;
  }

  jstring toJava(JNIEnv* e, std::string_view s) {
    jstring j = jni::toJava(e, s);
    if (!j) throw NativeError("java.lang.String", "", "cannot make a string: " + takeException(e));
    return j;
  }

  // Whether a parameter list (a Class[] local) takes these arguments, in order.
  bool fits(JNIEnv* e, jobjectArray params, const NativeArgs& args) {
    // The counts must be equal. A variable-length Java parameter counts as one array, so loose
    // arguments are not gathered into it.
    if (e->GetArrayLength(params) != jsize(args.size())) return false;
    for (jsize i = 0; i < jsize(args.size()); ++i) {
      Local<jclass> p(e, static_cast<jclass>(e->GetObjectArrayElement(params, i)));
      const NativeArg::Value& a = args[size_t(i)].value();
      bool ok = false;
      // A string fits a parameter of type String or of a type String extends or implements, such
      // as CharSequence or Object.
      if (std::holds_alternative<std::string>(a)) ok = e->IsAssignableFrom(stringClass_, p);
      else if (std::holds_alternative<int>(a)) ok = e->IsSameObject(p, intType_);
      else if (std::holds_alternative<bool>(a)) ok = e->IsSameObject(p, boolType_);
      else ok = e->IsInstanceOf(ref(*std::get<const NativeHandle*>(a)), p);
      if (!ok) return false;
    }
    return true;
  }

  // Describes a call by the kinds of its arguments and leaves their values out: a string and an
  // int passed to "put" give "put(String, int)".
  static std::string signature(std::string_view member, const NativeArgs& args) {
    std::string s(member);
    s += '(';
    for (size_t i = 0; i < args.size(); ++i) {
      // Indexed by the variant's index(), so the order must match the alternatives of
      // NativeArg::Value.
      static const char* const kinds[] = {"String", "int", "boolean", "Object"};
      s.append(i ? ", " : "").append(kinds[args[i].value().index()]);
    }
    return s + ')';
  }

  // Stops a call with an empty handle among its arguments before any search for the member starts.
  static void requirePresent(const std::string& className, std::string_view member, const NativeArgs& args) {
    for (const NativeArg& a : args)
      if (auto* h = std::get_if<const NativeHandle*>(&a.value()); h && (*h)->empty())
        throw MissingReferenceError("An argument of Java " + className + "." + std::string(member) +
                                    " is an empty native handle: the Java side gave null, or it was released");
  }

  char resultLetter(JNIEnv* e, const std::string& className, std::string_view member, jclass type) {
    // Tested first because Java counts void as a primitive type too.
    if (e->IsSameObject(type, voidType_)) return 'V';
    if (!boolean(e, className, member, type, isPrimitive_)) return 'L';
    const std::string n = nameOfClass(e, type);
    static const struct { const char* name; char letter; } kLetters[] = {
        {"boolean", 'Z'}, {"byte", 'B'}, {"char", 'C'}, {"short", 'S'},
        {"int", 'I'},     {"long", 'J'}, {"float", 'F'}, {"double", 'D'}};
    for (const auto& k : kLetters)
      if (n == k.name) return k.letter;
    return 'V';
  }

  // Reflection finds the member by name and argument kinds, so callers need no JNI type
  // signatures, and a parameter typed by a base class (an Activity) takes a subclass.
  Target findMethod(JNIEnv* e, jclass c, const std::string& className, std::string_view method,
                    const NativeArgs& args, bool wantStatic) {
    requirePresent(className, method, args);
    // getMethods lists public methods only, with those inherited from base classes and interfaces.
    Local<jobjectArray> all(e, object<jobjectArray>(e, className, method, c, getMethods_));
    Target found;
    int matches = 0;
    const jsize n = e->GetArrayLength(all);
    for (jsize i = 0; i < n; ++i) {
      Local<jobject> m(e, e->GetObjectArrayElement(all, i));
      Local<jstring> name(e, object<jstring>(e, className, method, m, methodName_));
      if (jni::toUtf8(e, name) != method) continue;
      // A static and an instance method can share a name, so the ones of the wrong sort are passed
      // over and do not count as matches.
      if (((integer(e, className, method, m, methodModifiers_) & kStatic) != 0) != wantStatic) continue;
      Local<jobjectArray> params(e, object<jobjectArray>(e, className, method, m, methodParams_));
      if (!fits(e, params, args)) continue;
      Local<jclass> result(e, object<jclass>(e, className, method, m, methodResult_));
      // A method id is not a reference, so it stays usable after m is dropped at the end of this
      // round.
      found = Target{e->FromReflectedMethod(m), resultLetter(e, className, method, result)};
      ++matches;
    }
    check(e, className, method);
    // Overloads are not ranked as Java would rank them: with f(String) and f(Object), a string
    // argument fits both, matches is 2 and the call is refused. With no match, the error says
    // whether a static or an instance method was wanted.
    if (matches == 1) return found;
    throw NativeError(className, signature(method, args),
                      matches ? "more than one public method fits these arguments"
                              : std::string("no public ") + (wantStatic ? "static" : "instance") +
                                    " method of that name takes these arguments");
  }

  Target findConstructor(JNIEnv* e, jclass c, const std::string& className, const NativeArgs& args) {
    requirePresent(className, "<init>", args);
    // getConstructors lists the public constructors of this class alone, so neither a name nor a
    // static test is needed.
    Local<jobjectArray> all(e, object<jobjectArray>(e, className, "<init>", c, getConstructors_));
    Target found;
    int matches = 0;
    const jsize n = e->GetArrayLength(all);
    for (jsize i = 0; i < n; ++i) {
      Local<jobject> k(e, e->GetObjectArrayElement(all, i));
      Local<jobjectArray> params(e, object<jobjectArray>(e, className, "<init>", k, ctorParams_));
      if (!fits(e, params, args)) continue;
      // The letter is not read for constructors: construct() takes only the id and always gets an
      // object.
      found = Target{e->FromReflectedMethod(k), 'V'};
      ++matches;
    }
    check(e, className, "<init>");
    if (matches == 1) return found;
    throw NativeError(className, signature("<init>", args),
                      matches ? "more than one public constructor fits these arguments"
                              : "no public constructor takes these arguments");
  }

  // The arguments as JNI values; strings are locals of the call's frame.
  std::vector<jvalue> values(JNIEnv* e, const NativeArgs& args) {
    // A jvalue is a union that JNI reads by the parameter's type. Filling in the member for the
    // argument's kind is right only because fits() has already matched the two, so this must
    // follow the search.
    std::vector<jvalue> v(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
      const NativeArg::Value& a = args[i].value();
      if (auto* s = std::get_if<std::string>(&a)) v[i].l = toJava(e, *s);
      else if (auto* n = std::get_if<int>(&a)) v[i].i = *n;
      else if (auto* b = std::get_if<bool>(&a)) v[i].z = *b ? JNI_TRUE : JNI_FALSE;
      else v[i].l = ref(*std::get<const NativeHandle*>(a));
    }
    return v;
  }

  // Calls the method by its result type; an object result comes back as a local.
  template <bool Static>
  jobject invoke(JNIEnv* e, jobject target, const Target& t, const jvalue* v) {
// Runs the call, drops its primitive or void result and returns null, which handle() turns into an
// empty handle. Static decides whether target is the class or the object.
#define BB_JNI_CALL(Type)                                                          \
  if constexpr (Static) e->CallStatic##Type##MethodA(static_cast<jclass>(target), t.id, v); \
  else e->Call##Type##MethodA(target, t.id, v);                                      \
  return nullptr
    // JNI needs the call function that matches the declared return type, which is why
    // resultLetter() looked it up. Only 'L' brings a value back.
    switch (t.result) {
      case 'L':
        if constexpr (Static) return e->CallStaticObjectMethodA(static_cast<jclass>(target), t.id, v);
        else return e->CallObjectMethodA(target, t.id, v);
      case 'Z': BB_JNI_CALL(Boolean);
      case 'B': BB_JNI_CALL(Byte);
      case 'C': BB_JNI_CALL(Char);
      case 'S': BB_JNI_CALL(Short);
      case 'I': BB_JNI_CALL(Int);
      case 'J': BB_JNI_CALL(Long);
      case 'F': BB_JNI_CALL(Float);
      case 'D': BB_JNI_CALL(Double);
      default: BB_JNI_CALL(Void);
    }
#undef BB_JNI_CALL
  }

  JavaVM* vm_;
  // This and the class references below are global, so they hold across frames and threads.
  jobject loader_ = nullptr;
  jclass classClass_ = nullptr, stringClass_ = nullptr;
  jobject intType_ = nullptr, boolType_ = nullptr, voidType_ = nullptr;
  // Ids, not references: they need no global reference and stay valid while their class is loaded.
  jmethodID toString_ = nullptr, getClass_ = nullptr, loadClass_ = nullptr, className_ = nullptr,
            isPrimitive_ = nullptr, getMethods_ = nullptr, getConstructors_ = nullptr, getField_ = nullptr,
            getDeclaredField_ = nullptr, methodName_ = nullptr, methodModifiers_ = nullptr,
            methodParams_ = nullptr, methodResult_ = nullptr, ctorParams_ = nullptr, fieldModifiers_ = nullptr,
            fieldType_ = nullptr;
};

}  // namespace

// An environment belongs to one thread, so it is asked for on each call and must not be stored. A
// thread the VM does not know is attached as a daemon, so the VM's shutdown does not wait for it;
// it is not detached here, and later calls find it attached. Null means the thread could not be
// attached.
JNIEnv* jniEnv(JavaVM* vm) {
  JNIEnv* e = nullptr;
  const jint r = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
  if (r == JNI_OK) return e;
  if (r == JNI_EDETACHED && vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), nullptr) == JNI_OK)
    return e;
  return nullptr;
}

// The loader may be a local reference or null; the runtime makes a global one of its own, so the
// caller may drop theirs afterwards.
std::shared_ptr<NativeRuntime> makeJniRuntime(JavaVM* vm, jobject loader) {
  return std::make_shared<JniRuntime>(vm, loader);
}

}  // namespace eng
