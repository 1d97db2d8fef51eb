#pragma once

#include <gtest/gtest.h>

#include "round/BoardModel.h"
#include "round/CellParent.h"
#include "round/GameScene.h"

namespace round_test {

// The board read afresh from the grid's sprites, cell by cell: what the
// grid's live model must equal.
inline BoardModel modelFromSprites(const CellParent& grid) {
    BoardModel model;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            const BubbleSprite* bubble = grid.getBubble(c, r);
            if (!bubble) continue;
            model.place(c, r, bubble->getBubbleType(), bubble->getBubbleHasGap());
            model.setBlasting(c, r, bubble->getBlasting());
            model.setDuckOver(c, r, bubble->getDuckOver());
        }
    }
    return model;
}

// Fails, naming the first cell that differs, when the grid's live model has
// missed a change of its sprites.
inline void expectModelFollowsSprites(const CellParent& grid) {
    const BoardModel seen = modelFromSprites(grid);
    const BoardModel& live = grid.model();
    if (live == seen) return;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            const BoardModel::Cell& a = live.cell(c, r);
            const BoardModel::Cell& b = seen.cell(c, r);
            if (a == b) continue;
            ADD_FAILURE() << "the live board model missed an update at (" << c << ", " << r
                          << "): model type " << a.type << " gap " << a.gap << " blasting "
                          << a.blasting << " duck-over " << a.duckOver << ", sprite type " << b.type
                          << " gap " << b.gap << " blasting " << b.blasting << " duck-over "
                          << b.duckOver;
            return;
        }
    }
}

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

    // After a resolved shot: the round's live model still says what its
    // sprites show.
    void expectModelFollowsSprites() const {
        if (round && round->getCellGrid())
            round_test::expectModelFollowsSprites(*round->getCellGrid());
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
