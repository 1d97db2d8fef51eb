// Where a flying bubble stops: the contact scan, snapping into the nearest
// free cell, the top row, and the resolution of the settled shot by its type.
#include <cmath>
#include <optional>

#include "app/SoundMgr.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/TransformActions.h"
#include "round/GameData.h"
#include "round/GameScene.h"

namespace {

using RoundLayout::kNoCellYet;
using RoundLayout::kNoTopCellYet;
constexpr float kKnockBackSeconds = 0.12f;

}  // namespace

void GameScene::bulletTouchBubble(float) {
    if (!state_.flyingBubble) return;
    // After the game-over step shots pass through the board to the top.
    if (state_.gameOverBlock) return;
    // Where the bubbles are drawn, trembling and knocked ones included.
    const std::optional<CellCoord> contact =
        findContact(state_.flyingBubble->getPosition(), [this](int c, int r, tide::Vec2& at) {
            const BubbleSprite* bubble = cellGrid_->getBubble(c, r);
            if (bubble) at = bubble->getPosition();
            return bubble != nullptr;
        });
    if (!contact) return;
    playEffect("effect/bubble_stick.mp3");
    unschedule(kFlightTimer);
    state_.flyingBubble->stopAllActions();
    tide::RefPtr<BubbleSprite> touched = cellGrid_->getBubble(contact->column, contact->row);
    snapNextTo(touched.get());
}

void GameScene::snapNextTo(BubbleSprite* touched) {
    const std::optional<BoardModel::Snap> snap = cellGrid_->model().snapBeside(
        {touched->getBubbleX(), touched->getBubbleY()}, state_.flyingBubble->getPosition());
    BubbleSprite* settled = nullptr;
    if (snap)
        settled = cloneBubbleFromBullet(cellGrid_->getCell(snap->cell.column, snap->cell.row),
                                        snap->centre, snap->gap);
    if (!settled) {
        resolveShotWithoutCell();
    } else {
        tide::RefPtr<BubbleSprite> keep = settled;
        const int type = settled->getBubbleType();
        if (type != kBombBubble && type != kColorBubble) conectBubbleCrash(settled);
        bulletConnect2Game(settled);
    }
    state_.shotInFlight = false;
}

void GameScene::resolveShotWithoutCell() {
    // Every cell around the touched bubble is taken. The shot is lost, but
    // the round goes on: it counts as a miss and the shooter is refilled, so
    // the fire slot never stays empty.
    if (state_.flyingBubble) state_.flyingBubble->removeFromParent();
    const bool bomb = state_.flyingBubble && state_.flyingBubble->getBubbleType() == kBombBubble;
    const bool colour = state_.flyingBubble && state_.flyingBubble->getBubbleType() == kColorBubble;
    const bool petBullet =
        state_.flyingBubble && state_.flyingBubble->getBubbleType() == kPetClearBubble;
    state_.flyingBubble = nullptr;
    if (state_.lastCrazyOn) {
        startLastCrazy();
        return;
    }
    // A lost board-clear bullet is fired all the same: uncounted, it would
    // refuse the swap for the rest of the round.
    if (petBullet) {
        pet_.bulletSettled();
        return;
    }
    // A lost colour shot ends its turn too: the buttons light again.
    if (colour) setColorAndPowerCanClick(true);
    if (bomb) {
        // A lost bomb still ends its turn like a bomb that settled: the
        // streak and combo stay, and after the last one the fever look goes.
        finishShot();
        if (state_.popStreak == 0) setBgSpriteDisPlayFrame(false);
        return;
    }
    state_.popStreak = 0;
    GameData::createGameData()->setCombomCountClear();
    updateBullet();
}

void GameScene::finishShot() {
    // During a fever every shot is a bomb; otherwise the bench bubble comes up.
    if (state_.feverOn)
        setFireBubbleToBomb();
    else
        updateBullet();
}

int GameScene::getClosestCellWithOutBubble(const std::vector<BubbleCell*>& cells,
                                           tide::Vec2 point) const {
    int best = -1;
    float bestDistance = kNoCellYet;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]->getBubbleSprite()) continue;
        const float distance = cells[i]->getCellPoint().distance(point);
        // Only a strictly nearer cell wins: ties go to the earlier neighbour.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

BubbleSprite* GameScene::cloneBubbleFromBullet(BubbleCell* cell, tide::Vec2 point, bool gap) {
    if (!state_.flyingBubble || !cell) return nullptr;
    BubbleSprite* bubble = BubbleSprite::spriteWithFile(state_.flyingBubble->getImage(),
                                                        state_.flyingBubble->getBubbleType(),
                                                        cell->getCellX(), cell->getCellY());
    if (!bubble) return nullptr;
    bubble->setPosition(point);
    bubble->setPosInGame(point);
    bubble->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    bubble->setScale(1);
    bubbleList_.emplace_back(bubble);
    boardLayer_->addChild(bubble);
    cell->setBubbleSprite(bubble);
    bubble->setBubbleHasGap(gap);
    state_.flyingBubble->removeFromParent();
    state_.flyingBubble = nullptr;
    return bubble;
}

