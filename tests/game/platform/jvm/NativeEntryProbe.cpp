// Test-only native methods for the JVM check of the native entry points
// (class com.quenlade.zorpix.NativeTestProbe). Linked against libzorpix.so, so
// the engine, queue and handlers it touches are the library's own.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/JniHostBridge.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/AndroidHelper.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostEntryPoints.h"
#include "platform/jni/JavaText.h"
#include "profile/GameGroup.h"
#include "shop/BuyRubyItem.h"
#include "shop/BuyRubyListDataSource.h"
#include "shop/BuyRubyListPanel.h"
#include "shop/BuyRubyScene.h"
#include "shop/ShopLayout.h"

namespace {

// Null until startEngine and again after stopEngine, so the methods that may be called outside
// that span test it first. As a function-local static it is created at first use.
std::unique_ptr<tide::Engine>& engineSlot() {
    static std::unique_ptr<tide::Engine> engine;
    return engine;
}

// The purchase answers that reached the game's handlers, one a line.
std::string& answers() {
    // Filled by the handlers that startEngine installs and emptied by takeAnswers.
    static std::string text;
    return text;
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_NativeTestProbe_startEngine(JNIEnv*,
                                                                                       jclass) {
    auto& engine = engineSlot();
    engine = std::make_unique<tide::Engine>();
    engine->setHost(std::make_unique<tide::JniHostBridge>());
    GameThreadQueue::getInstance().attach(*engine);
    // These handlers take the place of the profile's own: an answer is written down as text and
    // credits no rubies. The order inside the braces is success, failure, cancel.
    HostEntryPoints::setPurchaseHandlers(
        {[](const std::string& payCode, const std::string& orderId) {
             answers() += "success " + payCode + " " + orderId + "\n";
         },
         [](const std::string& payCode, int resultCode, const std::string& message) {
             answers() +=
                 "failed " + payCode + " " + std::to_string(resultCode) + " " + message + "\n";
         },
         [](const std::string& payCode) { answers() += "cancel " + payCode + "\n"; }});
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_NativeTestProbe_stopEngine(JNIEnv*,
                                                                                      jclass) {
    // The queue is detached and the handlers and profile are reset while the engine still exists;
    // destroying it first would leave the queue attached to an engine that is gone. Answers not
    // yet taken stay in their text.
    GameThreadQueue::getInstance().detach();
    HostEntryPoints::resetForTests();
    GameGroup::resetForTests();
    engineSlot().reset();
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_NativeTestProbe_stepFrame(JNIEnv*,
                                                                                     jclass) {
    // Advances by one sixtieth of a second, and does nothing when no engine is running.
    if (engineSlot()) engineSlot()->runner().stepFrame(1.0 / 60);
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_quenlade_zorpix_NativeTestProbe_engineEnded(JNIEnv*,
                                                                                           jclass) {
    // False also when there is no engine at all, so a caller cannot tell "still running" from
    // "never started" by this alone.
    return engineSlot() && engineSlot()->runner().hasEnded() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_quenlade_zorpix_NativeTestProbe_helperVersion(JNIEnv* env, jclass) {
    return newJavaString(env, AndroidHelper::getVersion());
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_quenlade_zorpix_NativeTestProbe_helperPackageName(JNIEnv* env, jclass) {
    return newJavaString(env, AndroidHelper::getPackageName());
}

extern "C" JNIEXPORT void JNICALL
Java_com_quenlade_zorpix_NativeTestProbe_helperShowExitGameDialog(JNIEnv*, jclass) {
    AndroidHelper::showExitGameDialog();
}

extern "C" JNIEXPORT void JNICALL
Java_com_quenlade_zorpix_NativeTestProbe_helperShowMoreGame(JNIEnv*, jclass) {
    AndroidHelper::showMoreGame();
}

extern "C" JNIEXPORT void JNICALL Java_com_quenlade_zorpix_NativeTestProbe_helperBuyRuby(
    JNIEnv* env, jclass, jstring payCode, jstring orderId) {
    // Both texts are converted to C++ strings before the call. The result of buyRuby is dropped
    // here; what the host answers later is read through takeAnswers.
    AndroidHelper::buyRuby(fromJavaString(env, payCode), fromJavaString(env, orderId));
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_quenlade_zorpix_NativeTestProbe_takeAnswers(JNIEnv* env, jclass) {
    std::string taken;
    // Swapping with an empty string hands out the text and clears it in one step, so each answer
    // is returned once.
    taken.swap(answers());
    return newJavaString(env, taken);
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_quenlade_zorpix_NativeTestProbe_analyticsLines(JNIEnv* env, jclass) {
    std::string text;
    // Unlike takeAnswers this leaves the recorder as it is: a second call returns the same lines
    // again, plus whatever was added since.
    for (const std::string& line : AnalyticsRecorder::getInstance().lines()) text += line + "\n";
    return newJavaString(env, text);
}

extern "C" JNIEXPORT jint JNICALL Java_com_quenlade_zorpix_NativeTestProbe_storedRubies(JNIEnv*,
                                                                                        jclass) {
    // -1 tells "no engine" apart from a balance of zero; the profile reads its balance from the
    // engine's settings.
    if (!tide::Engine::current()) return -1;
    return GameGroup::createGameGroup()->getRubyCount();
}

// Buys as a player would: opens the shop on the running scene, finds its list and fires the chosen
// item's callback. Each step that finds nothing returns false, so true means the callback itself
// reported success.
extern "C" JNIEXPORT jboolean JNICALL
Java_com_quenlade_zorpix_NativeTestProbe_shopBuyPack(JNIEnv*, jclass, jint index) {
    tide::Engine* engine = tide::Engine::current();
    if (!engine) return JNI_FALSE;
    GameGroup::createGameGroup()->showRubyShop();
    tide::Scene* scene = engine->runner().getRunningScene();
    // The tag alone does not prove the type; dynamic_cast gives null for a child of another class,
    // and the check below then returns false.
    auto* shop = scene ? dynamic_cast<BuyRubyScene*>(scene->getChildByTag(ShopLayout::kRubyShopTag))
                       : nullptr;
    if (!shop || !shop->getListPanel()) return JNI_FALSE;
    const auto& items = shop->getListPanel()->getDataSource()->getItems();
    // Java's int is signed, so both ends are checked before the index reaches operator[], which
    // checks nothing itself.
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return JNI_FALSE;
    return items[static_cast<size_t>(index)]->buyItemCallBack() ? JNI_TRUE : JNI_FALSE;
}
