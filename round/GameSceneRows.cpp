// Filling the board, the row timer, the shake and push of a new row, and the
// five-row refill.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "round/BubbleFaces.h"
#include "round/GameScene.h"
#include "round/RowPatterns.h"

namespace {

constexpr int kStartTopRow = kTopRow;
// Time between the start of the shake and the push, when bubbleShakeCall() lowers the board and
// adds the new row.
constexpr float kShakeSeconds = 0.5f;

// New rows look different every second, the same within one: the generator
// starts from the clock's whole seconds before every fill, push and refill.
void reseedFromClock() {
    tide::Engine& engine = tide::Engine::get();
    engine.random().seed(static_cast<long>(engine.clock().now()));
}

}  // namespace

// Makes a bubble and enters it in three places that have to agree: the board layer draws it,
// bubbleList_ holds it for the loops over the whole board, and its cell finds it by column and
// row. removeAllBubbles() undoes all three. The result is null, with nothing added, when the cell
// doesn't exist or the sprite can't be made.
BubbleSprite* GameScene::addBubbleToCell(int type, int column, int row, bool gap) {
    BubbleCell* cell = cellGrid_->getCell(column, row);
    if (!cell) return nullptr;
    BubbleSprite* bubble =
        BubbleSprite::spriteWithFile(BubbleSprite::imageForType(type), type, column, row);
    if (!bubble) return nullptr;
    bubble->setBubbleHasGap(gap);
    boardLayer_->addChild(bubble);
    bubble->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    const tide::Vec2 centre = bubbleCentre(column, row, gap);
    bubble->setPosition(centre);
    // This is the resting place. Shakes move only the drawn position, and stopLastRowAction() puts
    // the bubble back here.
    bubble->setPosInGame(centre);
    bubble->setScale(1);
    bubbleList_.emplace_back(bubble);
    setallBubbleEmotion(bubble);
    cell->setBubbleSprite(bubble);
    return bubble;
}

void GameScene::removeAllBubbles() {
    for (const auto& bubble : bubbleList_) {
        if (bubble->getParent()) bubble->removeFromParent();
        if (BubbleCell* cell = cellGrid_->getCell(bubble->getBubbleX(), bubble->getBubbleY()))
            if (cell->getBubbleSprite() == bubble.get()) cell->resetCell();
    }
    bubbleList_.clear();
}

void GameScene::initBubble() {
    removeAllBubbles();
    reseedFromClock();
    for (int r = kStartTopRow; r > kStartTopRow - startRowCount_; --r) {
        // The pattern is chosen once for each row, before its columns: getNewBubbleType() reads
        // the index stored by this call.
        setRowBubbleRandomValue();
        for (int c = 0; c < columnCount_; ++c) {
            const int type = getNewBubbleType(c);
            // Rows 11 and 9 are shifted, rows 12, 10 and 8 plain.
            addBubbleToCell(type, c, r, r % 2 == 1);
        }
    }
}

void GameScene::setRowBubbleRandomValue() {
    state_.rowPatternIndex = chooseRowPattern(state_.roundSeconds);
}

int GameScene::getNewBubbleType(int column) {
    return rowBubbleType(state_.rowPatternIndex, column, state_.roundSeconds);
}

// Goes by the round's time alone, without the row pattern that getNewBubbleType() also uses.
int GameScene::getGameBubbleType() {
    return randomColourAt(state_.roundSeconds);
}

// Each firing replaces the timer, because the interval depends on how many pushes have been
// counted. The first firing comes from the 9 second timer set in startGame(). When slowLogic()
// answers true, the push has already been counted, but no shake starts and no row comes this time.
void GameScene::addBubbleSchedular(float) {
    state_.rowPushCount += 1;
    unschedule(kRowTimer);
    state_.rowInterval = rowIntervalAfter(state_.rowPushCount);
    // A slow-down that starts now owns the timer: its countdown hands it back.
    if (slowLogic()) {
        schedule(
            kCountDownTimer, [this](float dt) { countDownSchedular(dt); }, 1.0f);
        return;
    }
    schedule(
        kRowTimer, [this](float dt) { addBubbleSchedular(dt); }, state_.rowInterval);
    topBubbleStartShake();
}

void GameScene::topBubbleStartShake() {
    stopLastRowAction();
    for (const auto& bubble : bubbleList_) {
        // A knock-back still running would go on moving the bubble while it shakes, so it ends
        // before the bubble is set back to rest.
        bubble->stopActionByTag(kKnockBackActionTag);
        bubble->stopActionByTag(kTrembleActionTag);
        bubble->setPosition(bubble->getPosInGame());
        auto* up = tide::MoveBy::create(0.01f, tide::Vec2(0, 5));
        auto* shake = tide::RepeatForever::create(tide::Sequence::create({up, up->reverse()}));
        shake->setTag(kShakeActionTag);
        bubble->runAction(shake);
    }
    // The shake repeats forever, so this delayed call on the board layer is what ends it, half a
    // second later.
    boardLayer_->runAction(
        tide::Sequence::create({tide::DelayTime::create(kShakeSeconds),
                                tide::CallFunc::create([this] { bubbleShakeCall(); })}));
}

