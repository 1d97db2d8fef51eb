#pragma once

#include "engine/core/Broadcasts.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/services/FrameCache.h"
#include "props/RandomActionCallback.h"

class GameTitle;
class GameTopTitle;
class PropListPanel;
namespace tide {
class Menu;
class Ref;
class Sprite;
}  // namespace tide

// The main menu: the top bar, the carrot bar, the prop panel and the start,
// summon and my-pets buttons. Starting a round draws the random prop when it
// was bought, flies a carrot from the carrot bar to the start button, and
// about 2.6 s after the start tap replaces the menu with the round, whose
// props and carrot are paid in one commit once the round scene exists.
//
// From the start tap until the start is given up (no carrot, no random row,
// no round scene) the start, summon and my-pets buttons, the prop panel, both
// bars' buttons and the back key do nothing. Layout constants: MenuLayout.h.
// Main thread only.
class MenuScene : public tide::Layer, public RandomActionCallback {
  public:
    // A new scene holding a new menu layer (an empty scene should the layer
    // fail).
    static tide::Scene* createScene();
    static MenuScene* create() { return tide::createAutoreleased<MenuScene>(); }
    bool init() override;
    ~MenuScene() override;

    // The three bottom buttons (tag 0 start, 1 my pets, 2 summon).
    void onButtonClicked(tide::Ref* sender);
    // The start flow: the draw when the random prop was bought, else startGame.
    void startActionCallback();
    // The flying carrot, then the round.
    void startGame();
    void onRandomActionFinished(int propType) override;
    // Back key: asks the host to confirm leaving the game.
    void onBackKey() override;

    // A round start is under way (from the start tap until it is given up or
    // the round replaces the menu).
    bool isStarting() const { return starting_; }
    GameTitle* getGameTitle() const { return gameTitle_; }
    GameTopTitle* getTopTitle() const { return topTitle_; }
    PropListPanel* getPropPanel() const { return propPanel_; }
    // The flying carrot while a start is under way, else nullptr.
    tide::Sprite* getFlyingCarrot() const { return flyingCarrot_; }

  private:
    void buildLayout();
    void setStartingLook(bool starting);
    // Marks a start under way (once), with its look: everything else off.
    void beginStart();
    // beginStart(), then whether a carrot allows the round; without one, the
    // more-carrots pop-up and the start given up (showMoreCarrots).
    bool beginStartWithCarrot();
    // Gives up a start: the flag cleared, everything on again, the random row
    // showing the random prop, the lobby music back when it was stopped.
    void abortStart(const char* why);
    // No carrot: the more-carrots pop-up over the menu, and the start given up.
    void showMoreCarrots();
    // A pop-up still covers the menu (a large overlay, or a pop-up on the
    // menu itself): the panel's table stays off.
    bool coveredByPopUp() const;
    void startFlyingCarrot();
    void startSchedular();
    void flyBambooSchedule(float dt);
    void endSchedular();
    void bambooActionOver();
    // Tells the analytics how each bought prop was paid, for the round to report.
    void notePropPayments();
    void onOpenTableView();

    bool starting_ = false;
    bool musicStopped_ = false;
    tide::Size visibleSize_;
    tide::Vec2 startButtonPosition_;
    // Children, owned by the layer.
    GameTitle* gameTitle_ = nullptr;
    GameTopTitle* topTitle_ = nullptr;
    PropListPanel* propPanel_ = nullptr;
    tide::Menu* buttons_ = nullptr;
    tide::Sprite* flyingCarrot_ = nullptr;
    tide::Subscription openTableView_;
    // The digit-font atlas the bars' labels draw from, for as long as the menu lives.
    tide::FrameSheetUse digitFont_;
};
