#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameApplication.h"
#include "engine/backend/logic/LogicBackend.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"

namespace {

void step(tide::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.runner().stepFrame(tide::LogicBackend::kFrameSeconds);
}

// One busy frame of a round with the shipped pictures, stepped and drawn in
// software at 640 x 960 as the window draws it: 100 bubbles with their idle
// faces, a shot in flight across the board and the aim line rebuilt every
// frame. Argument 1: only what changed is drawn again (the window's way);
// 0: every frame whole. Counters: pixels drawn again and SDL calls per frame.
void BM_RoundFrameDrawnInSoftware(benchmark::State& state) {
    tide::setLogSink([](tide::LogLevel, const std::string&, const std::string&) {});
    GameData::resetForTests();
    PropsController::resetForTests();
    {
        tide::Engine engine;
        engine.clock().startAt(1700000000);
        engine.resources().setSearchPaths({ZX_ASSET_DIR});
        engine.runner().setDesignResolutionSize(GameApplication::kDesignSize);
        auto offscreen = tide::SdlOffscreen::create(640, 960);
        if (!offscreen) {
            state.SkipWithError("no software renderer");
            return;
        }
        offscreen->renderer().setPartialRedraw(state.range(0) != 0);
        tide::Scene* scene = GameScene::scene();
        engine.runner().runWithScene(scene);
        auto* round = static_cast<GameScene*>(scene->getChildren().front().get());
        step(engine, 150);
        round->unschedule(GameScene::kRowTimer);
        round->removeAllBubbles();
        for (int r = 3; r <= 12; ++r)
            for (int c = 0; c < kBoardColumns; ++c)
                round->addBubbleToCell(1 + (c + r) % 6, c, r, r % 2 == 1);
        // A shot leaving for the left wall with the aim line building.
        const tide::Vec2 target(0, 240);
        engine.touches().touchBegan(0, target);
        step(engine, 1);
        engine.touches().touchEnded(0, target);
        if (BubbleSprite* next = round->getBenchSprite()) {
            next->setTag(GameScene::kFireTag);
            next->setPosition(350, 120);
        }
        round->schedule(GameScene::kAimLineTimer, [round](float dt) { round->lineSchedular(dt); });
        BubbleSprite* shot = round->getFlyingBubble();
        const tide::Vec2 start = shot ? shot->getPosition() : tide::Vec2();
        offscreen->render(engine);
        offscreen->renderer().resetStats();
        int frame = 0;
        for (auto _ : state) {
            // Across the lower board and back, never touching a bubble.
            if (shot && ++frame % 20 == 0) shot->setPosition(start);
            step(engine, 1);
            offscreen->render(engine);
        }
        const tide::SdlRenderer::Stats& stats = offscreen->renderer().stats();
        const double frames = static_cast<double>(std::max<uint64_t>(1, stats.frames));
        state.counters["pixels"] = static_cast<double>(stats.redrawnPixels) / frames;
        state.counters["calls"] = static_cast<double>(stats.drawCalls) / frames;
        state.counters["missing"] = static_cast<double>(engine.missingResourceCount());
    }
    GameData::resetForTests();
    PropsController::resetForTests();
    tide::setLogSink({});
}
BENCHMARK(BM_RoundFrameDrawnInSoftware)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
