/*
 * Turns a bubble near the death line into a tappable duck and clears the rows around it when it is
 * used. check() picks the bubble, hides its neighbours and records the duck in the round state,
 * where touches() and tapped() find it. A tap scores the three rows and empties their cells at
 * once, while the bubbles themselves disappear later, through ring animations or, for hidden ones,
 * timers. Those late callbacks read the points per bubble from the round state and may run after a
 * new duck has been placed.
 */
#include "round/specials/BigDuck.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/LabelAtlas.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/RoundLayout.h"
#include "round/ScoreFormula.h"
#include "ui/RandomHelpers.h"

namespace {

constexpr int kDuckRow = 11;
constexpr int kDuckFavouriteType = 4;
constexpr float kDuckSize = 210;
constexpr float kDuckPulseSeconds = 0.25f;
constexpr float kDuckCircleScale = 3;
// Each bubble of the duck's rows pays this much, less once the frogs have changed.
constexpr int kDuckRowPoints = 684;
constexpr int kLateDuckRowPoints = 154;
constexpr float kLateSeconds = 120;
constexpr float kRingFadeSeconds = 0.5f;
constexpr uint8_t kShineOpacity = 222;
constexpr int kGoldPerBubble = 10;

tide::Vec2 centreOf(const tide::Node* node) {
    return tide::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

// When the clearing ring of a bubble in the duck's rows ends: sideways from
// the duck, the row above first, then the duck's row, then the row below.
float ringDelay(int row, int column, int duckRow, int duckColumn) {
    // This is the wait before a ring appears; its fade of 0.5 s comes on top. With the duck in
    // column 4, a bubble of this row in column 4 waits 0.2 s and one in column 1 waits 0.35 s;
    // from four columns away the wait reaches the 0.4 s of the duck's own row.
    if (row > duckRow) {
        const int apart = column > duckColumn ? column - duckColumn : duckColumn - column;
        return 0.05f * static_cast<float>(apart) + 0.2f;
    }
    return row == duckRow ? 0.4f : 0.6f;
}

}  // namespace

// The point must be in the coordinates of the duck's parent, as the bounding box is. The box
// follows the pulse, so a duck 210 wide can be hit across up to 231.
bool BigDuck::touches(tide::Vec2 point) const {
    const RoundState& s = round_.roundState();
    return s.duckOnBoard && s.duckSprite && s.duckSprite->boundingBox().containsPoint(point);
}

void BigDuck::check() {
    // Runs on every call, even when no duck can be placed, so it has to stay ahead of the early
    // return.
    round_.deathLineLogic();
    PropsController* props = PropsController::createPropsController();
    if (state().duckOnBoard || !props->getBigDuck() || !round_.NearDeathState() ||
        props->getBigDuckCount() < 1)
        return;
    tide::RefPtr<BubbleSprite> duck = choose();
    if (!duck) return;

    // A missing picture does not stop the change: the bubble keeps its old look but still becomes
    // the duck in type and state.
    if (tide::Texture* picture = tide::Engine::get().textures().addImage("duck.png")) {
        duck->setTexture(picture);
        duck->setTextureRect(tide::Rect(0, 0, kDuckSize, kDuckSize));
    }
    duck->setZOrder(RoundLayout::kAirZOrder);
    duck->runAction(tide::RepeatForever::create(
        tide::Sequence::create({tide::ScaleTo::create(kDuckPulseSeconds, 1.1f),
                                tide::ScaleTo::create(kDuckPulseSeconds, 1.0f)})));
    // An idle face still running could put the bubble's own picture back over the duck.
    duck->stopIdleFace();
    hideNeighbours(duck.get());
    // Bombs::explode() passes over this type, so a bomb cannot destroy the duck.
    duck->setBubbleType(kDuckBubble);
    tide::Sprite* circle = tide::Sprite::create("circle.png");
    circle->setPosition(centreOf(duck.get()));
    circle->setScale(kDuckCircleScale);
    duck->addChild(circle, -1);
    state().duckSprite = duck;
    state().duckOnBoard = true;
}

// Scans the whole row once, remembering the favourite type and whether there is any candidate.
// Without a favourite it draws columns until one holds a candidate, so blocked and empty columns
// just cost another draw.
BubbleSprite* BigDuck::choose() {
    // A hidden bubble under an earlier duck, or one already popping, is no candidate.
    const CellParent& grid = *round_.getCellGrid();
    auto candidate = [&grid](int column) -> BubbleSprite* {
        const BoardModel::Cell& cell = grid.model().cell(column, kDuckRow);
        const bool free = cell.type != BoardModel::kEmpty && !cell.duckOver && !cell.blasting;
        return free ? grid.getBubble(column, kDuckRow) : nullptr;
    };
    BubbleSprite* chosen = nullptr;
    bool any = false;
    for (int c = 0; c < kBoardColumns; ++c) {
        BubbleSprite* bubble = candidate(c);
        if (!bubble) continue;
        any = true;
        // A later match replaces an earlier one: with type 4 in columns 2 and 7, column 7 becomes
        // the duck.
        if (grid.model().at(c, kDuckRow) == kDuckFavouriteType) chosen = bubble;
    }
    if (chosen) return chosen;
    // An empty row 11 would keep the random draw going forever.
    if (!any) return nullptr;
    while (!chosen) chosen = candidate(randfromto(0, kBoardColumns));
    return chosen;
}

void BigDuck::hideNeighbours(BubbleSprite* duck) {
    std::vector<BubbleCell*> cells;
    round_.getCellGrid()->getAroundCell(duck, duck->getBubbleX(), duck->getBubbleY(),
                                        duck->getBubbleHasGap(), cells);
    // Holds references, so the bubbles outlive whatever the pop does to them during the loop
    // below.
    std::vector<tide::RefPtr<BubbleSprite>> around;
    for (BubbleCell* cell : cells)
        if (BubbleSprite* bubble = cell->getBubbleSprite()) around.push_back(bubble);
    const int n = static_cast<int>(around.size());
    // A duck with no neighbours pops nothing and shows no number.
    if (n == 0) return;

    // The score formula gives the points of one bubble in a group of n, so the group pays n times
    // that.
    const int points = n * calculateScore(n);
    round_.addTotleBubbleScoreSprite(around, points, false);
    GameData::createGameData()->setScoreValue(points);
    for (const auto& bubble : around) {
        // The cells are deliberately not reset here, as the hidden bubbles still hold the duck to
        // the board. The duck-over mark also keeps bombs off them and sends them down the timer
        // path in clearBubbles().
        bubble->setBlasting(true);
        bubble->setDuckOver(true);
        round_.blastBubbleAnimate(bubble.get(), 0);
        round_.addOneBubbleScoreSprite(bubble->getPosition(), n, 0, 0);
    }
}

// Returns false without touching anything when there is no duck, no use left or the point misses
// it. Otherwise the order matters: the cells are emptied first, then the bubbles that lost their
// hold are dropped, and the duck is forgotten last because clearRows() and clearBubbles() need its
// position.
bool BigDuck::tapped(tide::Vec2 point) {
    if (!state().duckOnBoard || PropsController::createPropsController()->getBigDuckCount() <= 0 ||
        !touches(point))
        return false;
    state().duckSprite->stopAllActions();
    clearRows();
    dropCutOff();
    round_.removeLine();
    round_.allClearLogic();
    // The duck flag is cleared only below, and while it is set this call does the death-line step
    // without placing a duck. Clearing it earlier could let a new duck be placed here, only to be
    // forgotten by the next two lines.
    check();
    state().duckSprite = nullptr;
    state().duckOnBoard = false;
    PropsController* props = PropsController::createPropsController();
    props->setBigDuckCount(props->getBigDuckCount() - 1);
    return true;
}

void BigDuck::clearRows() {
    if (!state().duckSprite) return;
    // Read from the sprite rather than taken as row 11, so the cleared rows follow the duck's
    // present place.
    const int duckRow = state().duckSprite->getBubbleY();
    std::vector<tide::RefPtr<BubbleSprite>> list;
    for (const auto& bubble : round_.getBubbleList()) {
        const int row = bubble->getBubbleY();
        if (row >= duckRow - 1 && row <= duckRow + 1) list.push_back(bubble);
    }
    // Kept in the round state because the rings and timers show it later. For 20 bubbles the total
    // is 13680 before 120 s and 3080 from exactly 120 s on.
    state().duckRowPoints =
        state().roundSeconds >= kLateSeconds ? kLateDuckRowPoints : kDuckRowPoints;
    const int n = static_cast<int>(list.size());
    GameData::createGameData()->setScoreValue(n * state().duckRowPoints);
    round_.addTotleBubbleScoreSprite(list, n * state().duckRowPoints, false);
    clearBubbles(list);
}

void BigDuck::clearBubbles(const std::vector<tide::RefPtr<BubbleSprite>>& list) {
    if (!state().duckSprite) return;
    const int duckRow = state().duckSprite->getBubbleY();
    const int duckColumn = state().duckSprite->getBubbleX();
    for (const auto& bubble : list) {
        // The cell is emptied only if it still holds this very bubble, so another bubble that has
        // taken the place is not lost.
        if (BubbleCell* cell =
                round_.getCellGrid()->getCell(bubble->getBubbleX(), bubble->getBubbleY()))
            if (cell->getBubbleSprite() == bubble.get()) cell->resetCell();
        bubble->setBlasting(true);
        const float delay =
            ringDelay(bubble->getBubbleY(), bubble->getBubbleX(), duckRow, duckColumn);

        if (bubble->getDuckOver()) {
            // A hidden bubble is off the screen, where a ring of its own would
            // never run: its clearing ends on the round's clock instead, at the
            // moment its ring would have faded.
            bubble->stopAllActions();
            bubble->stopIdleFace();
            bubble->removeFromParentAndCleanup(false);
            // Once off its parent the bubble is kept alive by this reference, which the timer's
            // callback holds until it has run.
            tide::RefPtr<BubbleSprite> hidden = bubble;
            // The counter gives each hidden bubble a key of its own, so that their timers do not
            // collide. One column aside in the row above, the timer fires after 0.25 + 0.5 = 0.75
            // s.
            const std::string key = "duckRowBubble" + std::to_string(state().duckRowTimerCount++);
            round_.roundNode().scheduleOnce(
                key,
                [this, hidden](float) {
                    round_.addOneBubbleScoreSprite(hidden->getPosition(), 1, state().duckRowPoints,
                                                   0);
                    round_.removeFromBubbleList(hidden.get());
                },
                delay + kRingFadeSeconds);
            continue;
        }
        tide::Sprite* circle = tide::Sprite::create("circle.png");
        circle->setPosition(centreOf(bubble.get()));
        circle->setOpacity(0);
        bubble->addChild(circle);
        // The ring stays invisible during its wait, then shows at full strength and fades. In the
        // duck's row it appears at 0.4 s and the bubble pops at 0.9 s.
        circle->runAction(tide::Sequence::create(
            {tide::DelayTime::create(delay),
             tide::CallFuncN::create([](tide::Node* node) { node->setOpacity(255); }),
             tide::FadeOut::create(kRingFadeSeconds),
             tide::CallFuncN::create([this](tide::Node* node) { ringEnded(node); })}));
    }
}

void BigDuck::ringEnded(tide::Node* circle) {
    if (!circle) return;
    // The parent has to be read before the ring is removed, since a removed node has none. The
    // reference keeps the bubble alive through the pop and its removal from the bubble list.
    tide::RefPtr<BubbleSprite> bubble = dynamic_cast<BubbleSprite*>(circle->getParent());
    circle->removeFromParentAndCleanup(true);
    if (!bubble) return;
    // The pop of a used duck clears the duck flag; a new duck placed since
    // then must keep it.
    const bool duckStillOn = state().duckOnBoard;
    round_.blastBubbleAnimate(bubble.get(), 0);
    // For example, a duck tapped at 0 s pops at 0.9 s; if a new one was placed at 0.5 s, the flag
    // saved as true is put back here.
    if (bubble.get() != state().duckSprite.get()) state().duckOnBoard = duckStillOn;
    round_.addOneBubbleScoreSprite(bubble->getPosition(), 1, state().duckRowPoints, 0);
    round_.removeFromBubbleList(bubble.get());
    bubble->setBlasting(true);
}

void BigDuck::dropCutOff() {
    const std::vector<tide::RefPtr<BubbleSprite>> falling = round_.takeHangBubbles();
    const int n = static_cast<int>(falling.size());
    if (n == 0) return;
    // Seven bubbles cut off give 70 gold, credited at once and not as each one falls.
    GameData::createGameData()->setGoldValue(n * kGoldPerBubble);
    for (const auto& bubble : falling) {
        round_.resetCellWithBubble(bubble.get());
        tide::Sprite* shine = tide::Sprite::create("circle1.png");
        shine->setPosition(centreOf(bubble.get()));
        shine->setOpacity(kShineOpacity);
        bubble->addChild(shine, 1, RoundLayout::kShineTag);
        // Each bubble shrinks to half size, then waits a random time of up to a second, so that
        // the group does not fall all at once.
        bubble->runAction(tide::Sequence::create(
            {tide::ScaleTo::create(0.05f, 0.5f), tide::DelayTime::create(randomBetweenFloat(0, 1)),
             tide::CallFuncN::create([this](tide::Node* node) { round_.shineCallBack(node); })}));
    }
}
