#include <benchmark/benchmark.h>

#include "engine/backend/logic/LogicBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/services/TextureCache.h"
#include "engine/widgets/Sprite.h"

namespace {

// One logic frame of a scene of 300 sprites, each running a repeat-forever
// sequence of moves, a scale and a fade: timers, actions and the frame's
// bookkeeping, as the logic-only backend runs them.
void BM_LogicFrameThreeHundredSprites(benchmark::State& state) {
    tide::Engine engine;
    std::vector<uint8_t> rgba(60 * 60 * 4, 255);
    tide::Texture* texture = engine.textures().addTextureFromPixels("bubble", 60, 60, rgba);
    tide::Scene* scene = tide::Scene::create();
    engine.runner().runWithScene(scene);
    for (int i = 0; i < 300; ++i) {
        tide::Sprite* sprite = tide::Sprite::createWithTexture(texture);
        sprite->setPosition(60.0f + (i % 10) * 55, 210.0f + (i / 10) * 22);
        sprite->runAction(tide::RepeatForever::create(tide::Sequence::create(
            {tide::MoveBy::create(0.5f + 0.01f * (i % 7), tide::Vec2(10, 0)),
             tide::ScaleTo::create(0.3f, 1.2f), tide::FadeTo::create(0.2f, 128),
             tide::MoveBy::create(0.5f, tide::Vec2(-10, 0)), tide::ScaleTo::create(0.3f, 1.0f),
             tide::FadeTo::create(0.2f, 255)})));
        scene->addChild(sprite);
    }
    int timerCalls = 0;
    scene->schedule(
        "row", [&](float) { ++timerCalls; }, 1.0f);
    for (auto _ : state) engine.runner().stepFrame(tide::LogicBackend::kFrameSeconds);
    benchmark::DoNotOptimize(timerCalls);
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_LogicFrameThreeHundredSprites)->Unit(benchmark::kMicrosecond);

}  // namespace
