#pragma once

#include <array>
#include <vector>

#include "engine/base/Ref.h"
#include "round/BoardGeometry.h"
#include "round/BoardModel.h"
#include "round/BubbleCell.h"

class IdleFaces;

// The grid of 10 x 13 cells, column-major (cell (c, r) is entry 13 c + r),
// with the neighbour lookups that snapping and the specials rely on.
//
// Each lookup takes the bubble looked from (unused by the geometry), its
// column c, row r and gap flag g, and returns the neighbouring cell or null
// when it lies outside the grid. A returned cell also gets the centre a
// bubble there would have, the direction angle and that bubble's gap flag.
// Lookups do not check whether the cell is empty; callers do.
class CellParent : public tide::Ref {
  public:
    // A grid without cells; resetCells makes them. Autoreleased.
    static CellParent* create();
    bool init() { return true; }
    ~CellParent() override;

    // Replaces every cell by a new empty one.
    void resetCells();
    // The cell at (column, row), or null outside the grid or before resetCells.
    BubbleCell* getCell(int column, int row) const {
        return insideBoard(column, row) ? cells[column * kBoardRows + row].get() : nullptr;
    }
    // The bubble at (column, row), or null.
    BubbleSprite* getBubble(int column, int row) const {
        BubbleCell* cell = getCell(column, row);
        return cell ? cell->getBubbleSprite() : nullptr;
    }

    // The board as numbers: each cell's bubble type, gap flag and marks,
    // kept by the cells as their bubbles come, go and change. The rules of
    // matching, hanging and snapping read this.
    const BoardModel& model() const { return board_; }

    // (c - 1, r), angle 180, gap g.
    BubbleCell* getLeftCell(BubbleSprite* bubble, int c, int r, bool g);
    // (c + 1, r), angle 0, gap g.
    BubbleCell* getRightCell(BubbleSprite* bubble, int c, int r, bool g);
    // (c + 1 if g else c, r + 1), angle 60, gap not g.
    BubbleCell* getRightTopCell(BubbleSprite* bubble, int c, int r, bool g);
    // (c if g else c - 1, r + 1), angle 120, gap not g.
    BubbleCell* getLeftTopCell(BubbleSprite* bubble, int c, int r, bool g);
    // (c + 1 if g else c, r - 1), angle 300, gap not g.
    BubbleCell* getRightDownCell(BubbleSprite* bubble, int c, int r, bool g);
    // (c if g else c - 1, r - 1), angle 240, gap not g.
    BubbleCell* getLeftDownCell(BubbleSprite* bubble, int c, int r, bool g);
    // Appends the existing neighbours in the order left, right, left-top,
    // right-top, right-down, left-down: the tie order of snapping.
    void getAroundCell(BubbleSprite* bubble, int c, int r, bool g, std::vector<BubbleCell*>& list);

    // The gap flag of the first bubble in row 12 (columns 0 to 9); false
    // when the top row is empty.
    bool getTopRowBubbleHasGap() const;

    // How far and how fast the five rows of a refill slide: the rows that
    // come down and the new rows that come in alike.
    static constexpr float kFiveRowsDrop = 5 * kCellSpacing;
    static constexpr float kFiveRowMoveSeconds = 0.5f;

    // Moves every bubble of rows 5 to 12 down five rows: the cell entry at
    // once, the sprite over 0.5 s to its new resting point (275 lower than
    // where it is), its idle face stopped meanwhile and started again when
    // it lands (by `faces`, which must outlive the move).
    void move5Row(IdleFaces& faces);

  private:
    BubbleCell* lookup(int column, int row, tide::Vec2 point, float angle, bool gap);

    std::array<tide::RefPtr<BubbleCell>, kBoardColumns * kBoardRows> cells;
    BoardModel board_;
};
