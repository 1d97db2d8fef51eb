#pragma once

#include <gtest/gtest.h>

#include "round/GameScene.h"

namespace round_test {

// A round fixture's round and the hands that set up its board: bubbles put
// cell by cell and looked at, and the shooter loaded with a colour.
class BoardHands {
  protected:
    // A bubble in (column, row); rows alternate as in a fresh round, where
    // row 12 is plain, so odd rows are shifted.
    BubbleSprite* place(int type, int column, int row) {
        return round->addBubbleToCell(type, column, row, row % 2 == 1);
    }

    BubbleSprite* at(int column, int row) const {
        return round->getCellGrid()->getBubble(column, row);
    }

    // The bubble to fire becomes a bubble of `type`.
    void loadShooter(int type) {
        BubbleSprite* fire = round->getFireSprite();
        ASSERT_NE(fire, nullptr);
        fire->setBubbleType(type);
        fire->setImage(BubbleSprite::imageForType(type));
    }

    GameScene* round = nullptr;
};

}  // namespace round_test
