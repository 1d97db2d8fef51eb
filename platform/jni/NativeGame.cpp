/*
 * Owns the engine and the application object and takes them through start, frames, pause, resume
 * and stop. A set engine_ is what counts as running, so start, renderFrame and stop all test it
 * first.
 */
#include "platform/jni/NativeGame.h"

#include <filesystem>

#include "app/GameSingletons.h"
#include "engine/base/Log.h"
#include "engine/services/JniHostBridge.h"
#include "engine/services/SettingsStore.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/GameThreadQueue.h"

namespace {
constexpr const char* kTag = "NativeGame";
constexpr double kFrameSeconds = 1.0 / 60;
}  // namespace

NativeGame& NativeGame::getInstance() {
    static NativeGame instance;
    return instance;
}

bool NativeGame::start(const StartOptions& options) {
    // A surface made again must not build a second engine over the running game; the new options
    // are ignored.
    if (engine_) {
        TIDE_LOGI(kTag, "surface created again; the game runs on");
        return true;
    }
    std::string error;
    // Opened before the engine is made, so a failure here returns with nothing to undo.
    auto store = tide::SettingsStore::open(
        (std::filesystem::path(options.dataFolder) / "settings.db").string(), &error);
    if (!store) {
        TIDE_LOGE(kTag, "cannot open the player's progress (%s); the game does not start",
                  error.c_str());
        return false;
    }
    engine_ = std::make_unique<tide::Engine>();
    engine_->setHost(std::make_unique<tide::JniHostBridge>());
    engine_->setSettings(std::move(store));
    if (!options.assetsFolder.empty()) engine_->resources().setSearchPaths({options.assetsFolder});
    // A size that is not positive is not passed on, and the runner keeps the frame size it has.
    if (options.width > 0 && options.height > 0)
        engine_->runner().setFrameSize(
            tide::Size(static_cast<float>(options.width), static_cast<float>(options.height)));
    AnalyticsRecorder::getInstance().setDataFolder(options.dataFolder);
    // This thread is the game's from now on: answers from the host's other
    // threads wait for its frames.
    GameThreadQueue::getInstance().attach(*engine_);
    app_ = std::make_unique<GameApplication>();
    if (!app_->applicationDidFinishLaunching()) {
        TIDE_LOGE(kTag, "the launch step failed; the game does not start");
        // engine_ is already set, so stop undoes the whole setup and a later start can try again.
        stop();
        return false;
    }
    TIDE_LOGI(kTag, "game started on a %dx%d surface", options.width, options.height);
    return true;
}

void NativeGame::renderFrame() {
    if (!engine_ || engine_->runner().hasEnded()) return;
    // Every call advances the game by the same step, whatever real time has passed: 60 calls make
    // one second of game time.
    engine_->runner().stepFrame(kFrameSeconds);
}

void NativeGame::pause() {
    if (app_) app_->applicationDidEnterBackground();
}

void NativeGame::resume() {
    if (app_) app_->applicationWillEnterForeground();
}

void NativeGame::stop() {
    if (!engine_) return;
    // Detached first, while the engine it was attached to still exists.
    GameThreadQueue::getInstance().detach();
    // The game's objects go while their engine is still there.
    resetGameSingletons();
    app_.reset();
    AnalyticsRecorder::getInstance().setDataFolder("");
    // Last, because the steps above still need the engine; clearing it also makes a second stop do
    // nothing.
    engine_.reset();
}
