// The combo fever (carried out by the round's ComboFever special) and the
// pet fever.
#include "round/GameScene.h"

void GameScene::startComboFever() {
    comboFever_.start();
}

void GameScene::feverShotFired() {
    comboFever_.shotFired();
}

void GameScene::getFeverSata() {
    state_.petFeverOn = true;
    state_.petFeverShotsLeft = 2;
}

void GameScene::outFeverSata() {
    state_.petFeverOn = false;
    state_.petFeverShotsLeft = 0;
}

void GameScene::setBgSpriteDisPlayFrame(bool on) {
    comboFever_.showLook(on);
}

void GameScene::addFireWorks() {
    comboFever_.addFireWorks();
}
