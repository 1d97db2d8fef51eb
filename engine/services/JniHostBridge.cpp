/*
 * Calls static Java methods through JNI on behalf of the host bridge. The three public call
 * methods funnel into one function, which checks the signature and names, gets a JNIEnv for the
 * current thread, opens a local reference frame, resolves class and method, converts the
 * arguments, calls, and turns a Java exception into a logged empty result. The VM pointer and the
 * class cache are shared by all threads behind one mutex, while JNIEnv pointers and local
 * references stay within a single call. A VM has to be registered with setJavaVM before calls or
 * class registration can succeed.
 */
#include "engine/services/JniHostBridge.h"

#include <jni.h>

#include <map>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/services/HostSignature.h"

namespace tide {
namespace {

constexpr const char* kTag = "JNI";

// The process's Java VM and the classes kept for it. JNI_OnLoad and the
// game's thread may both reach it, hence the mutex.
struct JavaContext {
    // Guards both fields below. It is not held while a class loads or a Java method runs, because
    // either may re-enter this bridge and would deadlock on it.
    std::mutex mutex;
    JavaVM* vm = nullptr;
    // Keyed by the slash-separated name. Entries are not released one by one, so a jclass taken
    // from the map stays usable after the lock is dropped.
    std::map<std::string, jclass> classes;  // global references
};

JavaContext& javaContext() {
    // Built on first use, so it is ready even if JNI_OnLoad runs before other static objects are
    // set up. The language makes this initialisation thread-safe.
    static JavaContext context;
    return context;
}

JavaVM* registeredVM() {
    JavaContext& context = javaContext();
    std::lock_guard<std::mutex> lock(context.mutex);
    return context.vm;
}

static_assert(sizeof(char16_t) == sizeof(jchar), "a Java char is one UTF-16 unit");

// Class and method names go to the VM as modified UTF-8, whose malformed
// forms abort its checks: accept only well-formed text without NUL and
// without characters beyond the BMP (the range where both encodings agree).
bool plainName(const std::string& name) {
    if (name.empty()) return false;
    bool clean = true;
    const std::u16string units = utf8ToUtf16(name, &clean);
    if (!clean) return false;
    for (char16_t unit : units) {
        // Characters beyond the BMP show up here as surrogate pairs: U+1F600 becomes D83D DE00,
        // and the first unit already refuses the name.
        if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) return false;
    }
    return true;
}

bool plainClassName(const std::string& name) {
    if (!plainName(name)) return false;
    // Refuses dotted names such as "com.example.App", descriptors such as "Lcom/example/App;" and
    // array classes such as "[I".
    if (name.find_first_of(".;[") != std::string::npos) return false;
    // front() and back() need a non-empty name, which plainName has already ensured.
    return name.front() != '/' && name.back() != '/' && name.find("//") == std::string::npos;
}

// Returns a local reference, or null, possibly with an exception pending that the caller has to
// clear.
jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::u16string text16 = utf8ToUtf16(text);
    // char16_t and jchar are distinct types, so the units are copied instead of casting the
    // pointer. The size check above keeps the copy lossless.
    const std::vector<jchar> units(text16.begin(), text16.end());
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::string fromJavaString(JNIEnv* env, jstring text) {
    // A Java null becomes an empty text, so callers cannot tell it from "".
    if (!text) return {};
    // The length counts UTF-16 units, not characters. GetStringRegion copies them out, so there is
    // no pinned buffer to release.
    jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    return utf16ToUtf8(std::u16string(units.begin(), units.end()));
}

// Clears a pending exception; true when there was one. The exception's text
// is logged with `what`.
bool clearException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before the lookups below: most JNI functions may not be called while an exception
    // is pending.
    env->ExceptionClear();
    std::string description = "(no description)";
    jclass thrownClass = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(thrownClass, "toString", "()Ljava/lang/String;");
    if (toString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString is itself Java code and may throw; the placeholder description is then kept.
        if (!env->ExceptionCheck()) description = fromJavaString(env, text);
        if (text) env->DeleteLocalRef(text);
    }
    // Drops whatever the failed lookup or toString left behind, so the caller continues with no
    // exception pending.
    env->ExceptionClear();
    env->DeleteLocalRef(thrownClass);
    env->DeleteLocalRef(thrown);
    TIDE_LOGE(kTag, "%s: %s", what.c_str(), description.c_str());
    return true;
}

