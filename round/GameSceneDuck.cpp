// The big duck and the slow-down, the two props that act only near death,
// carried out by the round's BigDuck and SlowDown specials.
#include "round/GameScene.h"

bool GameScene::touchOnDuck(tide::Vec2 point) const {
    return bigDuck_.touches(point);
}

void GameScene::duckLogic() {
    bigDuck_.check();
}

BubbleSprite* GameScene::findBigDuck() {
    return bigDuck_.choose();
}

void GameScene::bubbleAroundDuckRemove(BubbleSprite* duck) {
    bigDuck_.hideNeighbours(duck);
}

bool GameScene::duckClicked(tide::Vec2 point) {
    return bigDuck_.tapped(point);
}

void GameScene::removeBubbleInDuckRow() {
    bigDuck_.clearRows();
}

void GameScene::duckRowBubbleRemove(const std::vector<tide::RefPtr<BubbleSprite>>& list) {
    bigDuck_.clearBubbles(list);
}

void GameScene::duckCircleCall(tide::Node* circle) {
    bigDuck_.ringEnded(circle);
}

void GameScene::bubbleUnderTheDuckLogic() {
    bigDuck_.dropCutOff();
}

bool GameScene::slowLogic() {
    return slowDown_.start();
}

void GameScene::addSlowPanda() {
    slowDown_.showBanner();
}

void GameScene::countDownSchedular(float) {
    slowDown_.tick();
}
