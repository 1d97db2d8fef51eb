// The revive, carried out by the round's Revive special.
#include "round/GameScene.h"

// The round passes itself along only here; the other revive calls hand over no round.
bool GameScene::offerPaidRevive() {
    return revive_.offerPaid(*this);
}

void GameScene::revivieLayerClickCall(int type) {
    revive_.answered(type);
}

void GameScene::reviveUI() {
    revive_.showAngel();
}

void GameScene::revivePandaAnimateCall(tide::Node* angel) {
    revive_.angelRisen(angel);
}

// The node is not passed on, so angelGone() can't tell from this call which one finished.
void GameScene::removeReviveLayer(tide::Node*) {
    revive_.angelGone();
}

void GameScene::removeAllBubbleByRevive() {
    revive_.clearBoard();
}

void GameScene::reviveEffect() {
    revive_.sweep();
}
