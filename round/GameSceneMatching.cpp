// Matching a settled shot, popping its group, and dropping the bubbles that
// lost their hold on the top row as gold coins.
#include <algorithm>
#include <array>
#include <string>

#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "round/ScoreFormula.h"
#include "ui/RandomHelpers.h"

namespace {

constexpr int kGoldPerBubble = 10;
constexpr float kPopFrameSeconds = 0.05f;
// Bubble i of a group waits i times this before it pops, so the fifth starts after 0.18 seconds.
constexpr float kPopDelayStep = 0.045f;
constexpr float kCoinDelayStep = 0.05f;
constexpr float kCoinFloor = 100;
constexpr float kCoinFallSpeed = 1200;

// Tested from the largest size down, so 4 and 5 share a sound, as do 6 and 7. Anything below 4
// gets the last one.
const char* popSoundFor(int groupSize) {
    if (groupSize >= 8) return "effect/bubble_pop8.mp3";
    if (groupSize >= 6) return "effect/bubble_pop5.mp3";
    if (groupSize >= 4) return "effect/bubble_pop4.mp3";
    return "effect/bubble_pop3.mp3";
}

}  // namespace

void GameScene::setAllBubbleCheck() {
    for (const auto& bubble : bubbleList_) bubble->setBubbleChecked(false);
}

// Appends to the list without clearing it, so the caller must do that first. The references keep
// the bubbles alive once their cells are emptied.
void GameScene::findSameColor(int column, int row, int type,
                              std::vector<tide::RefPtr<BubbleSprite>>& list) {
    for (const CellCoord& at : cellGrid_->model().sameColourGroup(column, row, type))
        list.emplace_back(cellGrid_->getBubble(at.column, at.row));
}

// Scores and pops the group around a settled shot. Unless the shot is null or a bomb, the shooter
// is refilled here, by updateBullet or by the start of the fever, so callers must not refill it
// again.
void GameScene::findSameBubble(BubbleSprite* shot) {
    if (!shot) return;
    tide::RefPtr<BubbleSprite> keep = shot;
    const int type = shot->getBubbleType();
    matchList_.clear();
    findSameColor(shot->getBubbleX(), shot->getBubbleY(), type, matchList_);
    const int n = static_cast<int>(matchList_.size());
    // Bombs explode on their own.
    if (type == kBombBubble) return;

    GameData* data = GameData::createGameData();
    // A group of one or two stays on the board and ends both the streak and the combo.
    if (n < 3) {
        state_.popStreak = 0;
        data->setCombomCountClear();
        updateBullet();
        return;
    }

    state_.popStreak += 1;
    // Only the pop that brings the streak to exactly 3 starts the fever, in place of the normal
    // refill. During a fever or last crazy the third pop just refills.
    if (state_.popStreak == 3 && !state_.feverOn && !state_.lastCrazyOn)
        startComboFever();
    else
        updateBullet();

    // Credited with the combo value from before this shot's combo step...
    const int groupPoints = n * calculateScore(n);
    const bool petColour = type == state_.petBubbleColour;
    data->setScoreValue(petColour ? raiseByMultiple(groupPoints, state_.petMultiple) : groupPoints);

    const int combo = data->getCombomValue();
    // With the combo at 1, the first pop of a streak leaves it alone and the second raises it.
    // Above 1, each matching shot does.
    if (combo > 1 || state_.popStreak == 2) data->setCombomValueAdd();

    // ...while the popups show the points at the grown combo value.
    if (petColour)
        addTotleBubbleScoreSpriteWithPet(
            matchList_, raiseByMultiple(n * calculateScore(n), state_.petMultiple));
    else
        addTotleBubbleScoreSprite(matchList_, 0, false);
    // The group is popped from a copy: popping empties cells the list still names.
    const std::vector<tide::RefPtr<BubbleSprite>> group = matchList_;
    blastBubble(group);
}

// The points worked out here go only to the popups. The score itself is credited by findSameBubble
// before it calls this.
void GameScene::blastBubble(const std::vector<tide::RefPtr<BubbleSprite>>& list) {
    const int n = static_cast<int>(list.size());
    playEffect(popSoundFor(n));
    for (int i = 0; i < n; ++i) {
        BubbleSprite* bubble = list[i].get();
        int points = calculateScore(n);
        // Checked for each bubble, so a list of mixed colours raises only those of the pet's
        // colour.
        if (bubble->getBubbleType() == state_.petBubbleColour)
            points = raiseByMultiple(points, state_.petMultiple);
        blastOneBubble(bubble, i);
        addOneBubbleScoreSprite(bubble->getPosition(), n, points, i);
    }
}

