#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetSprite.h"
#include "round/BubbleSprite.h"
#include "round/ColorBubble.h"
#include "round/PowerBubble.h"

// Everything one round changes as it is played, at the values a round starts
// with: a new round is `RoundState{}` and what the set-up then builds. The
// board's bubbles are not here; the cell grid holds them.
//
// The node handles keep their nodes alive; they do not take them off the
// screen. Whoever drops a round's state first removes the shooter's bubbles
// and a shot in the air, which are children of the board layer; every other
// node here goes with the board layer the set-up replaces.
struct RoundState {
    // Rows: the round's clock in seconds (it stops at 120), the pattern of
    // the next row, the pushes so far and the time between two of them.
    float roundSeconds = 0;
    int rowPatternIndex = 0;
    int rowPushCount = 0;
    float rowInterval = 9;

    // Shooter: the bubble to fire and the bench bubble (either slot may be
    // either, by tag), the swap button, the shot in the air.
    tide::RefPtr<BubbleSprite> shooterSlotA;
    tide::RefPtr<BubbleSprite> shooterSlotB;
    tide::RefPtr<tide::Sprite> swapButton;
    tide::RefPtr<BubbleSprite> flyingBubble;
    bool shotInFlight = false;
    bool shooterReady = true;
    // No refill (all clear) and no revive sweep is on its way.
    bool boardSettled = true;
    bool reviveSettled = true;
    // Where the touch aims, in board units, and the shot's step per frame.
    tide::Vec2 aimPoint;
    float flightStepX = 0;
    float flightStepY = 0;
    // The last colour drawn for the shooter (0 before the first).
    int lastBulletType = 0;

    // Round flow.
    bool roundStarted = false;
    bool deathRowReached = false;
    // After the game-over step shots pass through the board.
    bool gameOverBlock = false;
    tide::RefPtr<tide::Sprite> deathLineSprite;
    tide::RefPtr<tide::Sprite> pandaSprite;

    // Combo fever: the run of popping shots, and the fever it earned.
    int popStreak = 0;
    bool feverOn = false;
    // Pet fever: on for two shots.
    bool petFeverOn = false;
    int petFeverShotsLeft = 0;

    // All clear and last crazy.
    bool lastCrazyOn = false;
    bool lastCrazyWaiting = false;
    bool lastBonusEffectPlayed = false;
    int allClearCount = 0;

    // Big duck and slow-down.
    bool duckOnBoard = false;
    tide::RefPtr<BubbleSprite> duckSprite;
    bool slowCountdownOn = false;
    int slowSecondsLeft = 0;
    // The countdown display on the board layer.
    tide::RefPtr<tide::Node> slowLabel;
    // What each bubble of the duck's rows is worth, fixed at the tap.
    int duckRowPoints = 0;
    // Clearings of hidden (duck-over) bubbles waiting to end; names their timers.
    int duckRowTimerCount = 0;

    // Revive.
    int revivesUsed = 0;
    bool reviveOfferShown = false;

    // The pet in the round: "none" in every number until a pet is brought.
    // Taken once at the set-up; a pet chosen in the menu meanwhile comes
    // into the next round.
    int petType = -1;
    int petLevel = 0;
    int petBubbleColour = -1;
    float petMultiple = 0;
    int petBulletsLeft = 0;
    int petRowClearsLeft = 2;
    bool petRescueUsed = false;
    // What the pet's type and level grant this round. The power button's
    // grant lives here, not in the loadout's prop flags, so that it ends
    // with the round.
    bool petPowerButtonOn = false;
    int petOpeningBullets = 0;
    bool petClearsRows = false;
    bool petRescues = false;
    tide::RefPtr<PetSprite> petSprite;

    // Power and colour buttons (children of the board layer).
    tide::RefPtr<PowerBubble> powerButton;
    tide::RefPtr<ColorBubble> colorButton;
};