// The JNIEnv of the calling thread, attaching the thread for the lifetime of
// this object when the VM does not know it yet.
class AttachedEnv {
  public:
    explicit AttachedEnv(JavaVM* vm) {
        if (!vm) return;
        void* env = nullptr;
        jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
        // The thread already belongs to the VM. attachedBy_ stays null, so the destructor will not
        // detach a thread this object did not attach.
        if (status == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
            return;
        }
        if (status != JNI_EDETACHED) {
            TIDE_LOGE(kTag, "GetEnv failed (%d)", static_cast<int>(status));
            return;
        }
#ifdef __ANDROID__
        // Android's jni.h declares this parameter as JNIEnv**, the desktop one as void**, hence
        // the two branches.
        status = vm->AttachCurrentThread(&env_, nullptr);
#else
        status = vm->AttachCurrentThread(&env, nullptr);
        env_ = static_cast<JNIEnv*>(env);
#endif
        if (status != JNI_OK) {
            TIDE_LOGE(kTag, "cannot attach this thread to the Java VM (%d)",
                      static_cast<int>(status));
            env_ = nullptr;
            return;
        }
        attachedBy_ = vm;
    }
    ~AttachedEnv() {
        // Detaching ends the validity of env_ and of the thread's local references, so anything
        // using them must be destroyed first.
        if (attachedBy_) attachedBy_->DetachCurrentThread();
    }
    AttachedEnv(const AttachedEnv&) = delete;
    AttachedEnv& operator=(const AttachedEnv&) = delete;

    JNIEnv* get() const {
        return env_;
    }

  private:
    JNIEnv* env_ = nullptr;
    JavaVM* attachedBy_ = nullptr;
};

// Pops the local frame however the call ends.
class LocalFrame {
  public:
    explicit LocalFrame(JNIEnv* env, int capacity) : env_(env) {
        pushed_ = env_->PushLocalFrame(capacity) == 0;
        // A failed push leaves an OutOfMemoryError pending. It is cleared here, and callers learn
        // of the failure from pushed().
        if (!pushed_) env_->ExceptionClear();
    }
    ~LocalFrame() {
        // Frees every local reference made since the push; nullptr means none is carried to the
        // outer frame.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

    bool pushed() const { return pushed_; }

  private:
    JNIEnv* env_;
    bool pushed_ = false;
};

// The kept global reference for `className`, looking it up and keeping it on
// first use; nullptr (logged) when the class does not exist.
jclass classFor(JNIEnv* env, const std::string& className) {
    JavaContext& context = javaContext();
    {
        std::lock_guard<std::mutex> lock(context.mutex);
        auto it = context.classes.find(className);
        if (it != context.classes.end()) return it->second;
    }
    // Outside the lock: loading a class runs its static initialiser, which
    // may call back into native code and so into this bridge.
    jclass local = env->FindClass(className.c_str());
    if (!local) {
        if (!clearException(env, "class " + className + " not found")) {
            TIDE_LOGE(kTag, "class %s not found", className.c_str());
        }
        return nullptr;
    }
    // A local reference is valid only on this thread and until its frame ends; the global one can
    // be cached and used from other threads.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        clearException(env, "cannot keep class " + className);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(context.mutex);
    // The lock was released during the lookup, so the name may have been added meanwhile. emplace
    // then keeps the existing entry, and that one is returned.
    auto inserted = context.classes.emplace(className, global);
    if (!inserted.second) env->DeleteGlobalRef(global);  // another thread was first
    return inserted.first->second;
}

// invoke fills at most one field, depending on the call kind. The defaults also stand for failure,
// so a returned 0 or "" does not prove that the call ran.
struct CallResult {
    std::string text;
    int64_t number = 0;
};

CallResult invoke(HostCallKind kind, const std::string& className, const std::string& method,
                  const std::string& signatureText, const HostArgs& args) {
    CallResult result;
    std::string what = className + "." + method + signatureText;
    HostSignature signature;
    // Runs before the VM is touched. An empty problem means accepted, and the parsed signature
    // then drives the argument and result switches below.
    std::string problem = checkHostCall(kind, signatureText, args, &signature);
    if (!problem.empty()) {
        TIDE_LOGE(kTag, "refused %s: %s", what.c_str(), problem.c_str());
        return result;
    }
    if (!plainClassName(className) || !plainName(method)) {
        TIDE_LOGE(kTag, "refused %s: not a plain class and method name", what.c_str());
        return result;
    }
    // Declared before the frame so that it is destroyed after it: the frame must be popped while
    // the thread is still attached.
    AttachedEnv attached(registeredVM());
    JNIEnv* env = attached.get();
    if (!env) {
        TIDE_LOGE(kTag, "no Java VM for %s", what.c_str());
        return result;
    }
    // Going on would break JNI's rules, and clearException would later swallow an exception that
    // is not ours.
    if (env->ExceptionCheck()) {
        TIDE_LOGE(kTag, "refused %s: this thread has a Java exception pending", what.c_str());
        return result;
    }
    // Each text argument needs one local reference, and the extra room serves the class, the
    // result and any exception. Three arguments ask for 11.
    LocalFrame frame(env, static_cast<int>(args.size()) + 8);
    if (!frame.pushed()) {
        TIDE_LOGE(kTag, "out of Java local references for %s", what.c_str());
        return result;
    }

    jclass cls = classFor(env, className);
    if (!cls) return result;
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signatureText.c_str());
    if (!id) {
        if (!clearException(env, "method " + what + " not found")) {
            TIDE_LOGE(kTag, "method %s not found", what.c_str());
        }
        return result;
    }