void GameScene::bulletConnect2Game(BubbleSprite* bubble) {
    tide::RefPtr<BubbleSprite> keep = bubble;
    const int type = bubble->getBubbleType();
    if (type == kPetClearBubble) {
        pet_.bulletSettled();
        return;
    }
    if (type == kBombBubble) {
        bombLight();
        bombAroundBubble(bubble);
        finishShot();
        checkBubbleIsHang();
        if (state_.popStreak == 0) setBgSpriteDisPlayFrame(false);
    } else if (type == kColorBubble) {
        if (state_.lastCrazyOn) {
            // The shot is scored in full before the next step, which may end
            // the round and pay the props' bonus on the round's points and gold.
            setAroundBubbleToYellow(bubble);
            findSameBubble(bubble);
            checkBubbleIsHang();
            startLastCrazy();
            return;
        }
        setColorAndPowerCanClick(true);
        setAroundBubbleToYellow(bubble);
        findSameBubble(bubble);
        checkBubbleIsHang();
        playEffect("effect/bubble_power_pop_rainbow.mp3");
    } else {
        findSameBubble(bubble);
        checkBubbleIsHang();
    }
    allClearLogic();
    duckLogic();
    lastRowLogic();
    if (slowLogic()) {
        unschedule(kRowTimer);
        schedule(
            kCountDownTimer, [this](float dt) { countDownSchedular(dt); }, 1.0f);
    }
    if (getDieLine()) gameOver();
}

void GameScene::bulletCollsionTop() {
    unschedule(kFlightTimer);
    if (!state_.flyingBubble) return;
    const int type = state_.flyingBubble->getBubbleType();

    if (type == kPowerBubble && !state_.lastCrazyOn) {
        setColorAndPowerCanClick(true);
        state_.flyingBubble->removeFromParent();
        state_.flyingBubble = nullptr;
        state_.shotInFlight = false;
        finishShot();
        checkBubbleIsHang();
        allClearLogic();
        duckLogic();
        SoundMgr::createSoundMgr()->resetPowerEffect();
        return;
    }
    if (state_.lastCrazyOn && (type == kPowerBubble || type == kColorBubble)) {
        state_.flyingBubble->removeFromParent();
        state_.flyingBubble = nullptr;
        // What the shot cut off falls as gold before the round may end.
        checkBubbleIsHang();
        startLastCrazy();
        return;
    }

    const bool gap = topBubbleShouldGap(cellGrid_.get());
    const tide::Vec2 shot = state_.flyingBubble->getPosition();
    const std::optional<BoardModel::Snap> top = cellGrid_->model().snapToTop(shot, gap);
    if (!top) {
        // The whole top row is taken (a shot can slip past it only along a
        // wall): the shot is taken as touching the nearest top-row bubble and
        // goes to the nearest free cell around it.
        BubbleSprite* nearest = nullptr;
        float nearestDistance = kNoTopCellYet;
        for (int j = 0; j < kBoardColumns; ++j) {
            BubbleSprite* bubble = cellGrid_->getBubble(j, kTopRow);
            const float distance = bubble->getPosition().distance(shot);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = bubble;
            }
        }
        tide::RefPtr<BubbleSprite> touched = nearest;
        snapNextTo(touched.get());
        return;
    }

    BubbleCell* cell = cellGrid_->getCell(top->cell.column, kTopRow);
    tide::RefPtr<BubbleSprite> settled = cloneBubbleFromBullet(cell, top->centre, top->gap);
    if (!settled) {
        resolveShotWithoutCell();
        state_.shotInFlight = false;
        return;
    }
    // A board-clear bullet that touched nothing on its way up clears the
    // board as one that touched a bubble does.
    if (settled->getBubbleType() == kPetClearBubble) {
        bulletConnect2Game(settled.get());
        state_.shotInFlight = false;
        return;
    }
    if (settled->getBubbleType() == kBombBubble) {
        bombAroundBubble(settled.get());
        finishShot();
        checkBubbleIsHang();
        if (state_.popStreak == 0) setBgSpriteDisPlayFrame(false);
    } else {
        // A colour shot that touched nothing settles as it is, but its turn
        // ends all the same: the buttons light again.
        if (settled->getBubbleType() == kColorBubble) setColorAndPowerCanClick(true);
        conectBubbleCrash(settled.get());
        findSameBubble(settled.get());
        checkBubbleIsHang();
    }
    state_.shotInFlight = false;
    allClearLogic();
    duckLogic();
}

void GameScene::resetCellWithBubble(BubbleSprite* bubble) {
    if (!bubble) return;
    tide::RefPtr<BubbleSprite> keep = bubble;
    if (BubbleCell* cell = cellGrid_->getCell(bubble->getBubbleX(), bubble->getBubbleY()))
        cell->resetCell();
    removeFromBubbleList(bubble);
}

void GameScene::removeFromBubbleList(BubbleSprite* bubble) {
    for (auto it = bubbleList_.begin(); it != bubbleList_.end(); ++it) {
        if (it->get() == bubble) {
            bubbleList_.erase(it);
            return;
        }
    }
}

void GameScene::conectBubbleCrash(BubbleSprite* bubble) {
    std::vector<BubbleCell*> cells;
    cellGrid_->getAroundCell(bubble, bubble->getBubbleX(), bubble->getBubbleY(),
                             bubble->getBubbleHasGap(), cells);
    for (BubbleCell* cell : cells) {
        BubbleSprite* neighbour = cell->getBubbleSprite();
        if (!neighbour) continue;
        const float angle = cell->getCellAngle();
        const float e = angle > 90 && angle < 270 ? -4.0f : 4.0f;
        const tide::Vec2 push(e, e * std::tan(angle * 3.14159265f / 180.0f));
        auto* knock = tide::Sequence::create({tide::MoveBy::create(kKnockBackSeconds, push),
                                              tide::MoveBy::create(kKnockBackSeconds, push * -1)});
        knock->setTag(kKnockBackActionTag);
        neighbour->runAction(knock);
    }
}
