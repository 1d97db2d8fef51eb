// The desktop game: the host activity's stand-in on a desktop. It parses the
// command line, finds the assets and the player's data folder, reads the
// configuration, opens the settings store, picks the window or the
// logic-only backend and runs the game's application object.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "AutoPlayer.h"
#include "DesktopDialogs.h"
#include "DesktopHostBridge.h"
#include "DesktopHostConfig.h"
#include "DesktopLanguage.h"
#include "DesktopOptions.h"
#include "SoundDeviceProbe.h"
#include "app/GameApplication.h"
#include "app/ScreenDirectory.h"
#include "engine/backend/logic/LogicBackend.h"
#include "engine/backend/sdl/OffscreenFrames.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/KeyboardControl.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostConfig.h"

namespace {

// Headless runs without --seconds stop after this much game time.
constexpr double kDefaultHeadlessSeconds = 10;

// Removes a run's temporary profile when main returns. Declared before the
// engine, so that it goes after it, once the settings store has closed.
class TemporaryDataFolder {
  public:
    explicit TemporaryDataFolder(const DesktopOptions& options)
        : path_(options.temporaryDataDir ? options.dataDir : "") {}
    ~TemporaryDataFolder() {
        if (path_.empty()) return;
        // Later events stay in memory rather than land in a folder that is gone.
        AnalyticsRecorder::getInstance().setDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (ec)
            std::fprintf(stderr, "zorpix: could not remove the temporary data folder %s: %s\n",
                         path_.c_str(), ec.message().c_str());
    }
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

