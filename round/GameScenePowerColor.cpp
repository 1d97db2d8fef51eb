// The power and colour bubbles, carried out by the round's PowerColorButtons
// special.
#include "round/GameScene.h"

void GameScene::initPowerBubble() {
    powerColorButtons_.makeButtons();
}

void GameScene::setColorAndPowerCanClick(bool on) {
    powerColorButtons_.setCanClick(on);
}

// The point goes on unconverted, so the caller must give it in the coordinates that powerClicked()
// tests against.
bool GameScene::powerBubbleClicked(tide::Vec2 point) {
    return powerColorButtons_.powerClicked(point);
}

bool GameScene::colorBubbleClicked(tide::Vec2 point) {
    return powerColorButtons_.colorClicked(point);
}

void GameScene::spendPowerUse() {
    powerColorButtons_.spendPowerUse();
}

void GameScene::spendColorUse() {
    powerColorButtons_.spendColorUse();
}

// The timer's elapsed time is dropped: powerShotTick() takes no argument, so it can't learn from
// here how long the last frame took.
void GameScene::powerBubbleTouchOtherBubble(float) {
    powerColorButtons_.powerShotTick();
}

void GameScene::setAroundBubbleToYellow(BubbleSprite* bubble) {
    powerColorButtons_.turnAroundYellow(bubble);
}
