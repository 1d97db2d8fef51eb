// The bombs' operations of the round, carried out by its Bombs special.
#include "round/GameScene.h"

void GameScene::setFireBubbleToBomb() {
    bombs_.intoShooter();
}

void GameScene::createNormalBomb() {
    bombs_.createNormalBomb();
}

void GameScene::createPetBomb() {
    bombs_.createPetBomb();
}

void GameScene::bombAroundBubble(BubbleSprite* bomb) {
    bombs_.explode(bomb);
}

void GameScene::addBombEffect(BubbleSprite* bubble) {
    bombs_.blast(bubble);
}

void GameScene::bombLight() {
    bombs_.flash();
}

void GameScene::bombLightCall(tide::Node* light) {
    bombs_.flashEnded(light);
}
