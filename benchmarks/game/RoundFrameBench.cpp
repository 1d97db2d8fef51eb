#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "benchmarks/game/BenchRound.h"
#include "engine/base/Log.h"
#include "engine/services/FrameCache.h"
#include "engine/services/TextureCache.h"
#include "props/PropsController.h"
#include "round/GameData.h"

namespace {

using namespace bench_round;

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
        fillBoard(round);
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
