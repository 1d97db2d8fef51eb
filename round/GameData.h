#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace tide {
class Node;
class Sprite;
}  // namespace tide
class VERORLabel;

// The round's score record: score, gold and combo value, their display at
// the top of the round screen, and the last table touch point. One instance
// per process, made on first use; its values are reset at every round set-up
// and read by the result screen after the round. Main thread only.
//
// Crediting is explicit: the setters below add, popups only show numbers.
class GameData {
  public:
    static GameData* createGameData();
    // Test hook: drops the instance (and its display), as at process start.
    static void resetForTests();
    // Whether the instance has been made (without making it).
    static bool exists() { return instance != nullptr; }

    // Combo value 1, round gold and score 0. The prop bonus is left as it is.
    void resetDate();
    // Adds n to the round score and refreshes the display.
    void setScoreValue(int n);
    // Adds n to the round gold and refreshes the display.
    void setGoldValue(int n);
    // Combo value + 1, refresh.
    void setCombomValueAdd();
    // Combo value = 1, refresh.
    void setCombomCountClear();
    // Shows the current values; nothing happens without a display.
    void updateData();

    int getScoreValue() const { return roundScore; }
    int getGoldValue() const { return roundGold; }
    int getCombomValue() const { return comboValue; }
    // The points a score prop added at the end of the round.
    int getPropBonusScore() const { return propBonusScore; }
    void setPropBonusScore(int points) { propBonusScore = points; }
    // The stored high score as it was when the round was set up: the round
    // sets a new high score only by beating it (the revive panel may raise
    // the stored one to the round's own score meanwhile).
    int getRoundStartHighScore() const { return roundStartHighScore; }
    void setRoundStartHighScore(int score) { roundStartHighScore = score; }
    // Screen position of the last touch that began or ended in a scrolling table.
    tide::Vec2 getTableTouchPoint() const { return tableTouchPoint; }
    void setTableTouchPoint(tide::Vec2 point) { tableTouchPoint = point; }

    // Builds the display on `layer` (z-order 2000), replacing an old one: the
    // gold icon with its number top left, the score top centre, the combo
    // badge at the foot of the screen, hidden below combo 2.
    void initeSprite(tide::Node* layer);
    // Takes the display off the screen and forgets it.
    void releaseSprite();
    // Whether the display is built on `layer`.
    bool isDisplayedOn(const tide::Node* layer) const;

    // The display's parts, null without a display.
    VERORLabel* getGoldLabel() const;
    VERORLabel* getScoreLabel() const { return scoreLabel.get(); }
    tide::Sprite* getComboBadge() const { return comboBadge.get(); }
    VERORLabel* getComboLabel() const;

  private:
    GameData() = default;
    static GameData* instance;

    int roundGold = 0;
    int roundScore = 0;
    int comboValue = 1;
    int propBonusScore = 0;
    int roundStartHighScore = 0;
    tide::RefPtr<tide::Sprite> goldIcon;
    tide::RefPtr<VERORLabel> scoreLabel;
    tide::RefPtr<tide::Sprite> comboBadge;
    tide::Vec2 tableTouchPoint;
};
