/*
 * Runs JniHostBridge against a real Java VM inside the test process, calling static methods of a
 * Java helper class and comparing what comes back. The fixture hands the shared VM to the bridge
 * before each test and again afterwards, because the VM pointer is static state that one test sets
 * to null. Failures show in three places: the empty or zero result, the check for a pending Java
 * exception, and the number of captured error lines. The Java class lives as long as the VM, so
 * its call counter carries over between tests and is compared with a value read earlier in the
 * same test.
 */
#include "engine/services/JniHostBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace tide {
namespace {

using ::testing::HasSubstr;

constexpr const char* kHost = "tide/test/BridgeTestHost";
constexpr const char* kString = "()Ljava/lang/String;";

// One VM per process: the invocation API cannot create a second one, so it
// lives until the process ends.
JavaVM* testVM() {
    // The lambda runs on the first call only. A failed start is remembered as null too, so later
    // tests fail their assertion without trying again.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + ZX_BRIDGE_TEST_CLASSES;
        JavaVMOption options[2] = {};
        // The option borrows the buffer of classPath, which therefore has to stay alive until
        // JNI_CreateJavaVM returns.
        options[0].optionString = const_cast<char*>(classPath.c_str());
        options[1].optionString = const_cast<char*>("-Xrs");  // leave SIGINT/SIGQUIT alone
        JavaVMInitArgs args = {};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes the start fail instead of being skipped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        void* env = nullptr;
        return JNI_CreateJavaVM(&created, &env, &args) == JNI_OK ? created : nullptr;
    }();
    return vm;
}

class JniHostBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vm_ = testVM();
        ASSERT_NE(vm_, nullptr) << "cannot start a Java VM";
        JniHostBridge::setJavaVM(vm_);
    }
    void TearDown() override {
        // Undoes a test that replaced the VM, even one that left early on a failed assertion. The
        // null check covers a SetUp that never got a VM, since TearDown runs then as well.
        if (vm_) JniHostBridge::setJavaVM(vm_);
    }

    // The test thread created the VM, so it is attached.
    bool exceptionPending() {
        void* env = nullptr;
        // A thread unknown to the VM is reported as having an exception, so the EXPECT_FALSE
        // checks fail rather than pass without having looked.
        if (vm_->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return true;
        return static_cast<JNIEnv*>(env)->ExceptionCheck() == JNI_TRUE;
    }
    // A failed call would also give 0, so a test takes this value before and after its own calls
    // and compares the two.
    int64_t voidCalls() { return bridge_.callStaticLong(kHost, "voidCalls", "()I"); }

    JavaVM* vm_ = nullptr;
    JniHostBridge bridge_;
    test::LogCapture errors_{LogLevel::Error};
};

// A Java null and an empty Java string both arrive as "", and neither is logged as an error. The
// row with "" and -7 gives "x-7": no text, the joining x, then the number.
TEST_F(JniHostBridgeTest, StringMethodsReturnTheirResults) {
    struct Case {
        const char* method;
        const char* signature;
        HostArgs args;
        const char* expected;
    };
    const Case cases[] = {
        {"getVersionName", kString, {}, "2.1.0"},
        {"describe", "(Ljava/lang/String;I)Ljava/lang/String;", {"pay", 3}, "payx3"},
        {"describe", "(Ljava/lang/String;I)Ljava/lang/String;", {"", -7}, "x-7"},
        {"echo", "(Ljava/lang/String;)Ljava/lang/String;", {""}, ""},
        {"nothing", kString, {}, ""},  // null
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge_.callStaticString(kHost, c.method, c.signature, c.args), c.expected)
            << c.method;
    }
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(exceptionPending());
}

