#pragma once

#include "engine/core/Layer.h"
#include "engine/services/FrameCache.h"

class GameTitle;
class GameTopTitle;
namespace tide {
class Menu;
class Ref;
class Scene;
class Sprite;
}  // namespace tide

// The result screen after a round: the round's score with the level bonus,
// the high score, the prop bonus, the gold and the experience it earned.
// Building it settles the round: the level bonus joins the round's score
// (GameData) before the high score and the experience are worked out, the
// high score is stored when the round beat the one held when it began, and
// the round's gold is credited once. A coin and a star then fly into the top
// bar; when the coin lands the experience is credited, or when the screen is
// left, whichever comes first, so it is never lost and never given twice.
//
// Retry and close both lead on: to the level-up screen when the experience
// gained a level, else to the new-high-score screen when the round set one,
// else to the main menu. The back key does nothing. Layout constants:
// ScorePageLayout.h. Main thread only.
class ScorePageScene : public tide::Layer {
  public:
    // A scene holding a new result layer (the main menu's scene, logged,
    // should the layer fail, so the player is never stuck). Counts result
    // screens for the pet-summon guide.
    static tide::Scene* createScene();
    // Autoreleased; nullptr when the layer cannot be built.
    static ScorePageScene* create();
    bool init() override;

    // The round's score (with the level bonus) and the high score shown.
    virtual int getCurScore() const { return curScore_; }
    virtual void setCurScore(int score) { curScore_ = score; }
    virtual int getHighScore() const { return highScore_; }
    virtual void setHighScore(int score) { highScore_ = score; }

    // The experience drawn for this round; the number the screen shows.
    int getRoundExp() const { return roundExp_; }
    // The level bonus shown and credited: whole per cent and points.
    int getLevelBonusPercent() const { return levelBonusPercent_; }
    int getLevelBonusScore() const { return levelBonusScore_; }
    // Whether the round's experience has been credited.
    bool isExpCredited() const { return expCredited_; }

    GameTopTitle* getTopTitle() const { return topTitle_; }
    GameTitle* getGameTitle() const { return gameTitle_; }
    tide::Sprite* getPanel() const { return panel_; }
    tide::Menu* getButtonMenu() const { return buttons_; }

    // The retry (tag 0) and close (tag 1) buttons after their press effect;
    // another tag does nothing.
    void btnClickCallBack(tide::Ref* sender);
    // Leaves the screen for the next one (credits the experience first when
    // the coin has not landed yet).
    void closeOrRetruClick();
    // The coin landed: the top bar shows the round's gold, then the
    // experience is credited.
    void updateGold();

    void onBackKey() override {}

  private:
    void settleScore();
    void layOut();
    void labelLayOut();
    void goldAndExpLayOut();
    void pandaAnimate(tide::Sprite* panda);
    void startFlights();
    // Credits the round's experience once; sets the level-up page flag when
    // it gained a level.
    void creditRoundExp();
    void onButtonPressed(tide::Ref* sender);

    int curScore_ = 0;
    int highScore_ = 0;
    int roundExp_ = 0;
    int levelBonusPercent_ = 0;
    int levelBonusScore_ = 0;
    bool expCredited_ = false;
    bool leaving_ = false;
    // Held while the screen lives.
    tide::FrameSheetUse digitSheet_;
    tide::Size visibleSize_;
    // Children, owned by the layer.
    GameTopTitle* topTitle_ = nullptr;
    GameTitle* gameTitle_ = nullptr;
    tide::Sprite* panel_ = nullptr;
    tide::Menu* buttons_ = nullptr;
};
