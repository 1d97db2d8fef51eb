// The native methods of the host activity (com.quenlade.zorpix.ZorpixActivity)
// and the library's load hook. Each entry only converts its arguments and
// hands over: the host's calls to HostEntryPoints, which decides on which
// thread the work runs; the renderer's to NativeGame, on the renderer's thread.
#include <jni.h>

#include "engine/base/Log.h"
#include "engine/services/JniHostBridge.h"
#include "platform/AndroidHelper.h"
#include "platform/HostEntryPoints.h"
#include "platform/TalkingGameManager.h"
#include "platform/UmengAnalytics.h"
#include "platform/jni/JavaText.h"
#include "platform/jni/NativeGame.h"

namespace {
constexpr const char* kTag = "ZorpixNative";
}

// Load: register the VM with the engine's Java bridge (and the host class,
// while the host's class loader is the one in use) and with the two analytics
// services. Nothing else: the engine starts later, with the drawing surface.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    tide::JniHostBridge::setJavaVM(vm);
    if (!tide::JniHostBridge::registerClass(AndroidHelper::kActivityClass))
        TIDE_LOGE(kTag, "host class %s not found; host calls will do nothing",
                  AndroidHelper::kActivityClass);
    UmengAnalytics::registerHost(AndroidHelper::kActivityClass);
    TalkingGameManager::registerHost();
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_ZorpixActivity_exitGame(JNIEnv*,
                                                                                   jclass) {
    HostEntryPoints::exitGame();
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_quenlade_zorpix_ZorpixActivity_getTalkingGameAppId(JNIEnv* env, jclass) {
    return newJavaString(env, HostEntryPoints::getTalkingGameAppId());
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_quenlade_zorpix_ZorpixActivity_getTalkingGameChannelId(JNIEnv* env, jclass) {
    return newJavaString(env, HostEntryPoints::getTalkingGameChannelId());
}

extern "C" JNIEXPORT jstring JNICALL Java_com_quenlade_zorpix_ZorpixActivity_getMMAppId(JNIEnv* env,
                                                                                        jclass) {
    return newJavaString(env, HostEntryPoints::getMMAppId());
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_quenlade_zorpix_ZorpixActivity_getMMAppKey(JNIEnv* env, jclass) {
    return newJavaString(env, HostEntryPoints::getMMAppKey());
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_quenlade_zorpix_ZorpixActivity_getMMMoreGameLink(JNIEnv* env, jclass) {
    return newJavaString(env, HostEntryPoints::getMMMoreGameLink());
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_ZorpixActivity_orderSuccess(
    JNIEnv* env, jclass, jstring payCode, jstring orderId) {
    HostEntryPoints::orderSuccess(fromJavaString(env, payCode), fromJavaString(env, orderId));
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_ZorpixActivity_orderFailed(
    JNIEnv* env, jclass, jstring payCode, jint resultCode, jstring message) {
    HostEntryPoints::orderFailed(fromJavaString(env, payCode), resultCode,
                                 fromJavaString(env, message));
}

extern "C" JNIEXPORT void JNICALL
Java_com_quenlade_zorpix_ZorpixActivity_orderCancel(JNIEnv* env, jclass, jstring payCode) {
    HostEntryPoints::orderCancel(fromJavaString(env, payCode));
}

// The host's renderer: its first surface starts the game on the renderer's
// thread (the game's thread from then on), each frame of the renderer is one
// frame of the game.
extern "C" JNIEXPORT jboolean JNICALL Java_com_quenlade_zorpix_ZorpixActivity_nativeInit(
    JNIEnv* env, jclass, jint width, jint height, jstring dataFolder, jstring assetsFolder) {
    NativeGame::StartOptions options;
    options.width = width;
    options.height = height;
    options.dataFolder = fromJavaString(env, dataFolder);
    options.assetsFolder = fromJavaString(env, assetsFolder);
    return NativeGame::getInstance().start(options) ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_ZorpixActivity_nativeRender(JNIEnv*,
                                                                                       jclass) {
    NativeGame::getInstance().renderFrame();
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_ZorpixActivity_nativeOnPause(JNIEnv*,
                                                                                        jclass) {
    NativeGame::getInstance().pause();
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_ZorpixActivity_nativeOnResume(JNIEnv*,
                                                                                         jclass) {
    NativeGame::getInstance().resume();
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_ZorpixActivity_nativeStop(JNIEnv*,
                                                                                     jclass) {
    NativeGame::getInstance().stop();
}