    // checkHostCall has matched every argument to its parameter type.
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const HostArg::Value& v = args[i].value;
        int64_t integer = 0;
        double real = 0;
        // Integers fill both variables, so the int 5 can feed a long as 5 or a double as 5.0. A
        // double fills only `real`; booleans and texts are read from `v` directly.
        if (auto* n = std::get_if<int32_t>(&v)) {
            integer = *n;
            real = *n;
        } else if (auto* l = std::get_if<int64_t>(&v)) {
            integer = *l;
            real = static_cast<double>(*l);
        } else if (auto* d = std::get_if<double>(&v)) {
            real = *d;
        }
        jvalue& out = values[i];
        switch (signature.params[i]) {
            case JavaType::Boolean:
                out.z = std::get<bool>(v) ? JNI_TRUE : JNI_FALSE;
                break;
            case JavaType::Byte:
                out.b = static_cast<jbyte>(integer);
                break;
            case JavaType::Char:
                out.c = static_cast<jchar>(integer);
                break;
            case JavaType::Short:
                out.s = static_cast<jshort>(integer);
                break;
            case JavaType::Int:
                out.i = static_cast<jint>(integer);
                break;
            case JavaType::Long:
                out.j = static_cast<jlong>(integer);
                break;
            case JavaType::Float:
                out.f = static_cast<jfloat>(real);
                break;
            case JavaType::Double:
                out.d = static_cast<jdouble>(real);
                break;
            case JavaType::String:
                // The string is a local reference that lives until the frame is popped, which is
                // after the call.
                out.l = newJavaString(env, std::get<std::string>(v));
                if (!out.l) {
                    clearException(env, "cannot pass a text to " + what);
                    return result;
                }
                break;
            case JavaType::Void:
            case JavaType::Other:
                return result;  // refused by checkHostCall
        }
    }

    const jvalue* argv = values.data();
    // Kept apart from `result` because a call that throws returns no meaningful value; the
    // untouched `result` is returned in that case.
    CallResult called;
    switch (kind) {
        case HostCallKind::Void:
            env->CallStaticVoidMethodA(cls, id, argv);
            break;
        case HostCallKind::String: {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, argv));
            // The text may be read only when the method did not throw, since string functions are
            // not allowed with an exception pending.
            if (!env->ExceptionCheck()) called.text = fromJavaString(env, text);
            break;
        }
        case HostCallKind::Long:
            // JNI needs the call function that matches the declared return type; the value is then
            // widened. A Java char is unsigned, so 0xFFFF gives 65535, while a byte of 0xFF gives
            // -1.
            switch (signature.result) {
                case JavaType::Boolean:
                    called.number = env->CallStaticBooleanMethodA(cls, id, argv) ? 1 : 0;
                    break;
                case JavaType::Byte:
                    called.number = env->CallStaticByteMethodA(cls, id, argv);
                    break;
                case JavaType::Char:
                    called.number = env->CallStaticCharMethodA(cls, id, argv);
                    break;
                case JavaType::Short:
                    called.number = env->CallStaticShortMethodA(cls, id, argv);
                    break;
                case JavaType::Int:
                    called.number = env->CallStaticIntMethodA(cls, id, argv);
                    break;
                // Long is handled here, along with any type not listed above, so a newly accepted
                // result type needs its own case.
                default:
                    called.number = env->CallStaticLongMethodA(cls, id, argv);
                    break;
            }
            break;
    }
    if (clearException(env, what + " threw")) return result;
    return called;
}

}  // namespace

void JniHostBridge::setJavaVM(void* javaVM) {
    JavaContext& context = javaContext();
    std::lock_guard<std::mutex> lock(context.mutex);
    // Registering the same VM again keeps the cached classes.
    if (context.vm == javaVM) return;
    // The old VM's global references cannot be released once it is gone, and
    // a process has one VM in practice, so they are dropped, not deleted.
    context.classes.clear();
    context.vm = static_cast<JavaVM*>(javaVM);
}

bool JniHostBridge::registerClass(const std::string& className) {
    if (!plainClassName(className)) {
        TIDE_LOGE(kTag, "refused class %s: not a plain class name", className.c_str());
        return false;
    }
    // There is no local frame here: classFor and clearException delete their own local references.
    AttachedEnv attached(registeredVM());
    JNIEnv* env = attached.get();
    if (!env) {
        TIDE_LOGE(kTag, "no Java VM to register %s", className.c_str());
        return false;
    }
    if (env->ExceptionCheck()) {
        TIDE_LOGE(kTag, "cannot register %s: a Java exception is pending", className.c_str());
        return false;
    }
    return classFor(env, className) != nullptr;
}

std::string JniHostBridge::callStaticString(const std::string& className, const std::string& method,
                                            const std::string& signature, const HostArgs& args) {
    return invoke(HostCallKind::String, className, method, signature, args).text;
}

void JniHostBridge::callStaticVoid(const std::string& className, const std::string& method,
                                   const std::string& signature, const HostArgs& args) {
    invoke(HostCallKind::Void, className, method, signature, args);
}

int64_t JniHostBridge::callStaticLong(const std::string& className, const std::string& method,
                                      const std::string& signature, const HostArgs& args) {
    return invoke(HostCallKind::Long, className, method, signature, args).number;
}

}  // namespace tide
