#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/KeyAimTarget.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/services/FrameCache.h"
#include "engine/widgets/Sprite.h"
#include "round/BubbleSprite.h"
#include "round/CellParent.h"
#include "round/ColorBubble.h"
#include "round/IdleFaces.h"
#include "round/PausePageLayer.h"
#include "round/PowerBubble.h"
#include "round/ReviveLayer.h"
#include "round/RoundLayout.h"
#include "round/RoundState.h"
#include "round/specials/AllClear.h"
#include "round/specials/BigDuck.h"
#include "round/specials/Bombs.h"
#include "round/specials/ComboFever.h"
#include "round/specials/LastCrazy.h"
#include "round/specials/PetSpecial.h"
#include "round/specials/PowerColorButtons.h"
#include "round/specials/Revive.h"
#include "round/specials/RoundContext.h"
#include "round/specials/SlowDown.h"

// The round: the board, the shooter, the shot's flight and resolution, the
// rows pushed in on the timer and the round's score display. It is the round
// scene's layer, a touch handler at priority 0 that swallows what it claims.
//
// Its definition is split by concern: set-up and the opening
// (GameSceneSetup.cpp), filling and rows (GameSceneRows.cpp), the shooter and
// the aim line (GameSceneShooter.cpp), collision and snapping
// (GameSceneCollision.cpp), matching and dropping (GameSceneMatching.cpp),
// score popups (GameSceneScore.cpp), the death checks and the end of the round
// (GameSceneFlow.cpp), pausing and leaving (GameScenePause.cpp). The rules of
// the board (groups, hanging, contact, snapping) are the board model's
// (round/BoardModel.h); what the round changes as it is played is its
// RoundState. The specials are classes of their own in round/specials/, each
// acting on the round through RoundContext: the combo fever, the bombs, the
// power and colour buttons, the big duck, the slow-down, the all clear, last
// crazy, the revive and the pet brought into the round. The round's
// operations of the same names forward to them (GameSceneFever.cpp,
// GameSceneBombs.cpp, GameScenePowerColor.cpp, GameSceneDuck.cpp,
// GameSceneBonus.cpp, GameSceneRevive.cpp, GameScenePet.cpp). Where a pet or
// prop is absent, each step takes the round's path without it.
//
// Everything runs on the main thread, from touches, timers and action
// call-backs. The operations are public so that the specials, tests and
// benchmarks can drive one step at a time; each one expects the board set up.
class GameScene : public tide::Layer,
                  public PausePageListener,
                  public RevivieLayerListener,
                  public tide::KeyAimTarget,
                  public RoundContext {
  public:
    // Tags of the round's nodes, as the layout (round/RoundLayout.h) gives them.
    static constexpr int kBackgroundTag = RoundLayout::kBackgroundTag;
    static constexpr int kOpeningMaskTag = RoundLayout::kOpeningMaskTag;
    static constexpr int kPetPanelTag = RoundLayout::kPetPanelTag;
    static constexpr int kAimLineTag = RoundLayout::kAimLineTag;
    static constexpr int kWarningLineTag = RoundLayout::kWarningLineTag;
    static constexpr int kGameOverLayerTag = RoundLayout::kGameOverLayerTag;
    // Tags of the shooter's bubbles: the bubble to fire, the bench bubble, the shot.
    static constexpr int kFireTag = RoundLayout::kFireTag;
    static constexpr int kBenchTag = RoundLayout::kBenchTag;
    static constexpr int kFlyingTag = RoundLayout::kFlyingTag;
    // Timer keys: kRowTimer, kSecondsTimer, kFlightTimer, kAimLineTimer and
    // kCountDownTimer, as the specials know them (RoundContext).

    // A scene holding a new round; the round opens with its ready-go at once
    // (after the pet's intro when a pet is brought).
    // Null when the round could not be set up.
    static tide::Scene* scene();
    static tide::Scene* createScene() { return scene(); }
    // A new round layer, set up. Autoreleased; null when set-up fails.
    static GameScene* create();
    bool init() override;
    // Takes the round's score display off the screen, unless a newer round
    // already shows its own, and lets go of the round's frame sheets, which
    // stay for the next screen when it uses them too. So a round may replace
    // another directly: the two share nothing.
    ~GameScene() override;

    // ---- Set-up and opening (GameSceneSetup.cpp) ----
    // Starts the round's state afresh (RoundState's values), builds the board
    // and its display, fills the board, starts the opening and the panda's jump.
    void initGameDate();
    // Makes the 130 empty cells.
    void initCell();
    // The board layer, the background and the scenery.
    void uiLayOut();
    // The panda at the foot of the screen, jumping in.
    void initPanda();
    // The panda's jump into place; when it lands, the first shooter pair.
    void jumpOut();
    void jumpOutCall();
    // The opening mask, with the pet's intro panel when a pet is brought (the
    // ready-go follows when it has left); without a pet, the ready-go follows
    // on the next frame.
    void petInfoInit();
    // "ready", then "go"; the round starts 1.79 s later (startGame).
    void readyGo() override;
    // Round music, the row timer (first tick in 9 s), the seconds counter,
    // touches accepted from now on, the swap button.
    void startGame();
    void playGoSound();
    // The seconds counter: +1 a second; at 120 it stops and the frogs change.
    void secondSchedular(float dt);
    // Every frog (type 7) on the board and in the fire slot becomes type 9.
    void changeFrogToNineBubble();
    // Reports the round's start and the props brought into it to analytics.
    void sendToTalkingGame();

    // ---- Filling and rows (GameSceneRows.cpp) ----
    // Start-of-round fill: rows 12 to 8 from the patterns, after a reseed.
    void initBubble();
    // Puts a new bubble of `type` into the empty cell (column, row) with the
    // gap flag, on the board layer at the cell's centre, with its idle face.
    // Returns it, or null when its picture is missing or the cell is outside.
    BubbleSprite* addBubbleToCell(int type, int column, int row, bool gap);
    // Takes every bubble off the board and the screen.
    void removeAllBubbles();
    // Chooses the pattern of the next row by the round's time.
    void setRowBubbleRandomValue();
    // The colour of `column` in the row being built.
    int getNewBubbleType(int column);
    // A random colour by the round's time.
    int getGameBubbleType();
    // Row timer tick: shortens the interval, restarts the timer and shakes
    // (unless a slow-down starts, which then owns the timer).
    void addBubbleSchedular(float dt);
    // Shakes every bubble; the push follows 0.5 s later.
    void topBubbleStartShake();
    // The push: everything one row down, a new top row, then the death checks.
    void bubbleShakeCall();
    // A new row 12, shifted the other way from the current top row.
    void addBubbleOnTop();
    // Moves the cell entries of rows 1 to 12 one row down.
    void updateCell();
    // Stops the row timer, a pending push and every shake and tremble.
    void stopAddBubblerFromTop() override;
    // Stops every shake and tremble and puts the bubbles back at rest.
    void stopLastRowAction();
    // Brings rows 5 to 12 down five rows and fills rows 8 to 12 anew, the
    // sprites sliding in over 0.5 s. For a board with at most rows 11 and 12 held.
    void addfiveRowBubble() override;
    // The refill has landed: touches and the bubble to fire come back.
    void fiveRowDropedCall() override;
    // The gap flag row 12 has or would have, read from the highest bubble in
    // rows 12 to 1; false for an empty board.
    bool topBubbleShouldGap(CellParent* grid) const;
    // Restarts a bubble's idle face.
    void setallBubbleEmotion(BubbleSprite* bubble) override;
    // Every bubble on the board cries.
    void setallBubbleCry();

    // ---- Shooter and aim line (GameSceneShooter.cpp) ----
    // The first pair: the bubble to fire and the bench bubble; made of the
    // pet (its bullets, or its bombs in the pet fever) when its rules say so.
    void initBullet() override;
    // After a shot: the bench bubble comes up, a new one comes in; ready 0.4 s later.
    void updateBullet() override;
    // A colour for a new shooter bubble, drawn from the colours on the board.
    int getBulletType();
    // Exchanges the two shooter bubbles; ready again after 0.15 s.
    void bulletSwap();
    // The shooter is ready again.
    void swapOverCall() override;
    // The bubble to fire (tag 33333) and the bench bubble (tag 0), or null.
    BubbleSprite* getFireSprite() const override;
    BubbleSprite* getBenchSprite() const;
    // Whether a release at `point` lies in the swap area.
    bool inSwapArea(tide::Vec2 point) const;
    void createSwapButton();
    // The flying copy of a shooter bubble, on the board layer. Null when its
    // picture cannot be loaded.
    BubbleSprite* cloneSprite(BubbleSprite* bubble);
    // Starts the flight of the flying bubble towards `target`.
    void fireBullet(tide::Vec2 target) override;
    // Flight tick, every frame: contact, wall bounce, top, one 40-unit step.
    void bulletFlySchedule(float dt);
    // Aim line tick, every frame while aiming: rebuilds the line.
    void lineSchedular(float dt);
    // A new aim line from `from` towards `to` (the old one is removed);
    // autoreleased, for the caller to add.
    tide::Sprite* getSightLineSprite(tide::Vec2 from, tide::Vec2 to);
    // Whether a board bubble lies within 50 of `point`.
    bool lineCllideBubble(tide::Vec2 point) const;
    // Fades the aim line out over 0.5 s and removes it.
    void removeLine() override;
    // The panda's throw for a shot at `angle` (0 to 179), then its catch.
    void pandaAnimate(int angle) override;
    void throwBubbleCall();

    // Touches: a touch is taken only while the shooter is ready and the round
    // runs; it aims while it rests in the aiming area and fires or swaps when it
    // ends, if the round still takes shots then. A cancelled touch only stops aiming.
    bool onTouchBegan(const tide::Touch& touch) override;
    void onTouchMoved(const tide::Touch& touch) override;
    void onTouchEnded(const tide::Touch& touch) override;
    void onTouchCancelled(const tide::Touch& touch) override;
    // Whether the board takes a shot now: the shooter is ready and the round
    // runs, with nothing over it (pause, revive, all-clear refill, last crazy).
    bool takesShots() const;
    // Claims whatever begins while it takes shots (as onTouchBegan).
    bool wouldClaimTouch(tide::Vec2 location) const override;
    // The keyboard aims while the round runs with nothing over it (Waiting
    // until the shooter is ready); it is off under the pause layer and the
    // revive panel, from the death row on and during last crazy. Shots leave
    // from the fire slot; the aiming area is the touches'; Down swaps.
    State keyAimState() const override;
    tide::Vec2 keyAimOrigin() const override;
    tide::Rect keyAimArea() const override;
    const tide::TouchDelegate* keyAimHandler() const override { return this; }
    bool keyAimSwapPoint(tide::Vec2& point) const override;
    // Gives up the touch being held, which then fires nothing when it ends:
    // the round has stopped taking shots (pause, game over, revive, last crazy).
    void cancelAimTouch() override;

    // ---- Collision and snapping (GameSceneCollision.cpp) ----
    // Contact test of the flying bubble, scanning row by row from row 0; on
    // contact the shot snaps next to the bubble it touched and is resolved.
    void bulletTouchBubble(float dt);
    // The flying bubble passed y 870: it snaps into the nearest free top cell.
    void bulletCollsionTop();
    // Index of the free cell whose point is nearest to `point` (earlier on
    // ties), or -1 when every cell is taken.
    int getClosestCellWithOutBubble(const std::vector<BubbleCell*>& cells, tide::Vec2 point) const;
    // Turns the flying bubble into a board bubble in `cell` at `point`; the
    // flying bubble is gone afterwards. Null when its picture is missing.
    BubbleSprite* cloneBubbleFromBullet(BubbleCell* cell, tide::Vec2 point, bool gap);
    // The shooter after a shot that did not pop (a bomb, a power bubble, a lost
    // shot): the next bomb while the fever lasts, else the bench bubble comes up.
    void finishShot();
    // Resolves a shot that stuck to the board, by its type, then the checks.
    void bulletConnect2Game(BubbleSprite* bubble);
    // Empties the bubble's cell and takes it out of the bubble list.
    void resetCellWithBubble(BubbleSprite* bubble) override;
    // The neighbours of a settled bubble are knocked away and back (0.24 s).
    void conectBubbleCrash(BubbleSprite* bubble);

    // ---- Matching and dropping (GameSceneMatching.cpp) ----
    // Resolves a settled shot: its group of three or more pops and scores.
    void findSameBubble(BubbleSprite* shot);
    // Appends the group of `type` joined to (column, row) to `list`, in the
    // order the board model's depth-first search reaches it.
    void findSameColor(int column, int row, int type,
                       std::vector<tide::RefPtr<BubbleSprite>>& list);
    // Clears every bubble's visit mark (the searches keep their own).
    void setAllBubbleCheck();
    // Finds the bubbles cut off from the top and drops them as coins.
    void checkBubbleIsHang(float dt = 0);
    // Fills the hang list with the bubbles (not bombs or ducks) no longer
    // connected to row 12.
    void getHangBubbleArray();
    // getHangBubbleArray's list, handed over; the hang list is left empty.
    std::vector<tide::RefPtr<BubbleSprite>> takeHangBubbles() override;
    // Drops the hang list: coin falls, 10 gold each.
    void removeHangBubble();
    // Whether the bubble in (column, row) (`start`, or the cell's) still hangs
    // from row 12: `hanging` turns false when it does. A false `hanging`, a
    // cell outside the board and a bubble being popped leave it as it is.
    void bubbleIsConnectToTop(int column, int row, bool& hanging, BubbleSprite* start);
    // Pops a group: its sound, each bubble's pop and its one-bubble number.
    void blastBubble(const std::vector<tide::RefPtr<BubbleSprite>>& list) override;
    // Takes one bubble off the board model and starts its pop `index` x 0.045 s late.
    void blastOneBubble(BubbleSprite* bubble, int index) override;
    void blastBubbleAnimate(BubbleSprite* bubble, int index) override;
    // End of a pop: the sprite leaves the screen.
    void bubbleBlastCall(tide::Node* node) override;
    // A bubble's coin fall, `index` x 0.05 s late, with its three coin sounds.
    void hangBubbleAnimate(BubbleSprite* bubble, int index);
    void shineCallBack(tide::Node* node) override;
    void goldDropSoundCall(int coins);
    void goldDropONGroundSoundCall(int coins);
    // End of a coin fall: the coin leaves the screen.
    void goldItemDropCall(tide::Node* node);

    // ---- Score popups (GameSceneScore.cpp): they show points, never credit ----
    // The small number over one popped bubble (points 0: calculateScore(groupSize)).
    void addOneBubbleScoreSprite(tide::Vec2 point, int groupSize, int points, int index) override;
    // The big number over a group (points 0: n x calculateScore(n)), with the
    // fever badge when asked.
    void addTotleBubbleScoreSprite(const std::vector<tide::RefPtr<BubbleSprite>>& list, int points,
                                   bool feverTag) override;
    // The big number with the pet bonus badge.
    void addTotleBubbleScoreSpriteWithPet(const std::vector<tide::RefPtr<BubbleSprite>>& list,
                                          int value);
    // The mean position of the listed bubbles ((0, 0) for none).
    tide::Vec2 calTotleScoreSprite(const std::vector<tide::RefPtr<BubbleSprite>>& list) const;
    void scoreRemoveFromParent(tide::Node* node);
    // The revive sweep's number over a swept bubble, which then leaves.
    void lightMoveCall(tide::Node* circle) override;

    // ---- Death checks and the end of the round (GameSceneFlow.cpp) ----
    // A bubble is in rows 1 to 3.
    bool NearDeathState() const override;
    // A bubble is in row 1.
    bool reachLastLine() const;
    // A bubble is in row 0; the death row then counts as reached.
    bool getDieLine();
    // No bubble in row 10.
    bool bubbleRowLessThan2() const override;
    // The position of the lowest bubble in rows 1 to 12 (straight above the
    // shooter in the top row when there is none).
    tide::Vec2 getLowestBubblePos() const override;
    // Every bubble trembles while row 1 holds one.
    void lastRowLogic();
    // The warning line and its sound while rows 1 to 3 hold a bubble.
    void deathLineLogic() override;
    // A bubble reached row 0: the board cries, rows stop; then the free
    // revive, the revive offer or last crazy. A death while a revive is
    // still sweeping the board is none.
    void gameOver();
    // The end of the round: analytics, the game-over picture, the panda's
    // failure, the score and gold props; the failure's end leaves the round.
    void gameOverUI() override;
    // Leaves the round for the result screen; until that exists, for a new
    // round (through a bridging scene, see ~GameScene).
    void failurePandaAnimateCall();

    // ---- Fever and bombs (GameSceneFever.cpp, GameSceneBombs.cpp) ----
    // The fireworks' tags on the background sprite while the fever look is on.
    static constexpr int kLeftFireWorksTag = RoundLayout::kLeftFireWorksTag;
    static constexpr int kRightFireWorksTag = RoundLayout::kRightFireWorksTag;
    // The third popping shot in a row (from the group step): fever on, a bomb
    // into the empty fire slot, the power and colour buttons off, the fever
    // look and sound, the flash. The shooter is not refilled.
    void startComboFever();
    // Counts a shot just fired: a pet-fever shot first, else a combo-fever
    // shot; the second one ends its fever. Plays the fever voice if it counted.
    void feverShotFired();
    // Enters the pet fever for two shots. The shooter is left alone: the
    // caller rebuilds it.
    void getFeverSata();
    // Leaves the pet fever.
    void outFeverSata() override;
    // true: the fever background, the fireworks and the fever music; false:
    // the round's background without fireworks, the round music resumed.
    void setBgSpriteDisPlayFrame(bool on) override;
    // The two looping fireworks at the background's foot (tags 1 and 2).
    void addFireWorks();
    // A bomb into the empty shooter slot: the normal bomb without a pet, else
    // the pet bomb. Nothing during last crazy.
    void setFireBubbleToBomb() override;
    // A bomb that jumps from the bench to the fire position; touches are off
    // until it lands (0.3 s). Without its picture the shooter is refilled.
    void createNormalBomb();
    // The pet itself jumps into the cannon as the bomb; the normal bomb when
    // no pet stands in the round.
    void createPetBomb();
    // The explosion of a settled bomb: every bubble within the bomb radius but
    // the duck and what lies under it is scored as one group (with the fever
    // badge) and destroyed; bombs caught blast too. Streak and combo stay.
    void bombAroundBubble(BubbleSprite* bomb);
    // The blast of one bomb on the board: its sound, its frames, then gone.
    void addBombEffect(BubbleSprite* bubble);
    // The screen flash with its growing ring, removed after 0.2 s (bombLightCall).
    void bombLight() override;
    void bombLightCall(tide::Node* light);
    bool isPetFeverOn() const { return state_.petFeverOn; }
    int getPetFeverShotsLeft() const { return state_.petFeverShotsLeft; }

    // ---- Power and colour bubbles (GameScenePowerColor.cpp) ----
    // Makes the power and colour buttons afresh on the board layer, each
    // showing its uses left; a button whose prop was not brought stays grey
    // and untappable.
    void initPowerBubble();
    // Both buttons untappable; then, when `on`, each button with uses left
    // is lit and tappable again, else both are grey.
    void setColorAndPowerCanClick(bool on) override;
    // Whether a release at `point` used the power (colour) button: with its
    // prop, a use left and the button tappable, the bubble to fire becomes a
    // power (colour) bubble, both buttons go grey and one use is spent.
    bool powerBubbleClicked(tide::Vec2 point);
    bool colorBubbleClicked(tide::Vec2 point);
    // Spends one use through its button, whose count follows; straight from
    // the loadout when there is no button. Never below 0.
    void spendPowerUse() override;
    void spendColorUse() override;
    // Flight tick of a power bubble: pops and scores (as a group of one)
    // every board bubble within 50 of it; it is never stuck to the board.
    void powerBubbleTouchOtherBubble(float dt);
    // Every bubble within 120 of `bubble` but the duck and what lies under it
    // turns yellow (type 1), and so does `bubble`.
    void setAroundBubbleToYellow(BubbleSprite* bubble);
    PowerBubble* getPowerButton() const { return state_.powerButton.get(); }
    ColorBubble* getColorButton() const { return state_.colorButton.get(); }

    // ---- Big duck and slow-down (GameSceneDuck.cpp) ----
    // The death-line step, then the big duck's rule: near death, with the big
    // duck prop and a use left and no duck on the board, a bubble of row 11
    // becomes the duck.
    void duckLogic() override;
    // The bubble of row 11 to become the duck: the last one of type 4, else a
    // random one; null when row 11 holds no bubble.
    BubbleSprite* findBigDuck();
    // The duck's neighbours pop and score, but stay in their cells, hidden
    // (duck-over), holding the duck to the board.
    void bubbleAroundDuckRemove(BubbleSprite* duck);
    // Whether a release at `point` used the duck (tested before every other
    // tap): the three rows around it are cleared and one use is spent.
    bool duckClicked(tide::Vec2 point);
    // Scores the bubbles within one row of the duck and starts their clearing.
    void removeBubbleInDuckRow();
    // Empties the listed bubbles' cells; each pops when its ring has faded,
    // spreading sideways from the duck, the upper row first.
    void duckRowBubbleRemove(const std::vector<tide::RefPtr<BubbleSprite>>& list);
    // End of a clearing ring (a child of the bubble it clears): the bubble pops.
    void duckCircleCall(tide::Node* circle);
    // The bubbles the clearing cut off shine and fall as gold, 10 each.
    void bubbleUnderTheDuckLogic();
    // Near death with the slow-down drawn, a slow-down left, none running and
    // the round not over: starts a 10-second countdown and returns true. The
    // caller then stops the row timer and schedules countDownSchedular every
    // second.
    bool slowLogic();
    // The slow-down banner sliding across the board.
    void addSlowPanda();
    // The countdown tick, every second; at 0 the row timer is handed back
    // (unless the round has ended meanwhile).
    void countDownSchedular(float dt);
    bool isDuckOnBoard() const { return state_.duckOnBoard; }
    BubbleSprite* getDuckSprite() const { return state_.duckSprite.get(); }
    bool isSlowCountdownOn() const { return state_.slowCountdownOn; }
    int getSlowSecondsLeft() const { return state_.slowSecondsLeft; }
    // The countdown display on the board layer, or null.
    tide::Node* getSlowLabel() const { return state_.slowLabel.get(); }

    // ---- Pause and leaving (GameScenePause.cpp) ----
    static constexpr int kPauseMenuTag = RoundLayout::kPauseMenuTag;    // the pause button's menu
    static constexpr int kPauseLayerTag = RoundLayout::kPauseLayerTag;  // or the revive panel
    // The pause button, top right; pressing it pauses the round.
    void addPauseMenu();
    // Enables or disables the pause button.
    void setMenuClickable(bool on) override;
    // Once the round has started: pauses the music and the warning, hides the
    // board, shows the pause layer and pauses the whole engine.
    void pauseGame();
    // Pauses the round unless the pause layer or the revive panel is shown.
    void onBackKey() override;
    // Continue: the engine and the right music run again. Restart and main:
    // the round is left for the main menu.
    void pauseLayerClickCall(int tag) override;
    // Before the round is left: the engine runs, timers and touches stop, the
    // lobby music starts, the warning and fever sounds stop.
    void releaseGame();

    // ---- All clear and last crazy (GameSceneBonus.cpp) ----
    static constexpr int kAllClearLayerTag = RoundLayout::kAllClearLayerTag;  // the banner
    // After a resolved shot: no bubble left in row 10 pays the all clear.
    void allClearLogic() override;
    // The banner with its bonus, the panda's cheer.
    void clearUI();
    // End of the banner: the rows come again.
    void removeAllClearLayer(tide::Node* banner);
    // End of the cheer: five new rows, touches back 0.5 s later.
    void clearPandaAnimateCall();
    // The end-of-round bonus: places the next power or colour use and fires
    // it 2 s later; with no use left it builds the game-over overlay.
    void startLastCrazy() override;
    // Fires the placed last-crazy bubble at the lowest bubble.
    void delayTimeToFireLastCrazy();
    bool getLastBonusEffectPlayed() const override { return state_.lastBonusEffectPlayed; }
    void setLastBonusEffectPlayed(bool played) override { state_.lastBonusEffectPlayed = played; }
    // The end-of-round bonus of the score and gold props.
    void setScoreAndGoldByProps();
    int getAllClearCount() const { return state_.allClearCount; }
    bool isLastCrazyOn() const { return state_.lastCrazyOn; }
    bool isLastCrazyWaiting() const { return state_.lastCrazyWaiting; }

    // ---- Revive (GameSceneRevive.cpp) ----
    static constexpr int kReviveLayerTag = RoundLayout::kReviveLayerTag;  // the angel's layer
    // The offer at game over without the revive prop: when the score is above
    // 90 % of the high score and no offer was shown yet, the revive panel
    // opens. Returns whether it did.
    bool offerPaidRevive();
    // The panel's answer: paid (0 rubies, 1 gold) revives, 2 goes to last crazy.
    void revivieLayerClickCall(int type) override;
    // The angel rises and the round is eased back.
    void reviveUI();
    void revivePandaAnimateCall(tide::Node* angel);
    // End of the angel: the board is swept and refilled, the round goes on.
    void removeReviveLayer(tide::Node* layer);
    // Sweeps the board with its light show and points, pushes five new rows,
    // runs the duck check. Also the pet board-clear bubble's effect.
    void removeAllBubbleByRevive() override;
    // The sweep: every bubble scores, lights up and goes.
    void reviveEffect();
    int getRevivesUsed() const { return state_.revivesUsed; }
    bool isReviveOfferShown() const { return state_.reviveOfferShown; }
    bool isReviveSettled() const { return state_.reviveSettled; }

    // ---- The pet (GameScenePet.cpp; the pet fever is in GameSceneFever.cpp) ----
    // Near death, pets 0 and 6 (at level 10) pop the two lowest rows that
    // hold bubbles, scoring nothing.
    void removeTwoRowBubbleByPet();
    PetSpecial& pet() override { return pet_; }
    int getPetType() const { return state_.petType; }
    int getPetBulletsLeft() const { return state_.petBulletsLeft; }
    int getPetRowClearsLeft() const { return state_.petRowClearsLeft; }
    bool isPetRescueUsed() const { return state_.petRescueUsed; }
    // The pet standing in the round, or null.
    PetSprite* getPetSprite() const { return state_.petSprite.get(); }

    // ---- State, for the specials, tests and tools ----
    CellParent* getCellGrid() const override { return cellGrid_.get(); }
    tide::Layer* getBoardLayer() const override { return boardLayer_; }
    const std::vector<tide::RefPtr<BubbleSprite>>& getBubbleList() const override {
        return bubbleList_;
    }
    RoundState& roundState() override { return state_; }
    std::vector<tide::RefPtr<BubbleSprite>> takeBubbleList() override {
        std::vector<tide::RefPtr<BubbleSprite>> taken;
        taken.swap(bubbleList_);
        return taken;
    }
    tide::Node& roundNode() override { return *this; }
    const std::vector<tide::RefPtr<BubbleSprite>>& getMatchList() const { return matchList_; }
    BubbleSprite* getFlyingBubble() const { return state_.flyingBubble.get(); }
    tide::Sprite* getPandaSprite() const { return state_.pandaSprite.get(); }
    tide::Sprite* getSwapButton() const { return state_.swapButton.get(); }
    tide::Vec2 getFlightStep() const { return tide::Vec2(state_.flightStepX, state_.flightStepY); }
    const tide::Rect& getAimArea() const { return aimArea_; }
    tide::Vec2 getAimPoint() const { return state_.aimPoint; }
    bool isShotInFlight() const { return state_.shotInFlight; }
    bool isShooterReady() const { return state_.shooterReady; }
    bool isRoundStarted() const { return state_.roundStarted; }
    bool isDeathRowReached() const { return state_.deathRowReached; }
    bool isGameOverBlock() const { return state_.gameOverBlock; }
    void setGameOverBlock(bool on) { state_.gameOverBlock = on; }
    bool isBoardSettled() const { return state_.boardSettled; }
    float getRoundSeconds() const { return state_.roundSeconds; }
    void setRoundSeconds(float seconds) { state_.roundSeconds = seconds; }
    int getRowPatternIndex() const { return state_.rowPatternIndex; }
    int getRowPushCount() const { return state_.rowPushCount; }
    float getRowInterval() const { return state_.rowInterval; }
    int getPopStreak() const { return state_.popStreak; }
    void setPopStreak(int streak) { state_.popStreak = streak; }
    bool isFeverOn() const { return state_.feverOn; }

  private:
    void playEffect(const char* name) override;
    void loadFrameSheets();
    // Whether some board bubble sits in row `row`.
    bool rowHasBubble(int row) const;
    void removeFromBubbleList(BubbleSprite* bubble) override;
    // Resolves a shot whose bubble found no cell (see the collision step).
    void resolveShotWithoutCell();
    // Snaps the flying bubble next to `touched` and resolves the shot.
    void snapNextTo(BubbleSprite* touched);
    // The big duck's bounding box holds `point`.
    bool touchOnDuck(tide::Vec2 point) const;

    // ---- Flow helpers (GameSceneFlow.cpp, GameSceneBonus.cpp) ----
    // Starts the row timer afresh with the current interval; nothing once the
    // round is over or while a slow-down counts down (its end restarts it).
    void restartRowTimer() override;
    // Stops every action and timer of the round's scene, which would run on
    // to the end of the frame, then replaces the running scene with `next()`
    // at once.
    void leaveRoundFor(tide::Scene* (*next)());
    // The round's frame sheets, held while the round lives.
    std::vector<tide::FrameSheetUse> frameSheets_;

    // Board (the bubble list in the order bubbles were added; every walk over
    // all bubbles uses it).
    std::vector<tide::RefPtr<BubbleSprite>> bubbleList_;
    std::vector<tide::RefPtr<BubbleSprite>> matchList_;
    std::vector<tide::RefPtr<BubbleSprite>> hangList_;
    tide::RefPtr<CellParent> cellGrid_;
    tide::Layer* boardLayer_ = nullptr;  // a child of this layer
    // Every bubble's idle face, on one clock.
    IdleFaces idleFaces_;

    int columnCount_ = 10;
    int startRowCount_ = 5;
    tide::Rect aimArea_ = RoundLayout::kAimArea;
    // The touch the board has claimed and not given up, if any.
    std::optional<int> aimTouchId_;

    // Everything else the round changes as it is played.
    RoundState state_;

    // The specials, parts of this round that act on it through RoundContext.
    SlowDown slowDown_{*this};
    ComboFever comboFever_{*this};
    Bombs bombs_{*this};
    AllClear allClear_{*this};
    LastCrazy lastCrazy_{*this};
    PowerColorButtons powerColorButtons_{*this};
    BigDuck bigDuck_{*this};
    Revive revive_{*this};
    PetSpecial pet_{*this};
};
