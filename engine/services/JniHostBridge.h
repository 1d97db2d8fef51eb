#pragma once

#include <cstdint>
#include <string>

#include "engine/services/HostBridge.h"

namespace tide {

// The host bridge on Android: calls static Java methods through JNI.
//
// The Java VM is registered once, when the library is loaded (JNI_OnLoad).
// A call from a thread the VM does not know attaches that thread for the
// call and detaches it afterwards. Classes are looked up with FindClass and
// kept as global references; because FindClass on a thread created in native
// code sees only the system class loader, the host's classes should be
// registered from a thread the VM started (JNI_OnLoad, or a native method the
// host calls) before other threads use them.
//
// Texts cross as UTF-16 (NewString / GetStringRegion), not as the VM's
// modified UTF-8, so characters outside the Basic Multilingual Plane and
// embedded NULs survive, and malformed UTF-8 becomes U+FFFD instead of
// aborting the VM's checks. Class and method names must be plain JNI names
// ("com/example/App", slashes, not dots); others are refused.
//
// Every failure (no VM, class or method not found, arguments that do not fit
// the signature, a Java exception) is logged, the exception cleared, and the
// call does nothing: empty text, 0. A call is refused while the calling thread
// already has a Java exception pending, which belongs to its own caller.
// Callable from any thread.
class JniHostBridge : public HostBridge {
  public:
    // Registers the process's Java VM (a JavaVM*; void* keeps jni.h out of
    // this header). Registering a different VM forgets the classes kept for
    // the previous one; nullptr unregisters.
    static void setJavaVM(void* javaVM);
    // Looks `className` up on the calling thread and keeps it for calls from
    // every thread. False, logged, when there is no VM or no such class.
    static bool registerClass(const std::string& className);

    std::string callStaticString(const std::string& className, const std::string& method,
                                 const std::string& signature, const HostArgs& args = {}) override;
    void callStaticVoid(const std::string& className, const std::string& method,
                        const std::string& signature, const HostArgs& args = {}) override;
    int64_t callStaticLong(const std::string& className, const std::string& method,
                           const std::string& signature, const HostArgs& args = {}) override;
};

}  // namespace tide
