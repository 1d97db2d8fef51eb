#pragma once

#include "screens/CelebrationLayer.h"

// The level-up screen: the new level on a star, the dancing panda and the
// level's rewards (the gold credited with the level, and the score bonus of
// the new level). Its close button clears the level-up page flag and leads to
// the new-high-score screen when the round set one, else to the main menu.
// Layout constants: LevelUpLayout.h and CelebrationLayout.h. Main thread only.
class LevelUpScene : public CelebrationLayer {
  public:
    // A scene holding a new level-up layer (the main menu's scene, logged,
    // should the layer fail); reports the player level to analytics.
    static tide::Scene* createScene();
    // Autoreleased; nullptr when the layer cannot be built.
    static LevelUpScene* create();
    bool init() override;

  protected:
    tide::Scene* leave() override;

  private:
    void bonusLayOut();
};
