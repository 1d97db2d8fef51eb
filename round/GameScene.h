#pragma once

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Sprite.h"
#include "round/BubbleSprite.h"
#include "round/CellParent.h"

// The round: the board, the shooter, the shot's flight and resolution, the
// rows pushed in on the timer and the round's score display. It is the round
// scene's layer, a touch handler at priority 0 that swallows what it claims.
//
// Its definition is split by concern: set-up and the opening
// (GameSceneSetup.cpp), filling and rows (GameSceneRows.cpp), the shooter and
// the aim line (GameSceneShooter.cpp), collision and snapping
// (GameSceneCollision.cpp), matching and dropping (GameSceneMatching.cpp),
// score popups (GameSceneScore.cpp), the death checks and the end of the round
// (GameSceneFlow.cpp), and the hooks of the round specials (GameSceneSpecials.cpp).
//
// Everything runs on the main thread, from touches, timers and action
// call-backs. The operations are public so that the specials, tests and
// benchmarks can drive one step at a time; each one expects the board set up.
class GameScene : public tide::Layer {
  public:
    // Tags of the round's nodes.
    static constexpr int kBackgroundTag = 100;     // child of the round layer
    static constexpr int kOpeningMaskTag = 1234;   // child of the round layer
    static constexpr int kPetPanelTag = 10101;     // child of the opening mask
    static constexpr int kAimLineTag = 1200;       // on the board layer
    static constexpr int kWarningLineTag = 12222;  // on the board layer
    static constexpr int kGameOverLayerTag = 123457;
    // Tags of the shooter's bubbles: the bubble to fire, the bench bubble, the shot.
    static constexpr int kFireTag = 33333;
    static constexpr int kBenchTag = 0;
    static constexpr int kFlyingTag = -1;
    // Timer keys.
    static constexpr const char* kRowTimer = "addBubbleSchedular";
    static constexpr const char* kSecondsTimer = "secondSchedular";
    static constexpr const char* kFlightTimer = "bulletFlySchedule";
    static constexpr const char* kAimLineTimer = "lineSchedular";
    static constexpr const char* kCountDownTimer = "countDownSchedular";

    // A scene holding a new round; the round opens with its ready-go at once.
    static tide::Scene* scene();
    static tide::Scene* createScene() { return scene(); }
    // A new round layer, set up. Autoreleased; null when set-up fails.
    static GameScene* create();
    bool init() override;
    ~GameScene() override;

    // ---- Set-up and opening ----
    void initGameDate();
    void initCell();
    void uiLayOut();
    void initPanda();
    void jumpOut();
    void jumpOutCall();
    void petInfoInit();
    void readyGo();
    void startGame();
    void playGoSound();
    void secondSchedular(float dt);
    void changeFrogToNineBubble();
    void addPauseMenu();
    void setMenuClickable(bool on);

    // ---- Filling and rows ----
    // Start-of-round fill: rows 12 to 8 from the patterns, after a reseed.
    void initBubble();
    // Puts a new bubble of `type` into the empty cell (column, row) with the
    // gap flag, on the board layer at the cell's centre, with its idle face.
    // Returns it, or null when its picture is missing.
    BubbleSprite* addBubbleToCell(int type, int column, int row, bool gap);
    // Takes every bubble off the board and the screen.
    void removeAllBubbles();
    void setRowBubbleRandomValue();
    int getNewBubbleType(int column);
    int getGameBubbleType();
    void addBubbleSchedular(float dt);
    void topBubbleStartShake();
    void bubbleShakeCall();
    void addBubbleOnTop();
    void updateCell();
    void stopAddBubblerFromTop();
    void stopLastRowAction();
    void addfiveRowBubble();
    void fiveRowDropedCall();
    bool topBubbleShouldGap(CellParent* grid) const;
    void setallBubbleEmotion(BubbleSprite* bubble);
    void setallBubbleCry();

    // ---- Shooter and aim line ----
    void initBullet();
    void updateBullet();
    int getBulletType();
    void bulletSwap();
    void swapOverCall();
    BubbleSprite* getFireSprite() const;
    BubbleSprite* getBenchSprite() const;
    // Whether a release at `point` lies in the swap area.
    bool inSwapArea(tide::Vec2 point) const;
    void createSwapButton();
    BubbleSprite* cloneSprite(BubbleSprite* bubble);
    void fireBullet(tide::Vec2 target);
    void bulletFlySchedule(float dt);
    void lineSchedular(float dt);
    tide::Sprite* getSightLineSprite(tide::Vec2 from, tide::Vec2 to);
    bool lineCllideBubble(tide::Vec2 point) const;
    void removeLine();
    void pandaAnimate(int angle);
    void throwBubbleCall();

