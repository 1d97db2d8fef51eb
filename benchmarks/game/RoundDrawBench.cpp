#include <benchmark/benchmark.h>

#include <memory>

#include "benchmarks/game/BenchRound.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "profile/GameLanguage.h"
#include "props/PropsController.h"
#include "round/GameData.h"

namespace {

using namespace bench_round;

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
        // The pictures with words live in their language's folder.
        engine.resources().setLanguage(GameLanguage::kBase);
        engine.runner().setDesignResolutionSize(GameApplication::kDesignSize);
        auto offscreen = tide::SdlOffscreen::create(640, 960);
        if (!offscreen) {
            state.SkipWithError("no software renderer");
            return;
        }
        offscreen->renderer().setPartialRedraw(state.range(0) != 0);
        GameScene* round = startedRound(engine);
        fillBoard(round);
        // A shot leaving for the left wall with the aim line building.
        fireWithAimLine(engine, round, {0, 240});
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
