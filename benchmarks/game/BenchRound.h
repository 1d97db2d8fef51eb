#pragma once

#include "app/GameApplication.h"
#include "engine/backend/logic/LogicBackend.h"
#include "engine/core/Engine.h"
#include "round/GameScene.h"

// The round the game's benchmarks measure, set up alike for stepping and
// for drawing.
namespace bench_round {

inline void step(tide::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.runner().stepFrame(tide::LogicBackend::kFrameSeconds);
}

// A round past its opening, with its rows stopped so the board stays as set.
inline GameScene* startedRound(tide::Engine& engine) {
    engine.runner().setDesignResolutionSize(GameApplication::kDesignSize);
    tide::Scene* scene = GameScene::scene();
    engine.runner().runWithScene(scene);
    GameScene* round = static_cast<GameScene*>(scene->getChildren().front().get());
    step(engine, 150);
    round->unschedule(GameScene::kRowTimer);
    return round;
}

// 100 bubbles in rows 3 to 12, the six colours in diagonal stripes.
inline void fillBoard(GameScene* round) {
    round->removeAllBubbles();
    for (int r = 3; r <= 12; ++r)
        for (int c = 0; c < kBoardColumns; ++c)
            round->addBubbleToCell(1 + (c + r) % 6, c, r, r % 2 == 1);
}

// Fires towards `target`, then keeps the aim line building every frame as
// while a finger rests on the board, with the shot still on its way (in play
// the two never meet: the line needs a bubble to fire, so the bench bubble is
// put in the fire slot at once).
inline void fireWithAimLine(tide::Engine& engine, GameScene* round, tide::Vec2 target) {
    engine.touches().touchBegan(0, target);
    step(engine, 1);
    engine.touches().touchEnded(0, target);
    if (BubbleSprite* next = round->getBenchSprite()) {
        next->setTag(GameScene::kFireTag);
        next->setPosition(350, 120);
    }
    round->schedule(GameScene::kAimLineTimer, [round](float dt) { round->lineSchedular(dt); });
}

}  // namespace bench_round
