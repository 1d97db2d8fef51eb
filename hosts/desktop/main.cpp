// The desktop game: the host activity's stand-in on a desktop. It parses the
// command line, finds the assets and the player's data folder, opens the
// settings store, picks the window or the logic-only backend and runs the
// game's application object.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "DesktopOptions.h"
#include "engine/backend/logic/LogicBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Layer.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/services/SettingsStore.h"

namespace {

// A few moving blocks: enough to see that the engine runs.
tide::Scene* createDemoScene() {
    tide::Scene* scene = tide::Scene::create();
    scene->addChild(tide::ColorLayer::create(tide::Color4B{250, 246, 235, 255}));
    for (int i = 0; i < 5; ++i) {
        auto* block = tide::ColorLayer::create(
            tide::Color4B{uint8_t(60 + 40 * i), 140, uint8_t(220 - 30 * i), 255}, 60, 60);
        block->setPosition(60 + 110 * i, 200);
        block->runAction(tide::RepeatForever::create(
            tide::Sequence::create({tide::MoveBy::create(1 + 0.2f * i, tide::Vec2(0, 560)),
                                    tide::MoveBy::create(1 + 0.2f * i, tide::Vec2(0, -560))})));
        scene->addChild(block);
    }
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    if (auto exitCode = parseDesktopOptions(argc, argv, options)) return *exitCode;
    if (std::string error = resolveDesktopFolders(options, argv[0]); !error.empty()) {
        std::fprintf(stderr, "zorpix: %s\n", error.c_str());
        return 1;
    }

    tide::Engine engine;
    engine.resources().setSearchPaths({options.assetsDir});
    if (options.clockStart) engine.clock().startAt(*options.clockStart);

    std::string storeError;
    auto store = tide::SettingsStore::open(
        (std::filesystem::path(options.dataDir) / "settings.db").string(), &storeError);
    if (!store) {
        std::fprintf(stderr, "zorpix: cannot open the player's progress: %s\n", storeError.c_str());
        return 1;
    }
    engine.setSettings(std::move(store));

    engine.runner().setDesignResolutionSize(tide::Size(640, 960));
    engine.runner().runWithScene(createDemoScene());

    tide::LogicBackend backend;
    tide::RunLimits limits;
    limits.maxGameSeconds = options.seconds > 0 ? options.seconds : 3.0;
    const auto wallStart = std::chrono::steady_clock::now();
    const uint64_t frames = backend.run(engine, limits);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!options.screenshot.empty() && !backend.saveScreenshot(engine, options.screenshot))
        std::fprintf(stderr, "zorpix: could not save the screenshot %s\n",
                     options.screenshot.c_str());
    std::printf("engine demo: %llu frames (%.2f s of game time) in %.3f s on the %s backend\n",
                static_cast<unsigned long long>(frames), frames / 60.0, wall, backend.name());
    return 0;
}
