#pragma once

#include "engine/core/Node.h"

namespace tide {
class LabelAtlas;
class Sprite;
}  // namespace tide

// A level badge: the badge picture, then the level number, or "MAX" above
// level 9. Anchored at its centre.
class LevelLabel : public tide::Node {
  public:
    static LevelLabel* create(int level);
    bool init(int level);
    void setLevel(int level);
    int getLevel() const { return level_; }

  private:
    int level_ = 0;
    tide::Sprite* badge_ = nullptr;  // children: the node owns them
    tide::LabelAtlas* number_ = nullptr;
    tide::Sprite* max_ = nullptr;
};