// The length measured in Java catches an encoding mistake that would cancel itself out on the way
// back. The panda row has two units for the surrogate pair and six for " panda", which makes 8.
TEST_F(JniHostBridgeTest, TextsCrossAsUtf16Intact) {
    const std::string echo = "(Ljava/lang/String;)Ljava/lang/String;";
    const std::string length = "(Ljava/lang/String;)I";
    struct Case {
        std::string text;
        int64_t utf16Units;
    };
    const Case cases[] = {
        {"getVersion and version is 2.1", 29},
        {"\xE6\x89\xBE\xE5\x88\xB0\xE4\xBA\x86", 3},  // three CJK characters
        {"\xF0\x9F\x90\xBC panda", 8},                // U+1F43C, a surrogate pair
        {std::string("a\0b", 3), 3},                  // embedded NUL
        {"\xC3\xA9t\xC3\xA9", 3},                     // two-byte forms
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge_.callStaticString(kHost, "echo", echo, {c.text}), c.text);
        EXPECT_EQ(bridge_.callStaticLong(kHost, "utf16Length", length, {c.text}), c.utf16Units)
            << c.text;
    }
    // Malformed UTF-8 becomes U+FFFD per bad byte instead of upsetting the VM.
    EXPECT_EQ(bridge_.callStaticString(kHost, "echo", echo,
                                       {"a\xFF"
                                        "b\xC0\xAF"}),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
    // A four-byte sequence cut off after three bytes gives three replacements, not one for the
    // whole fragment.
    EXPECT_EQ(bridge_.callStaticString(kHost, "echo", echo, {"\xF0\x9F\x90"}),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JniHostBridgeTest, VoidMethodReceivesItsArguments) {
    int64_t before = voidCalls();
    bridge_.callStaticVoid(kHost, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V",
                           {"PAY01", "ORDER-7"});
    // A void call returns nothing, so its arguments are checked through a second call that reads
    // back what Java stored.
    EXPECT_EQ(bridge_.callStaticString(kHost, "lastPurchase", kString), "PAY01|ORDER-7");
    EXPECT_EQ(voidCalls(), before + 1);
}

TEST_F(JniHostBridgeTest, NumberMethodsReturnTheirResults) {
    const int64_t big = int64_t{1} << 40;
    // 1 << 40 needs more than 32 bits, so the sum is right only if J arguments and results are not
    // narrowed to int.
    EXPECT_EQ(bridge_.callStaticLong(kHost, "add", "(JI)J", {big, 2}), big + 2);
    EXPECT_EQ(bridge_.callStaticLong(kHost, "add", "(JI)J", {5, -9}), -4);
    // A Z result comes back as 1 or 0. The -1 below is an integer literal passed for a D
    // parameter.
    EXPECT_EQ(bridge_.callStaticLong(kHost, "isPositive", "(D)Z", {2.5}), 1);
    EXPECT_EQ(bridge_.callStaticLong(kHost, "isPositive", "(D)Z", {-1}), 0);
}

TEST_F(JniHostBridgeTest, MissingClassOrMethodGivesEmptyAndLeavesNoException) {
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
    };
    const Case cases[] = {
        {kHost, "noSuchMethod", kString},
        {kHost, "getVersionName", "(I)Ljava/lang/String;"},  // no such overload
        {"tide/test/NoSuchHost", "getVersionName", kString},
        {"tide.test.BridgeTestHost", "getVersionName", kString},  // dotted name refused
        {"", "getVersionName", kString},
        {kHost, "", kString},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count below covers a single call.
        errors_.clear();
        EXPECT_EQ(bridge_.callStaticString(c.cls, c.method, c.signature), "") << c.cls << c.method;
        // A failed JNI lookup leaves a Java exception pending, and most JNI functions must not be
        // called in that state, so the bridge has to clear it before returning.
        EXPECT_FALSE(exceptionPending()) << c.cls << "." << c.method;
        EXPECT_EQ(errors_.size(), 1u) << c.cls << "." << c.method;
    }
    int64_t before = voidCalls();
    bridge_.callStaticVoid("tide/test/NoSuchHost", "buyRuby",
                           "(Ljava/lang/String;Ljava/lang/String;)V", {"a", "b"});
    bridge_.callStaticVoid(kHost, "buyRubies", "(Ljava/lang/String;Ljava/lang/String;)V",
                           {"a", "b"});
    EXPECT_EQ(bridge_.callStaticLong(kHost, "noSuchCount", "()I"), 0);
    EXPECT_FALSE(exceptionPending());
    EXPECT_EQ(voidCalls(), before);
    EXPECT_FALSE(JniHostBridge::registerClass("tide/test/NoSuchHost"));
    EXPECT_FALSE(exceptionPending());
    // The bridge still works afterwards.
    EXPECT_EQ(bridge_.callStaticString(kHost, "getVersionName", kString), "2.1.0");
}