    bool onTouchBegan(const tide::Touch& touch) override;
    void onTouchMoved(const tide::Touch& touch) override;
    void onTouchEnded(const tide::Touch& touch) override;

    // ---- Collision and snapping ----
    void bulletTouchBubble(float dt);
    void bulletCollsionTop();
    int getClosestCellWithOutBubble(const std::vector<BubbleCell*>& cells, tide::Vec2 point) const;
    BubbleSprite* cloneBubbleFromBullet(BubbleCell* cell, tide::Vec2 point, bool gap);
    void bulletConnect2Game(BubbleSprite* bubble);
    void resetCellWithBubble(BubbleSprite* bubble);
    void conectBubbleCrash(BubbleSprite* bubble);

    // ---- Matching and dropping ----
    void findSameBubble(BubbleSprite* shot);
    void findSameColor(int column, int row, int type, std::vector<tide::RefPtr<BubbleSprite>>& list);
    void setAllBubbleCheck();
    void checkBubbleIsHang(float dt = 0);
    void getHangBubbleArray();
    void removeHangBubble();
    void bubbleIsConnectToTop(int column, int row, bool& hanging, BubbleSprite* start);
    void blastBubble(const std::vector<tide::RefPtr<BubbleSprite>>& list);
    void blastOneBubble(BubbleSprite* bubble, int index);
    void blastBubbleAnimate(BubbleSprite* bubble, int index);
    void bubbleBlastCall(tide::Node* node);
    void hangBubbleAnimate(BubbleSprite* bubble, int index);
    void shineCallBack(tide::Node* node);
    void goldDropSoundCall(int coins);
    void goldDropONGroundSoundCall(int coins);
    void goldItemDropCall(tide::Node* node);

    // ---- Score popups ----
    void addOneBubbleScoreSprite(tide::Vec2 point, int groupSize, int points, int index);
    void addTotleBubbleScoreSprite(const std::vector<tide::RefPtr<BubbleSprite>>& list, int points,
                                   bool feverTag);
    void addTotleBubbleScoreSpriteWithPet(const std::vector<tide::RefPtr<BubbleSprite>>& list,
                                          int value);
    tide::Vec2 calTotleScoreSprite(const std::vector<tide::RefPtr<BubbleSprite>>& list) const;
    void scoreRemoveFromParent(tide::Node* node);
    void lightMoveCall(tide::Node* circle);

    // ---- Death checks and the end of the round ----
    bool NearDeathState() const;
    bool reachLastLine() const;
    bool getDieLine();
    bool bubbleRowLessThan2() const;
    tide::Vec2 getLowestBubblePos() const;
    void lastRowLogic();
    void deathLineLogic();
    void gameOver();
    void gameOverUI();
    void failurePandaAnimateCall();

    // ---- Hooks of the round specials ----
    void startComboFever();
    void feverShotFired();
    void getFeverSata();
    void outFeverSata();
    void setFireBubbleToBomb();
    void setBgSpriteDisPlayFrame(bool on);
    void bombLight();
    void bombAroundBubble(BubbleSprite* bomb);
    void initPowerBubble();
    void setColorAndPowerCanClick(bool on);
    bool powerBubbleClicked(tide::Vec2 point);
    bool colorBubbleClicked(tide::Vec2 point);
    void powerBubbleTouchOtherBubble(float dt);
    void setAroundBubbleToYellow(BubbleSprite* bubble);
    void allClearLogic();
    void duckLogic();
    bool slowLogic();
    void countDownSchedular(float dt);
    bool offerPaidRevive();
    void startLastCrazy();
    void removeAllBubbleByRevive();
    void setScoreAndGoldByProps();
    virtual bool getLastBonusEffectPlayed() const { return lastBonusEffectPlayed; }
    virtual void setLastBonusEffectPlayed(bool played) { lastBonusEffectPlayed = played; }

