// Where the round specials (the power and colour bubbles, the big duck and
// the slow-down, all clear, last crazy, revive and pets) meet the board. Each
// hook takes the path the round takes while its prop, pet, use or state is
// absent: no power or colour uses, no duck, no slow-down, no revive, no pet.
// The fevers and bombs have files of their own.
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"

void GameScene::initPowerBubble() {
    // Neither the power nor the colour prop is in the loadout: no buttons.
}

void GameScene::setColorAndPowerCanClick(bool) {}

bool GameScene::powerBubbleClicked(tide::Vec2) {
    // No power button: the tap falls through to the swap and firing tests.
    return false;
}

bool GameScene::colorBubbleClicked(tide::Vec2) {
    // No colour button: the tap falls through as well.
    return false;
}

void GameScene::powerBubbleTouchOtherBubble(float) {}

void GameScene::setAroundBubbleToYellow(BubbleSprite*) {}

void GameScene::duckLogic() {
    // The death-line step always runs first; no duck is placed without the big duck prop.
    deathLineLogic();
}

bool GameScene::slowLogic() {
    // No slow-down was drawn for this round.
    return false;
}

void GameScene::countDownSchedular(float) {
    unschedule(kCountDownTimer);
    slowCountdownOn = false;
    schedule(
        kRowTimer, [this](float dt) { addBubbleSchedular(dt); }, rowInterval);
}
