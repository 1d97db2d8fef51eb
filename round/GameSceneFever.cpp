// The combo fever (carried out by the round's ComboFever special) and the
// pet fever (by its PetSpecial).
#include "round/GameScene.h"

void GameScene::startComboFever() {
    comboFever_.start();
}

void GameScene::feverShotFired() {
    comboFever_.shotFired();
}

void GameScene::getFeverSata() {
    pet_.enterFever();
}

void GameScene::outFeverSata() {
    pet_.leaveFever();
}

void GameScene::setBgSpriteDisPlayFrame(bool on) {
    comboFever_.showLook(on);
}

void GameScene::addFireWorks() {
    comboFever_.addFireWorks();
}
