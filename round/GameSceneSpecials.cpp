// Where the round specials (combo fever and bombs, the power and colour
// bubbles, the big duck and the slow-down, all clear, last crazy, revive and
// pets) meet the board. Each hook takes the path the round takes while its
// prop, pet, use or state is absent: no fever, no power or colour uses, no
// duck, no slow-down, no revive, no pet.
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"

void GameScene::startComboFever() {
    // The third popping shot in a row earns a fever; until the fever's bombs
    // exist the shot is refilled like any other, so the fire slot is never empty.
    updateBullet();
}

void GameScene::feverShotFired() {
    if (petFeverOn && petFeverShotsLeft > 0) {
        petFeverShotsLeft -= 1;
        if (petFeverShotsLeft == 0) {
            outFeverSata();
            setColorAndPowerCanClick(true);
        }
        playEffect("effect/bubble_fever_start_vo.mp3");
    } else if (feverOn) {
        popStreak -= 1;
        if (popStreak <= 1) {
            feverOn = false;
            popStreak = 0;
            setColorAndPowerCanClick(true);
        }
        playEffect("effect/bubble_fever_start_vo.mp3");
    }
}

void GameScene::getFeverSata() {
    petFeverOn = true;
    petFeverShotsLeft = 2;
}

void GameScene::outFeverSata() {
    petFeverOn = false;
    petFeverShotsLeft = 0;
}

void GameScene::setFireBubbleToBomb() {
    // Only a running fever asks for a bomb; without bombs the shooter is refilled.
    updateBullet();
}

void GameScene::setBgSpriteDisPlayFrame(bool) {
    // The round keeps its own look while no fever runs.
}

void GameScene::bombLight() {}

void GameScene::bombAroundBubble(BubbleSprite*) {}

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

void GameScene::allClearLogic() {
    // The all-clear banner and its five new rows are not part of the board:
    // an empty board waits for the row timer.
}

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

bool GameScene::offerPaidRevive() {
    // Neither the revive prop nor the revive panel is in the round.
    return false;
}

void GameScene::startLastCrazy() {
    setBgSpriteDisPlayFrame(false);
    gameOverBlock = false;
    if (BubbleSprite* fire = getFireSprite()) fire->setVisible(false);
    lastCrazyOn = true;
    unschedule(kFlightTimer);
    // No power or colour uses are left to fire: the round ends.
    gameOverUI();
    setMenuClickable(false);
}

void GameScene::removeAllBubbleByRevive() {}

void GameScene::setScoreAndGoldByProps() {
    GameData* data = GameData::createGameData();
    const int state = PropsController::createPropsController()->getRandomPropsState();
    int bonus = 0;
    if (state >= 10 && state <= 12)
        bonus = static_cast<int>(data->getScoreValue() * (0.1 * (state - 9)));
    if (bonus > 0) data->setScoreValue(bonus);
    data->setPropBonusScore(bonus);
    if (state >= 7 && state <= 9) data->setGoldValue(data->getGoldValue() * (state - 6));
}
