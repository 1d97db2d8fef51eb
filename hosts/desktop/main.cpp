#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/backend/logic/LogicBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Layer.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/TransformActions.h"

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
    CLI::App app{"zorpix: a bubble shooter"};
    bool headless = false;
    double seconds = 0;
    app.add_flag("--headless", headless, "run without a window, as fast as possible");
    app.add_option("--seconds", seconds, "stop after this many seconds of game time")
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);

    tide::Engine engine;
    engine.runner().setDesignResolutionSize(tide::Size(640, 960));
    engine.runner().runWithScene(createDemoScene());
    tide::LogicBackend backend;
    tide::RunLimits limits;
    limits.maxGameSeconds = seconds > 0 ? seconds : 3.0;
    const uint64_t frames = backend.run(engine, limits);
    std::printf("engine demo: %llu frames (%.2f s of game time) on the %s backend\n",
                static_cast<unsigned long long>(frames), frames / 60.0, backend.name());
    return 0;
}