    // ---- State, for the specials, tests and tools ----
    CellParent* getCellGrid() const { return cellGrid.get(); }
    tide::Layer* getBoardLayer() const { return boardLayer; }
    const std::vector<tide::RefPtr<BubbleSprite>>& getBubbleList() const { return bubbleList; }
    const std::vector<tide::RefPtr<BubbleSprite>>& getMatchList() const { return matchList; }
    BubbleSprite* getFlyingBubble() const { return flyingBubble.get(); }
    tide::Sprite* getPandaSprite() const { return pandaSprite.get(); }
    tide::Sprite* getSwapButton() const { return swapButton.get(); }
    tide::Vec2 getFlightStep() const { return tide::Vec2(flightStepX, flightStepY); }
    const tide::Rect& getAimArea() const { return aimArea; }
    tide::Vec2 getAimPoint() const { return aimPoint; }
    bool isShotInFlight() const { return shotInFlight; }
    bool isShooterReady() const { return shooterReady; }
    bool isRoundStarted() const { return roundStarted; }
    bool isDeathRowReached() const { return deathRowReached; }
    bool isGameOverBlock() const { return gameOverBlock; }
    void setGameOverBlock(bool on) { gameOverBlock = on; }
    bool isBoardSettled() const { return boardSettled; }
    float getRoundSeconds() const { return roundSeconds; }
    void setRoundSeconds(float seconds) { roundSeconds = seconds; }
    int getRowPatternIndex() const { return rowPatternIndex; }
    int getRowPushCount() const { return rowPushCount; }
    float getRowInterval() const { return rowInterval; }
    int getPopStreak() const { return popStreak; }
    void setPopStreak(int streak) { popStreak = streak; }
    bool isFeverOn() const { return feverOn; }

  private:
    void playEffect(const char* name);
    void loadFrameSheets();
    // Whether some board bubble sits in row `row`.
    bool rowHasBubble(int row) const;
    void removeFromBubbleList(BubbleSprite* bubble);
    // Resolves a shot whose bubble found no cell (see the collision step).
    void resolveShotWithoutCell();
    // Snaps the flying bubble next to `touched` and resolves the shot.
    void snapNextTo(BubbleSprite* touched);
    // The big duck's bounding box holds `point`.
    bool touchOnDuck(tide::Vec2 point) const;

    // Board (the bubble list in the order bubbles were added; every walk over
    // all bubbles uses it).
    std::vector<tide::RefPtr<BubbleSprite>> bubbleList;
    std::vector<tide::RefPtr<BubbleSprite>> matchList;
    std::vector<tide::RefPtr<BubbleSprite>> hangList;
    tide::RefPtr<CellParent> cellGrid;
    tide::Layer* boardLayer = nullptr;  // a child of this layer

    // Rows.
    float roundSeconds = 0;
    int rowPatternIndex = 0;
    int rowPushCount = 0;
    float rowInterval = 9;
    int columnCount = 10;
    int startRowCount = 5;

    // Shooter.
    tide::RefPtr<BubbleSprite> shooterSlotA;
    tide::RefPtr<BubbleSprite> shooterSlotB;
    tide::RefPtr<tide::Sprite> swapButton;
    tide::RefPtr<BubbleSprite> flyingBubble;
    bool shotInFlight = false;
    bool shooterReady = true;
    bool boardSettled = true;
    bool reviveSettled = true;
    tide::Vec2 aimPoint;
    tide::Rect aimArea{0, 240, 640, 660};
    float flightStepX = 0;
    float flightStepY = 0;
    // The last colour drawn for the shooter (0 before the first).
    int lastBulletType = 0;

    // Round flow.
    bool roundStarted = false;
    bool deathRowReached = false;
    bool gameOverBlock = false;
    tide::RefPtr<tide::Sprite> deathLineSprite;
    tide::RefPtr<tide::Sprite> pandaSprite;

    // Round specials, all at their start values: no fever, no duck, no
    // slow-down, no last crazy, no revive used, no pet.
    int popStreak = 0;
    bool feverOn = false;
    bool petFeverOn = false;
    int petFeverShotsLeft = 0;
    bool lastCrazyOn = false;
    bool lastCrazyWaiting = false;
    bool lastBonusEffectPlayed = false;
    int allClearCount = 0;
    bool duckOnBoard = false;
    tide::RefPtr<BubbleSprite> duckSprite;
    bool slowCountdownOn = false;
    int slowSecondsLeft = 0;
    int revivesUsed = 0;
    bool reviveOfferShown = false;
    int petType = -1;
    int petBubbleColour = -1;
    float petMultiple = 0;
    int petBulletsLeft = 0;
    int petRowClearsLeft = 2;
    bool petRescueUsed = false;
    tide::RefPtr<tide::Sprite> petSprite;
};
