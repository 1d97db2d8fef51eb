#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Layer.h"
#include "round/BubbleSprite.h"
#include "round/CellParent.h"
#include "round/RoundState.h"

// What a special may see and do of the round it is part of: the round's
// state and board, its timers, and the few round steps the specials start.
// The round (GameScene) is the one implementation; a special keeps a
// reference to it and lives exactly as long as it.
//
// Everything is called on the main thread, from the round's own steps and
// from the call-backs of the actions and timers the specials start; the
// round's node outlives them all.
//
// A new special is one more class beside these, driven from the round's
// steps; what it needs of the round is added here, named as the round names
// it.
class PetSpecial;

class RoundContext {
  public:
    // Keys of the round's timers, on the round's node.
    static constexpr const char* kRowTimer = "addBubbleSchedular";
    static constexpr const char* kSecondsTimer = "secondSchedular";
    static constexpr const char* kFlightTimer = "bulletFlySchedule";
    static constexpr const char* kAimLineTimer = "lineSchedular";
    static constexpr const char* kCountDownTimer = "countDownSchedular";

    // ---- State and board ----
    virtual RoundState& roundState() = 0;
    virtual CellParent* getCellGrid() const = 0;
    virtual tide::Layer* getBoardLayer() const = 0;
    // In the order the bubbles came onto the board.
    virtual const std::vector<tide::RefPtr<BubbleSprite>>& getBubbleList() const = 0;
    // The bubble list handed over, the round's left empty: every bubble is
    // then the caller's to take off the board.
    virtual std::vector<tide::RefPtr<BubbleSprite>> takeBubbleList() = 0;
    // The round's own node: its timers and its background (by tag).
    virtual tide::Node& roundNode() = 0;
    virtual void playEffect(const char* name) = 0;

    // ---- Shooter ----
    virtual BubbleSprite* getFireSprite() const = 0;
    virtual void initBullet() = 0;
    virtual void updateBullet() = 0;
    virtual void swapOverCall() = 0;
    virtual void cancelAimTouch() = 0;
    virtual void fireBullet(tide::Vec2 target) = 0;
    virtual void pandaAnimate(int angle) = 0;
    virtual void removeLine() = 0;

    // ---- Board steps ----
    virtual void blastBubble(const std::vector<tide::RefPtr<BubbleSprite>>& list) = 0;
    virtual void blastOneBubble(BubbleSprite* bubble, int index) = 0;
    virtual void blastBubbleAnimate(BubbleSprite* bubble, int index) = 0;
    virtual void resetCellWithBubble(BubbleSprite* bubble) = 0;
    virtual void shineCallBack(tide::Node* node) = 0;
    // The bubbles cut off from the top row that may fall (the round's hang
    // list), handed over: the round's list is left empty.
    virtual std::vector<tide::RefPtr<BubbleSprite>> takeHangBubbles() = 0;
    virtual void bubbleBlastCall(tide::Node* node) = 0;
    virtual void removeFromBubbleList(BubbleSprite* bubble) = 0;
    virtual void addOneBubbleScoreSprite(tide::Vec2 point, int groupSize, int points,
                                         int index) = 0;
    virtual void addTotleBubbleScoreSprite(const std::vector<tide::RefPtr<BubbleSprite>>& list,
                                           int points, bool feverTag) = 0;
    virtual void addfiveRowBubble() = 0;
    virtual void fiveRowDropedCall() = 0;
    virtual void stopAddBubblerFromTop() = 0;
    virtual void restartRowTimer() = 0;
    virtual bool NearDeathState() const = 0;
    virtual void deathLineLogic() = 0;
    virtual void allClearLogic() = 0;
    virtual void duckLogic() = 0;
    virtual void lightMoveCall(tide::Node* circle) = 0;
    virtual bool bubbleRowLessThan2() const = 0;
    virtual tide::Vec2 getLowestBubblePos() const = 0;
    virtual void setallBubbleEmotion(BubbleSprite* bubble) = 0;

    // ---- The other specials and the end of the round ----
    virtual void setFireBubbleToBomb() = 0;
    virtual void startLastCrazy() = 0;
    virtual void bombLight() = 0;
    virtual void setBgSpriteDisPlayFrame(bool on) = 0;
    virtual void setColorAndPowerCanClick(bool on) = 0;
    virtual void spendPowerUse() = 0;
    virtual void spendColorUse() = 0;
    virtual void outFeverSata() = 0;
    virtual bool getLastBonusEffectPlayed() const = 0;
    virtual void setLastBonusEffectPlayed(bool played) = 0;
    virtual void gameOverUI() = 0;
    virtual void readyGo() = 0;
    virtual void removeAllBubbleByRevive() = 0;
    // The pet brought into the round (a special that does nothing without one).
    virtual PetSpecial& pet() = 0;
    virtual void setMenuClickable(bool on) = 0;

  protected:
    ~RoundContext() = default;
};
