#pragma once

#include <array>

#include "engine/base/Geometry.h"

// The board: 10 columns from the left, 13 rows from the bottom. Row 0 is the
// death row next to the panda, row 12 the top row the bubbles hang from. Rows
// alternate between plain and shifted (half a bubble to the right); which rows
// are shifted is carried by the bubbles' own gap flags, since pushes move it.
constexpr int kBoardColumns = 10;
constexpr int kBoardRows = 13;
constexpr int kTopRow = 12;
// Both the horizontal and the vertical distance between neighbouring centres.
constexpr float kCellSpacing = 55;
// A flying bubble sticks to a board bubble whose centre is this close.
constexpr float kContactDistance = 50;
// The centre of column 0 in a plain and in a shifted row, and the height of row 0.
constexpr float kPlainRowLeftX = 60;
constexpr float kShiftedRowLeftX = 90;
constexpr float kRowZeroY = 210;

// Centre of the bubble in cell (column, row), in board (= screen) units.
constexpr tide::Vec2 bubbleCentre(int column, int row, bool hasGap) {
    return tide::Vec2(
        (hasGap ? kShiftedRowLeftX : kPlainRowLeftX) + kCellSpacing * static_cast<float>(column),
        kRowZeroY + kCellSpacing * static_cast<float>(row));
}

constexpr bool insideBoard(int column, int row) {
    return column >= 0 && column < kBoardColumns && row >= 0 && row < kBoardRows;
}

struct CellCoord {
    int column = 0;
    int row = 0;
    constexpr bool operator==(CellCoord o) const { return column == o.column && row == o.row; }
};

// The six cells around a bubble in the order the group and connection
// searches visit them: same row left and right, the row below, the row above.
// The columns above and below depend on the bubble's own gap flag. Cells
// outside the board are included; callers skip them.
constexpr std::array<CellCoord, 6> searchNeighbours(int column, int row, bool hasGap) {
    return {{{column - 1, row},
             {column + 1, row},
             {column, row - 1},
             {hasGap ? column + 1 : column - 1, row - 1},
             {hasGap ? column + 1 : column, row + 1},
             {hasGap ? column : column - 1, row + 1}}};
}
