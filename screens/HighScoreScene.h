#pragma once

#include "screens/CelebrationLayer.h"

// The new-high-score screen: the high score under its title and a shining
// trophy. Its close button clears the high-score page flag and leads to the
// main menu. Layout constants: HighScoreLayout.h and CelebrationLayout.h.
// Main thread only.
class HighScoreScene : public CelebrationLayer {
  public:
    // A scene holding a new high-score layer (the main menu's scene, logged,
    // should the layer fail).
    static tide::Scene* createScene();
    // Autoreleased; nullptr when the layer cannot be built.
    static HighScoreScene* create();
    bool init() override;

  protected:
    tide::Scene* leave() override;
};