  private:
    std::string path_;
};

std::unique_ptr<DesktopHostBridge> makeHostBridge(const HostConfig& config,
                                                  const DesktopOptions& options) {
    DesktopHostBridge::Options host;
    host.config = config;
    if (options.billing == "random") {
        if (!options.headless) host.confirmExit = askToLeaveGame;
        host.chooseBillingAnswer = DesktopHostBridge::randomBillingAnswer(
            static_cast<uint64_t>(options.clockStart.value_or(std::time(nullptr))));
    } else if (options.headless) {
        host.chooseBillingAnswer = DesktopHostBridge::fixedBillingAnswer(
            DesktopHostBridge::parseBillingAnswer(options.billing).value_or(BillingAnswer::Cancel));
    } else {
        host.confirmExit = askToLeaveGame;
        host.chooseBillingAnswer =
            options.billing.empty() ? DesktopHostBridge::BillingChooser(askBillingAnswer)
                                    : DesktopHostBridge::fixedBillingAnswer(
                                          *DesktopHostBridge::parseBillingAnswer(options.billing));
    }
    return std::make_unique<DesktopHostBridge>(std::move(host));
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    if (auto exitCode = parseDesktopOptions(argc, argv, options)) return *exitCode;
    if (auto error = resolveDesktopFolders(options, runningExecutablePath(argv[0]))) {
        std::fprintf(stderr, "zorpix: %s\n", error->message.c_str());
        return error->exitCode;
    }
    const TemporaryDataFolder temporaryData(options);
    if (options.temporaryDataDir)
        std::fprintf(stderr,
                     "zorpix: playing on a fresh profile in %s, removed at exit "
                     "(--data-dir DIR keeps one)\n",
                     options.dataDir.c_str());
    std::string configError;
    auto config = DesktopHostConfig::load(options.configFile, configError);
    if (!config) {
        std::fprintf(stderr, "zorpix: %s\n", configError.c_str());
        return 1;
    }
    HostConfig::install(*config);
    AnalyticsRecorder::getInstance().setDataFolder(options.dataDir);

    tide::Engine engine;
    GameThreadQueue::getInstance().attach(engine);  // this thread is the game's thread
    engine.resources().setSearchPaths({options.assetsDir});
    const DesktopLanguage language = chooseDesktopLanguage(options.language);
    std::fprintf(stderr, "zorpix: language %s (%s)\n", language.code.c_str(),
                 language.reason.c_str());
    engine.resources().setLanguage(language.code);
    if (options.clockStart) engine.clock().startAt(*options.clockStart);
    engine.setHost(makeHostBridge(*config, options));

    std::string storeError;
    auto store = tide::SettingsStore::open(
        (std::filesystem::path(options.dataDir) / "settings.db").string(), &storeError);
    if (!store) {
        std::fprintf(stderr, "zorpix: cannot open the player's progress: %s\n", storeError.c_str());
        return 1;
    }
    engine.setSettings(std::move(store));

    // The window is fitted to the design area before the game launches.
    engine.runner().setDesignResolutionSize(GameApplication::kDesignSize);
    // The keys aim in a round and move the focus elsewhere; the round tells
    // where its shots leave from.
    tide::KeyboardControl keyboard;
    std::unique_ptr<tide::Backend> backend;
    tide::SdlBackend* windowBackend = nullptr;
    std::unique_ptr<tide::OffscreenFrames> offscreenFrames;
    GameApplication app;
    if (!options.headless) {
        tide::SdlBackendOptions windowOptions;
        windowOptions.title = "zorpix";
        windowOptions.renderer = options.renderer;
        if (std::string reason = probeSoundDevice(); !reason.empty()) {
            std::fprintf(stderr, "zorpix: no sound device (%s); playing without sound\n",
                         reason.c_str());
            windowOptions.audio = false;
        }
        auto window = tide::SdlBackend::create(engine, windowOptions);
        if (!window) {
            std::fprintf(stderr, "zorpix: no window could be opened; try --headless\n");
            return 1;
        }
        window->setApplication(&app);
        window->setKeyboardHandler(&keyboard);
        windowBackend = window.get();
        backend = std::move(window);
    } else {
        // Screenshots of headless runs are drawn by SDL's software renderer.
        auto logic = std::make_unique<tide::LogicBackend>(tide::saveScreenshot);
        if (options.draw) {
            offscreenFrames = tide::OffscreenFrames::create(engine);
            if (!offscreenFrames) {
                std::fprintf(stderr, "zorpix: cannot draw offscreen for --draw\n");
                return 1;
            }
            tide::OffscreenFrames* frames = offscreenFrames.get();
            logic->setFrameDrawer([frames](tide::Engine& e) { frames->draw(e); });
        }
        backend = std::move(logic);
    }

    if (!app.applicationDidFinishLaunching()) return 1;
    if (!options.start.empty()) {
        tide::Scene* first = ScreenDirectory::create(options.start);
        if (!first) {
            std::fprintf(stderr, "zorpix: the screen \"%s\" could not be built\n",
                         options.start.c_str());
            return 1;
        }
        engine.runner().replaceScene(first);
    }

    tide::RunLimits limits;
    std::unique_ptr<AutoPlayer> player;
    if (options.autoplayRounds > 0) {
        AutoPlayer::Options play;
        play.rounds = options.autoplayRounds;
        play.seed = static_cast<uint64_t>(options.clockStart.value_or(std::time(nullptr)));
        player = std::make_unique<AutoPlayer>(engine, play);
        limits.beforeFrame = [&player] { return player->beforeFrame(); };
    }
    if (options.seconds > 0)
        limits.maxGameSeconds = options.seconds;
    else if (options.headless && !player)  // the player ends its own run
        limits.maxGameSeconds = kDefaultHeadlessSeconds;
    const auto wallStart = std::chrono::steady_clock::now();
    const uint64_t frames = backend->run(engine, limits);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    int status = 0;
    if (!options.screenshot.empty()) {
        if (backend->saveScreenshot(engine, options.screenshot)) {
            std::fprintf(stderr, "zorpix: saved the last frame to %s\n",
                         options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "zorpix: could not save %s\n", options.screenshot.c_str());
            status = 1;
        }
    }
    if (player) {
        std::optional<AutoPlayer::DrawTally> drawn;
        if (windowBackend)
            drawn =
                AutoPlayer::DrawTally{windowBackend->framesDrawn(), windowBackend->drawSeconds()};
        else if (offscreenFrames)
            drawn = AutoPlayer::DrawTally{offscreenFrames->framesDrawn(),
                                          offscreenFrames->drawSeconds()};
        // The one line on standard output: the soak and speed figures.
        std::printf(
            "%s\n",
            player->reportJson(frames, frames / 60.0, wall, engine.missingResourceCount(), drawn)
                .c_str());
        // A stall is a hang; a headless run that stopped short of its rounds
        // without a --seconds limit means the frame loop stopped by itself.
        if (player->stalled())
            status = 3;
        else if (!player->finished() && options.headless && options.seconds <= 0)
            status = 1;
    } else if (options.headless)
        std::printf(
            "zorpix: ran %llu frames (%.2f s of game time) in %.3f s; "
            "missing resources: %zu\n",
            static_cast<unsigned long long>(frames), frames / 60.0, wall,
            engine.missingResourceCount());
    GameThreadQueue::getInstance().detach();
    return status;
}