// The cell is emptied at once, while the sprite is still popping, so a hang check made right after
// the pop already finds it free. The local reference keeps the bubble valid to the last line, even
// when the animation step takes it off its parent immediately.
void GameScene::blastOneBubble(BubbleSprite* bubble, int index) {
    tide::RefPtr<BubbleSprite> keep = bubble;
    bubble->setBlasting(true);
    if (BubbleCell* cell = cellGrid_->getCell(bubble->getBubbleX(), bubble->getBubbleY()))
        cell->resetCell();
    blastBubbleAnimate(bubble, index);
    removeFromBubbleList(bubble);
}

void GameScene::blastBubbleAnimate(BubbleSprite* bubble, int index) {
    // A duck plays no pop: it leaves its parent at once, without cleanup, and the board is marked
    // as having none.
    if (bubble->getBubbleType() == kDuckBubble) {
        state_.duckOnBoard = false;
        bubble->removeFromParentAndCleanup(false);
        return;
    }
    // The idle face would put the bubble's face back over the pop.
    bubble->stopIdleFace();
    bubble->setZOrder(RoundLayout::kAirZOrder);
    // The frames "<type><frame>.png", frames 0 to 7.
    const std::string frames = std::to_string(bubble->getBubbleType()) + "%d.png";
    auto* pop = tide::Animate::create(
        tide::Animation::createWithNumberedFrameNames(frames, 0, 7, kPopFrameSeconds));
    // Bubble 4 waits 0.18 seconds and plays eight frames in 0.4, so it is removed after about 0.58
    // seconds.
    bubble->runAction(tide::Sequence::create(
        {tide::DelayTime::create(static_cast<float>(index) * kPopDelayStep), pop,
         tide::CallFuncN::create([this](tide::Node* node) { bubbleBlastCall(node); })}));
}

void GameScene::bubbleBlastCall(tide::Node* node) {
    auto* bubble = static_cast<BubbleSprite*>(node);
    // A bubble marked duck-over is detached without cleanup, and its blasting flag is cleared,
    // since hang checks skip bubbles that still carry it.
    if (!bubble->getDuckOver()) {
        bubble->removeFromParentAndCleanup(true);
    } else {
        bubble->removeFromParentAndCleanup(false);
        bubble->setBlasting(false);
    }
}

// The flag is both input and result: once false it stays false, and an outside, empty or blasting
// position leaves it as it was. A given start bubble replaces only the lookup; the cell tested is
// still column and row.
void GameScene::bubbleIsConnectToTop(int column, int row, bool& hanging, BubbleSprite* start) {
    if (!hanging || !insideBoard(column, row)) return;
    BubbleSprite* bubble = start ? start : cellGrid_->getBubble(column, row);
    if (!bubble || bubble->getBlasting()) return;
    const std::vector<CellCoord> cut = cellGrid_->model().hangingCells();
    hanging = std::find(cut.begin(), cut.end(), CellCoord{column, row}) != cut.end();
}

// Marks the cut-off cells in a flat table, column by column, so that each bubble needs one lookup
// instead of a search.
void GameScene::getHangBubbleArray() {
    hangList_.clear();
    std::array<bool, kBoardColumns * kBoardRows> cut{};
    for (const CellCoord& at : cellGrid_->model().hangingCells())
        cut[at.column * kBoardRows + at.row] = true;
    for (const auto& bubble : bubbleList_) {
        const int type = bubble->getBubbleType();
        // Bombs and ducks never fall.
        if (bubble->getBlasting() || type == kBombBubble || type == kDuckBubble) continue;
        const int column = bubble->getBubbleX();
        const int row = bubble->getBubbleY();
        // The board test must come first, as it guards the table index. A bubble outside the board
        // counts as hanging.
        if (!insideBoard(column, row) || cut[column * kBoardRows + row])
            hangList_.push_back(bubble);
    }
}

// Hands the cut-off bubbles to the caller and leaves hangList_ empty. Their cells and places in
// bubbleList_ are untouched.
std::vector<tide::RefPtr<BubbleSprite>> GameScene::takeHangBubbles() {
    getHangBubbleArray();
    std::vector<tide::RefPtr<BubbleSprite>> cut;
    cut.swap(hangList_);
    return cut;
}