// Carries out the push once the shake is over. The bubbles on the board are lowered before
// addBubbleOnTop() runs, so the new row is not lowered with them. The die line is tested last,
// when the cells have moved too.
void GameScene::bubbleShakeCall() {
    for (const auto& bubble : bubbleList_) {
        bubble->stopActionByTag(kShakeActionTag);
        bubble->stopActionByTag(kKnockBackActionTag);
        bubble->stopActionByTag(kTrembleActionTag);
        // Counted from the resting place, since the drawn position may be up to 5 off in mid-shake
        // and the error would add up with each push.
        const tide::Vec2 lowered = bubble->getPosInGame() - tide::Vec2(0, kCellSpacing);
        bubble->setPosition(lowered);
        bubble->setPosInGame(lowered);
    }
    addBubbleOnTop();
    duckLogic();
    lastRowLogic();
    if (getDieLine()) gameOver();
}

void GameScene::addBubbleOnTop() {
    // The new row is shifted when the top row is plain and the other way round;
    // an empty top row gives a shifted one.
    const bool gap = !cellGrid_->getTopRowBubbleHasGap();
    // The gap had to be read before this call, which hands the top row's bubbles to the row below.
    updateCell();
    reseedFromClock();
    setRowBubbleRandomValue();
    for (int c = 0; c < columnCount_; ++c) addBubbleToCell(getNewBubbleType(c), c, kTopRow, gap);
    playEffect("effect/bubble_newline.mp3");
}

// Works from the bottom up, so that row 1 has gone to row 0 before row 2 moves into row 1. From
// the top down, each row would overwrite the next one before that had moved.
void GameScene::updateCell() {
    // Row 0 stays: a bubble there has already ended the round.
    for (int r = 1; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            BubbleCell* from = cellGrid_->getCell(c, r);
            BubbleSprite* bubble = from->getBubbleSprite();
            if (!bubble) continue;
            // The bubble's own row must follow its cell, because removeAllBubbles() looks the cell
            // up by it.
            bubble->setBubbleY(r - 1);
            cellGrid_->getCell(c, r - 1)->setBubbleSprite(bubble);
            from->setBubbleSprite(nullptr);
        }
    }
}

void GameScene::stopAddBubblerFromTop() {
    unschedule(kRowTimer);
    // Also cancels a shake's pending push.
    boardLayer_->stopAllActions();
    for (const auto& bubble : bubbleList_) {
        bubble->stopActionByTag(kShakeActionTag);
        bubble->stopActionByTag(kTrembleActionTag);
    }
}

void GameScene::stopLastRowAction() {
    for (const auto& bubble : bubbleList_) {
        bubble->stopActionByTag(kTrembleActionTag);
        bubble->stopActionByTag(kShakeActionTag);
        bubble->setPosition(bubble->getPosInGame());
    }
}

// Refills the top five rows after move5Row() has made room. The old top row's shift is read first,
// as the move changes what lies there. If that row was shifted, rows 11 and 9 are shifted and rows
// 12, 10 and 8 plain; otherwise it is the other way round.
void GameScene::addfiveRowBubble() {
    const bool topGap = cellGrid_->getTopRowBubbleHasGap();
    cellGrid_->move5Row(idleFaces_);
    reseedFromClock();
    for (int r = kTopRow; r > kTopRow - 5; --r) {
        setRowBubbleRandomValue();
        // Rows keep alternating with the two rows that came down.
        const bool gap = topGap ? r % 2 == 1 : r % 2 == 0;
        for (int c = 0; c < columnCount_; ++c) {
            BubbleSprite* bubble = addBubbleToCell(getNewBubbleType(c), c, r, gap);
            if (!bubble) continue;
            const tide::Vec2 rest = bubble->getPosInGame();
            // Only the picture starts higher up. The cell and the resting place already hold the
            // final values while the bubble slides in.
            bubble->setPosition(rest + tide::Vec2(0, CellParent::kFiveRowsDrop));
            bubble->runAction(tide::MoveTo::create(CellParent::kFiveRowMoveSeconds, rest));
        }
    }
}

void GameScene::fiveRowDropedCall() {
    state_.boardSettled = true;
    if (BubbleSprite* fire = getFireSprite()) fire->setVisible(true);
    if (state_.pandaSprite) state_.pandaSprite->stopAllActions();
    pet_.walkAgain();
}

bool GameScene::topBubbleShouldGap(CellParent* grid) const {
    return grid && grid->model().topRowGap();
}

void GameScene::setallBubbleEmotion(BubbleSprite* bubble) {
    idleFaces_.start(bubble);
}

void GameScene::setallBubbleCry() {
    for (const auto& bubble : bubbleList_) showCryingFace(bubble.get());
}
