// The two end-of-board bonuses, carried out by the round's AllClear and
// LastCrazy specials, and the props' end-of-round bonus.
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"

void GameScene::allClearLogic() {
    allClear_.check();
}

void GameScene::clearUI() {
    allClear_.showBanner();
}

void GameScene::removeAllClearLayer(tide::Node* banner) {
    allClear_.bannerEnded(banner);
}

void GameScene::clearPandaAnimateCall() {
    allClear_.cheerEnded();
}

void GameScene::startLastCrazy() {
    lastCrazy_.start();
}

void GameScene::delayTimeToFireLastCrazy() {
    lastCrazy_.fire();
}

void GameScene::setScoreAndGoldByProps() {
    GameData* data = GameData::createGameData();
    const int state = PropsController::createPropsController()->getRandomPropsState();
    int bonus = 0;
    // States 10, 11 and 12 give 10, 20 and 30 percent of the current score, cut to a whole number:
    // state 11 at 1250 points gives 250.
    if (state >= 10 && state <= 12)
        bonus = static_cast<int>(data->getScoreValue() * (0.1 * (state - 9)));
    if (bonus > 0) data->setScoreValue(bonus);
    // Recorded for other states too, as 0.
    data->setPropBonusScore(bonus);
    // States 7, 8 and 9 pass one, two and three times the current gold. No state lies in both
    // ranges.
    if (state >= 7 && state <= 9) data->setGoldValue(data->getGoldValue() * (state - 6));
}
