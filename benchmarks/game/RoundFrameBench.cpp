#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/backend/logic/LogicBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/FrameCache.h"
#include "engine/services/TextureCache.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"

namespace {

std::string numbered(const char* format, int a, int b = 0) {
    char name[40];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

// The round's pictures and frames, made in memory: the bubbles at their real
// size, so the frame runs the same code as with the shipped pack.
void addRoundPictures(tide::Engine& engine) {
    const std::vector<uint8_t> bubble(60 * 60 * 4, 255);
    for (int type = 1; type <= 14; ++type) {
        tide::Texture* texture = engine.textures().addTextureFromPixels(
            numbered("bubbleImage/%d.png", type), 60, 60, bubble);
        for (const std::string& name :
             {numbered("biaoqing%d_2.png", type), numbered("cry%d.png", type)}) {
            tide::RefPtr<tide::SpriteFrame> frame = new tide::SpriteFrame(texture);
            frame->release();
            engine.frames().addSpriteFrame(frame.get(), name);
        }
    }
    engine.textures().addTextureFromPixels("line.png", 14, 14,
                                           std::vector<uint8_t>(14 * 14 * 4, 255));
}

void step(tide::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.runner().stepFrame(tide::LogicBackend::kFrameSeconds);
}

// A round past its opening, with its rows stopped so the board stays as set.
GameScene* startedRound(tide::Engine& engine) {
    engine.runner().setDesignResolutionSize(GameApplication::kDesignSize);
    tide::Scene* scene = GameScene::scene();
    engine.runner().runWithScene(scene);
    GameScene* round = static_cast<GameScene*>(scene->getChildren().front().get());
    step(engine, 150);
    round->unschedule(GameScene::kRowTimer);
    return round;
}

// Fires towards `target`, then keeps the aim line building every frame as
// while a finger rests on the board, with the shot still on its way (in play
// the two never meet: the line needs a bubble to fire, so the bench bubble is
// put in the fire slot at once).
void fireWithAimLine(tide::Engine& engine, GameScene* round, tide::Vec2 target) {
    engine.touches().touchBegan(0, target);
    step(engine, 1);
    engine.touches().touchEnded(0, target);
    if (BubbleSprite* next = round->getBenchSprite()) {
        next->setTag(GameScene::kFireTag);
        next->setPosition(350, 120);
    }
    round->schedule(GameScene::kAimLineTimer, [round](float dt) { round->lineSchedular(dt); });
}

void quietLog() {
    tide::setLogSink([](tide::LogLevel, const std::string&, const std::string&) {});
}

// One frame of a round: 100 bubbles in rows 3 to 12, each with its idle face,
// a shot in flight scanning the whole board for contact every frame, and the
// aim line at its longest without the long-line prop (11 dots and the root),
// rebuilt from scratch as sprites.
void BM_RoundFrameFullBoardShotAndAimLine(benchmark::State& state) {
    quietLog();
    GameData::resetForTests();
    PropsController::resetForTests();
    {
        tide::Engine engine;
        engine.clock().startAt(1700000000);
        addRoundPictures(engine);
        GameScene* round = startedRound(engine);
        round->removeAllBubbles();
        for (int r = 3; r <= 12; ++r)
            for (int c = 0; c < kBoardColumns; ++c)
                round->addBubbleToCell(1 + (c + r) % 6, c, r, r % 2 == 1);
        fireWithAimLine(engine, round, {0, 240});
        BubbleSprite* shot = round->getFlyingBubble();
        const tide::Vec2 start = shot->getPosition();
        for (auto _ : state) {
            // Kept low on the board, so it never touches a bubble.
            shot->setPosition(start);
            engine.runner().stepFrame(tide::LogicBackend::kFrameSeconds);
        }
        tide::Node* line = round->getBoardLayer()->getChildByTag(GameScene::kAimLineTag);
        state.counters["bubbles"] = static_cast<double>(round->getBubbleList().size());
        state.counters["dots"] = line ? static_cast<double>(line->getChildrenCount()) : 0;
    }
    GameData::resetForTests();
    tide::setLogSink({});
}
BENCHMARK(BM_RoundFrameFullBoardShotAndAimLine)->Unit(benchmark::kMicrosecond);

// The same with the long aim line: five rows at the top, so the line runs
// from the shooter up to them, turning at both walls on the way.
void BM_RoundFrameLongAimLine(benchmark::State& state) {
    quietLog();
    GameData::resetForTests();
    PropsController::resetForTests();
    PropsController::createPropsController()->setSightLine(true);
    {
        tide::Engine engine;
        engine.clock().startAt(1700000000);
        addRoundPictures(engine);
        GameScene* round = startedRound(engine);
        fireWithAimLine(engine, round, {0, 240});
        BubbleSprite* shot = round->getFlyingBubble();
        const tide::Vec2 start = shot->getPosition();
        for (auto _ : state) {
            shot->setPosition(start);
            engine.runner().stepFrame(tide::LogicBackend::kFrameSeconds);
        }
        tide::Node* line = round->getBoardLayer()->getChildByTag(GameScene::kAimLineTag);
        state.counters["bubbles"] = static_cast<double>(round->getBubbleList().size());
        state.counters["dots"] = line ? static_cast<double>(line->getChildrenCount()) : 0;
    }
    PropsController::resetForTests();
    GameData::resetForTests();
    tide::setLogSink({});
}
BENCHMARK(BM_RoundFrameLongAimLine)->Unit(benchmark::kMicrosecond);

}  // namespace