TEST_F(JniHostBridgeTest, JavaExceptionIsLoggedAndCleared) {
    EXPECT_EQ(
        bridge_.callStaticString(kHost, "fail", "(Ljava/lang/String;)Ljava/lang/String;", {"boom"}),
        "");
    EXPECT_FALSE(exceptionPending());
    // Stops the test here if nothing was captured, because the next line indexes the first entry.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_.lines()[0].text, HasSubstr("IllegalStateException: boom"));

    bridge_.callStaticVoid(kHost, "failVoid", "()V");
    EXPECT_FALSE(exceptionPending());
    // The count is cumulative: one line from fail and one from failVoid.
    EXPECT_EQ(errors_.size(), 2u);
    EXPECT_EQ(bridge_.callStaticString(kHost, "getVersionName", kString), "2.1.0");
}

TEST_F(JniHostBridgeTest, ArgumentsThatDoNotFitNeverReachJava) {
    const char* buy = "(Ljava/lang/String;Ljava/lang/String;)V";
    int64_t before = voidCalls();
    // Three misfits in turn: too few arguments, a number where a string is expected, and too many
    // arguments.
    bridge_.callStaticVoid(kHost, "buyRuby", buy, {"PAY01"});
    bridge_.callStaticVoid(kHost, "buyRuby", buy, {"PAY01", 7});
    bridge_.callStaticVoid(kHost, "buyRuby", buy, {"PAY01", "ORDER", "extra"});
    // The value is out of range for a Java int. Cutting it to 32 bits would leave 0 and give a
    // plausible "xx0", so it has to be refused instead.
    EXPECT_EQ(bridge_.callStaticString(kHost, "describe", "(Ljava/lang/String;I)Ljava/lang/String;",
                                       {"x", int64_t{1} << 40}),
              "");
    // The call's kind must match the method's result.
    EXPECT_EQ(bridge_.callStaticString(kHost, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V",
                                       {"PAY01", "ORDER"}),
              "");
    EXPECT_EQ(voidCalls(), before);
    EXPECT_EQ(errors_.size(), 5u);
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JniHostBridgeTest, NativeThreadIsAttachedForTheCallAndDetachedAfter) {
    // Done on the test thread, which is already attached. On a freshly attached native thread
    // FindClass searches the system class loader, which on Android does not see the app's own
    // classes.
    ASSERT_TRUE(JniHostBridge::registerClass(kHost));
    std::string version;
    // Starts as JNI_OK, so the check below passes only if the worker really stored JNI_EDETACHED.
    jint afterwards = JNI_OK;
    std::thread worker([&] {
        version = bridge_.callStaticString(kHost, "getVersionName", kString);
        bridge_.callStaticVoid(kHost, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V",
                               {"PAY09", "ORDER-9"});
        void* env = nullptr;
        // GetEnv reports whether the thread is attached without attaching it, so the probe does
        // not disturb what it measures.
        afterwards = vm_->GetEnv(&env, JNI_VERSION_1_6);
    });
    // The worker writes version and afterwards through references, so they may be read only after
    // the join.
    worker.join();
    EXPECT_EQ(version, "2.1.0");
    EXPECT_EQ(afterwards, JNI_EDETACHED);
    EXPECT_EQ(bridge_.callStaticString(kHost, "lastPurchase", kString), "PAY09|ORDER-9");
}

TEST_F(JniHostBridgeTest, WithoutAVirtualMachineCallsDoNothing) {
    JniHostBridge::setJavaVM(nullptr);
    EXPECT_EQ(bridge_.callStaticString(kHost, "getVersionName", kString), "");
    EXPECT_EQ(bridge_.callStaticLong(kHost, "voidCalls", "()I"), 0);
    EXPECT_FALSE(JniHostBridge::registerClass(kHost));
    // One error for each call made without a VM, registerClass included.
    EXPECT_EQ(errors_.size(), 3u);
    JniHostBridge::setJavaVM(vm_);
    EXPECT_EQ(bridge_.callStaticString(kHost, "getVersionName", kString), "2.1.0");
}

}  // namespace
}  // namespace tide