void GameScene::checkBubbleIsHang(float) {
    getHangBubbleArray();
    removeHangBubble();
}

// hangList_ must stay full until the loop ends, because hangBubbleAnimate reads its size to choose
// the sounds.
void GameScene::removeHangBubble() {
    const int n = static_cast<int>(hangList_.size());
    if (n == 0) return;
    // The fall takes the bubbles off the list; walk a copy.
    const std::vector<tide::RefPtr<BubbleSprite>> falling = hangList_;
    for (int i = 0; i < n; ++i) {
        hangBubbleAnimate(falling[i].get(), i);
        resetCellWithBubble(falling[i].get());
    }
    // Paid in one sum before any coin lands: five bubbles bring 50.
    GameData::createGameData()->setGoldValue(n * kGoldPerBubble);
    hangList_.clear();
}

void GameScene::hangBubbleAnimate(BubbleSprite* bubble, int index) {
    tide::RefPtr<BubbleSprite> keep = bubble;
    // Taken now and captured by value, since hangList_ is cleared before the later sounds play.
    const int coins = static_cast<int>(hangList_.size());
    SoundMgr::createSoundMgr()->playGoldChangeEffect(coins);
    // A coin keeps none of the bubble's own motions or faces.
    bubble->stopIdleFace();
    for (int tag : {kShakeActionTag, kTrembleActionTag, kKnockBackActionTag})
        bubble->stopActionByTag(tag);
    bubble->setZOrder(RoundLayout::kAirZOrder);
    if (tide::Texture* coin = tide::Engine::get().textures().addImage("gold/gold1.png")) {
        bubble->setTexture(coin);
        bubble->setTextureRect(tide::Rect(0, 0, 37, 33));
    }
    // removeHangBubble takes the bubble off again through resetCellWithBubble, which then finds
    // nothing to erase. shineCallBack relies on this call.
    removeFromBubbleList(bubble);

    const tide::Vec2 start = bubble->getPosition();
    tide::RefPtr<tide::Animation> spin =
        tide::Animation::createWithNumberedFiles("gold/gold%d.png", 1, 8, 0.1f);
    // From y 700 the fall covers 600 and takes 0.5 seconds. A start below the floor is held at 0,
    // as the time would otherwise be negative.
    const float fallSeconds = std::max(0, static_cast<int>(start.y - kCoinFloor)) / kCoinFallSpeed;
    // Coins from the left half roll off to x 0, the others to x 640.
    const tide::Vec2 away(start.x < 321 ? 0 : 640, kCoinFloor);
    bubble->runAction(tide::Sequence::create(
        {tide::DelayTime::create(static_cast<float>(index) * kCoinDelayStep),
         // The spin runs for as long as the coin is on the screen.
         tide::CallFuncN::create([spin](tide::Node* node) {
             // Run as an action of its own: an endless repeat inside the sequence would never let
             // the next step begin.
             node->runAction(tide::RepeatForever::create(tide::Animate::create(spin.get())));
         }),
         tide::JumpBy::create(0.1f, tide::Vec2(20, 0), 40, 1),
         tide::CallFunc::create([this, coins] { goldDropSoundCall(coins); }),
         tide::MoveTo::create(fallSeconds, tide::Vec2(start.x, kCoinFloor)),
         tide::CallFunc::create([this, coins] { goldDropONGroundSoundCall(coins); }),
         tide::JumpTo::create(0.5f, away, 20, 1),
         tide::CallFuncN::create([this](tide::Node* node) { goldItemDropCall(node); })}));
}

// Turns a shining bubble into a coin, with a random index to vary its delay. Unlike
// removeHangBubble, this neither empties the cell nor pays gold.
void GameScene::shineCallBack(tide::Node* node) {
    auto* bubble = static_cast<BubbleSprite*>(node);
    bubble->setScale(1);
    bubble->removeChildByTag(RoundLayout::kShineTag);
    hangBubbleAnimate(bubble, randfromto(1, 5));
}

void GameScene::goldDropSoundCall(int coins) {
    SoundMgr::createSoundMgr()->playGoldDropEffect(coins);
}

void GameScene::goldDropONGroundSoundCall(int coins) {
    SoundMgr::createSoundMgr()->playGoldOnGroundEffect(coins);
}

void GameScene::goldItemDropCall(tide::Node* node) {
    // The cleanup also ends the endless spin.
    node->removeFromParentAndCleanup(true);
}
