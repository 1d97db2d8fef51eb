// The game in a web page: the host activity's stand-in in a browser. The page
// (shell.html, with the pre-run script) has mounted the player's data folder
// from the browser's storage and made sure no other tab of the game runs;
// this opens the settings store there, takes the canvas and hands the frame
// loop to the browser. Options come from the page's address:
//   ?autoplay=N   the built-in player plays N rounds (soak and speed runs)
//   &fast=1       as fast as the browser can: many frames per drawn frame
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "WebHostBridge.h"
#include "app/GameApplication.h"
#include "engine/backend/web/WebBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/web/PersistentFiles.h"
#include "engine/widgets/KeyboardControl.h"
#include "hosts/desktop/AutoPlayScreen.h"
#include "hosts/desktop/AutoPlayer.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostConfig.h"
#include "profile/GameGroup.h"

namespace {

// Where the page puts things in the browser's file system.
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kConfigFile = "/zorpix.json";
constexpr const char* kDataDir = "/data";
constexpr const char* kStoreFile = "/data/settings.db";
constexpr int kMaxAutoplayRounds = 1000;
// Logic frames per drawn frame with ?fast=1.
constexpr int kFastStepsPerFrame = 240;

// Shows a message in the page instead of the game, and logs it.
int fail(const std::string& message) {
    std::fprintf(stderr, "zorpix: %s\n", message.c_str());
    // clang-format off
    EM_ASM({ if (Module.zxShowMessage) Module.zxShowMessage(UTF8ToString($0)); }, message.c_str());
    // clang-format on
    return 1;
}

// The page address's whole number `name`, or 0 when it has none.
int pageNumber(const char* name) {
    // clang-format off
    return EM_ASM_INT({
        var value = new URLSearchParams(window.location.search).get(UTF8ToString($0)) || "";
        var number = parseInt(value);
        return number > 0 && String(number) === value ? number : 0;
    }, name);
    // clang-format on
}

// What a player sees, for the page's tests: which screen, the round's
// board and score, and the buttons with their centres (design units).
nlohmann::json lookAt(tide::Scene* scene) {
    const AutoPlayScreen screen = AutoPlayScreen::read(scene);
    nlohmann::json look;
    look["screen"] = screen.round ? "round" : screen.menu ? "menu" : "other";
    look["covered"] = screen.menu && screen.menu->coveredByPopUp;
    look["bubbles"] = screen.board.size();
    look["score"] = screen.score.value_or(0);
    look["buttons"] = nlohmann::json::array();
    for (const SeenButton& button : screen.buttons) {
        nlohmann::json seen;
        seen["pictures"] = button.pictures;
        seen["x"] = button.centre.x;
        seen["y"] = button.centre.y;
        look["buttons"].push_back(seen);
    }
    return look;
}

// What the page (and its tests) may ask of the running game: filled in by
// main, read by zx_report.
struct PageReport {
    tide::Engine* engine = nullptr;
    AutoPlayer* player = nullptr;
    uint64_t frames = 0;
    std::string text;
};

PageReport& pageReport() {
    static PageReport report;
    return report;
}

}  // namespace

// The page's view of the game as one JSON object: the built-in player's
// report when it plays, the frames run, the stored gold, the missing
// resources and what is on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zx_report() {
    PageReport& report = pageReport();
    if (!report.engine) return "{}";
    const size_t missing = report.engine->missingResourceCount();
    nlohmann::json json;
    if (report.player)
        json = nlohmann::json::parse(
            report.player->reportJson(report.frames, report.frames / 60.0, 0, missing));
    json["frames"] = report.frames;
    json["missing_resources"] = missing;
    json["stored_gold"] = GameGroup::createGameGroup()->getTotleGold();
    json["look"] = lookAt(report.engine->runner().getRunningScene());
    // Labels may carry any bytes; the page gets valid text whatever they hold.
    report.text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return report.text.c_str();
}

int main() {
    tide::PersistentFiles::writeBackAfterSqliteSyncs();
    std::string reason;
    auto config = HostConfig::loadFile(kConfigFile, &reason);
    if (!config) return fail("the page's configuration is unreadable: " + reason);
    HostConfig::install(*config);
    AnalyticsRecorder::getInstance().setDataFolder(kDataDir);

    // The frame loop never returns to here and leaves this stack in place:
    // what lives here lives as long as the page.
    tide::Engine engine;
    GameThreadQueue::getInstance().attach(engine);
    engine.resources().setSearchPaths({kAssetsDir});
    engine.setHost(std::make_unique<WebHostBridge>(*config));

    std::string storeError;
    auto store = tide::SettingsStore::open(kStoreFile, &storeError);
    if (!store) return fail("cannot open the player's progress: " + storeError);
    engine.setSettings(std::move(store));

    engine.runner().setDesignResolutionSize(GameApplication::kDesignSize);
    tide::KeyboardControl keyboard;
    GameApplication app;
    tide::WebBackendOptions options;
    if (pageNumber("fast") > 0) options.fixedStepsPerFrame = kFastStepsPerFrame;
    options.onStopped = [](uint64_t frames) {
        pageReport().frames = frames;
        // The store is flushed by the game; this is the last word to the page.
        tide::PersistentFiles::requestWriteBack();
        // clang-format off
        EM_ASM({ if (Module.zxGameEnded) Module.zxGameEnded(); });
        // clang-format on
    };
    std::unique_ptr<tide::WebBackend> backend = tide::WebBackend::create(engine, options);
    if (!backend) return fail("this browser cannot draw the game (WebGL is off or missing)");
    backend->setApplication(&app);
    backend->setKeyboardHandler(&keyboard);
    if (!app.applicationDidFinishLaunching()) return fail("the game could not start");

    PageReport& report = pageReport();
    report.engine = &engine;
    tide::RunLimits limits;
    std::unique_ptr<AutoPlayer> player;
    if (const int rounds = pageNumber("autoplay"); rounds > 0) {
        AutoPlayer::Options play;
        play.rounds = std::min(rounds, kMaxAutoplayRounds);
        play.seed = static_cast<uint64_t>(std::time(nullptr));
        player = std::make_unique<AutoPlayer>(engine, play);
        report.player = player.get();
    }
    limits.beforeFrame = [&player] {
        ++pageReport().frames;
        return !player || player->beforeFrame();
    };
    backend->run(engine, limits);
    return 0;
}
