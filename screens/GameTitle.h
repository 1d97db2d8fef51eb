#pragma once

#include <string>

#include "engine/core/Broadcasts.h"
#include "engine/core/Node.h"

class CarrotEnergy;
namespace tide {
class Menu;
class Sprite;
class MenuItem;
}  // namespace tide
class VERORLabel;

// The carrot bar of the menu and the result screen: the settings button, the
// five carrot slots with the countdown (or surplus) label, the add-carrot
// button and the more-games button with its once-a-day red dot. A plain node
// the size of its background "menu/title_bg.png".
//
// It hosts the carrot rules (CarrotEnergy: catch-up, the 1 s refill timer);
// it rebuilds itself on "CarrotBuyedUpdateGameTitleCallBack" from creation
// until it is destroyed. Main thread only; every operation may be called from
// a touch handler, timer or broadcast.
class GameTitle : public tide::Node {
  public:
    // Button tags in the bar's menu.
    static constexpr int kSettingsTag = 0;
    static constexpr int kAddCarrotTag = 1;
    static constexpr int kMoreGamesTag = 2;
    static constexpr const char kBackgroundPicture[] = "menu/title_bg.png";
    static constexpr const char kSettingsPicture[] = "menu/setting_btn.png";
    static constexpr const char kAddCarrotPicture[] = "menu/add_bamboo_btn.png";
    static constexpr const char kMoreGamesPicture[] = "menu/add_wall.png";
    static constexpr const char kRedDotPicture[] = "menu/more_game_point.png";
    static constexpr const char kEmptySlotPicture[] = "menu/empty_bamboo_icon.png";
    static constexpr const char kCarrotPicture[] = "menu/bamboo_icon.png";
    // The carrot slots: the first at x 130, each as wide as the empty slot.
    static constexpr float kBamboosStartX = 130;
    static constexpr float kCarrotLabelX = 380;
    static constexpr float kCarrotLabelScale = 0.4f;
    static constexpr float kSettingsLeft = 25;
    static constexpr float kAddCarrotRight = 475;
    static constexpr float kMoreGamesX = 563;
    // The parent's child that is the menu's prop panel (its table goes off
    // while the settings layer is up).
    static constexpr int kPropPanelTag = 101;
    static constexpr int kSettingsZOrder = 2000;

    // Autoreleased; `carrots` is a starting count that the stored count
    // replaces while the bar is built (the menu and result screen pass 3).
    static GameTitle* create(int carrots);
    bool init(int carrots);

    // Builds the bar from the stored carrot state (catching up the refill).
    void initAllItem();
    // Removes every child, stops the refill timer and builds the bar again.
    void updateAllItem();

    // Makes the round scene, then commits the round's props and its carrot
    // in one write (GameGroup::commitRoundStart) and replaces the running
    // scene with the round. False, and nothing is spent or replaced, when the
    // round scene cannot be made or the commit is refused (no carrot left, a
    // budget below zero, or the store failed).
    bool startGame();

    // Where the carrot spent on a round start flies from, in bar coordinates.
    tide::Vec2 getUseBambooPoint() const;
    // Re-reads the stored count and redraws the carrots.
    void updateBamboos();
    // Draws one carrot fewer than stored and stops the refill timer: the
    // round start's carrot, taken for real by startGame()'s commit, so a kill
    // in between loses nothing. clearSpentForRound() draws the stored count
    // again (a start that was given up).
    void showSpentForRound();
    void clearSpentForRound();

    // The bar's buttons act only while this is set (true when built; the menu
    // clears it once a round is starting). A press re-checks it when its
    // press animation ends.
    void setButtonsEnabled(bool enabled) { buttonsEnabled_ = enabled; }
    bool getButtonsEnabled() const { return buttonsEnabled_; }

    // What the bar draws, for the player and tests.
    int getCarrotCount() const;
    int getShownCarrotCount() const;
    const std::string& getCarrotLabelText() const;
    bool isRedDotShown() const { return dotShown_; }
    // Centre of a button in bar coordinates; (0, 0) for a button not shown.
    tide::Vec2 getButtonPosition(int tag) const;
    CarrotEnergy* getCarrotEnergy() const { return energy_; }

  private:
    void setTitleInfo();
    void addBamboos();
    void redrawCarrots();
    void onButtonPressed(tide::Node* button);
    void runButtonAction(int tag);
    // The settings button: opens the settings layer over the bar's parent.
    void openSettingLayer();

    int carrotCount_ = 0;
    bool buttonsEnabled_ = true;
    bool dotShown_ = false;
    bool spentForRound_ = false;
    float slotWidth_ = 0;
    // Children, owned by the node; rebuilt by updateAllItem().
    CarrotEnergy* energy_ = nullptr;
    VERORLabel* carrotLabel_ = nullptr;
    tide::Node* carrotIcons_ = nullptr;
    tide::Menu* menu_ = nullptr;
    tide::Sprite* redDot_ = nullptr;
    tide::Subscription carrotsBought_;
};
