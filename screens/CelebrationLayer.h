#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/services/FrameCache.h"

namespace tide {
class Menu;
class Ref;
class Scene;
class Sprite;
}  // namespace tide

// What the level-up and the new-high-score screens share: their frame
// sheets, held while the screen lives and given back when it goes (other
// screens' sheets stay), the background with its lotus leaves, a turning
// light and the close button. The back key does nothing. Layout constants:
// CelebrationLayout.h.
class CelebrationLayer : public tide::Layer {
  public:
    tide::Menu* getButtonMenu() const { return buttons_; }

    // The close button after its press effect; another tag does nothing.
    void btnClickCallBack(tide::Ref* sender);

    void onBackKey() override {}

  protected:
    // Loads `sheets` (plist, texture), turns on the back key and builds the
    // background and the close button. False when the layer cannot be built.
    bool initPage(const std::vector<std::pair<std::string, std::string>>& sheets);
    // The light turning behind `node`, centred on it.
    void addTurningLight(tide::Node* node);
    // Runs the frames `format` 1 to 6 on `sprite` forever.
    void animateFrames(tide::Sprite* sprite, const char* format);
    // The close button's work: clear this screen's page flag and name the
    // next scene.
    virtual tide::Scene* leave() = 0;

    tide::Size visibleSize_;

  private:
    void onButtonPressed(tide::Ref* sender);

    // Held while the screen lives.
    std::vector<tide::FrameSheetUse> sheets_;
    bool leaving_ = false;
    tide::Menu* buttons_ = nullptr;  // a child of the layer
};
