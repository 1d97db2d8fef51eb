#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "round/BoardGeometry.h"

// The board as numbers: which bubble type each cell holds and its gap flag,
// and the rules that read them: the colour group a shot joins, the bubbles
// that no longer hang from the top row, which bubble a flying one touches and
// the cell it then snaps into. No nodes: the round's grid keeps one live as
// its bubbles come, go and change (CellParent::model), and the built-in
// player reads what it sees on the screen into one to foresee its shots, so
// both judge a shot by the same rules.
//
// Neighbours are taken from a bubble's own gap flag, as the bubbles carry it;
// a cell outside the board reads as empty and is never written.
class BoardModel {
  public:
    static constexpr int kEmpty = 0;

    struct Cell {
        int type = kEmpty;
        bool gap = false;
        // Being popped: it no longer holds other bubbles to the top row.
        bool blasting = false;
        // Held hidden under the big duck: colour groups pass over it.
        bool duckOver = false;

        bool operator==(const Cell& other) const {
            return type == other.type && gap == other.gap && blasting == other.blasting &&
                   duckOver == other.duckOver;
        }
        bool operator!=(const Cell& other) const { return !(*this == other); }
    };

    // Where a shot comes to rest: the cell, the gap flag its bubble gets and
    // the centre it sits at.
    struct Snap {
        CellCoord cell;
        bool gap = false;
        tide::Vec2 centre;
    };

    const Cell& cell(int column, int row) const {
        static const Cell kOutside;
        return insideBoard(column, row) ? cells_[index(column, row)] : kOutside;
    }
    int at(int column, int row) const { return cell(column, row).type; }
    bool occupied(int column, int row) const { return at(column, row) != kEmpty; }
    // Bit c set: column c of the row holds a bubble.
    unsigned rowBits(int row) const { return row >= 0 && row < kBoardRows ? rowBits_[row] : 0; }
    int bubbleCount() const;
    // Every cell alike (the row bits follow the cells).
    bool operator==(const BoardModel& other) const { return cells_ == other.cells_; }
    bool operator!=(const BoardModel& other) const { return !(*this == other); }
    // The resting centre of the bubble in (column, row), by its gap flag.
    tide::Vec2 centre(int column, int row) const {
        return bubbleCentre(column, row, cell(column, row).gap);
    }

    // Puts a bubble of `type` (kEmpty empties the cell) with its gap flag;
    // the two marks start clear.
    void place(int column, int row, int type, bool gap);
    void clear(int column, int row) { place(column, row, kEmpty, false); }
    void setBlasting(int column, int row, bool on);
    void setDuckOver(int column, int row, bool on);

    // The gap flag row 12 has or would have, read from the highest bubble in
    // rows 12 to 1 (the leftmost of its row); false when they are empty.
    bool topRowGap() const;

    // The bubbles of `type` joined to (column, row) through neighbours of the
    // same type, duck-over ones passed over, in the order a depth-first search
    // from there reaches them (the start first, when it is of `type`).
    std::vector<CellCoord> sameColourGroup(int column, int row, int type) const;
    // The group the bubble in (column, row) belongs to; empty for an empty cell.
    std::vector<CellCoord> groupAt(int column, int row) const {
        return sameColourGroup(column, row, at(column, row));
    }
    // The bubbles, column by column from the left and bottom up, with no path
    // to a bubble in the top row through bubbles that are not being popped.
    // Every type counts; which of them fall is the caller's rule.
    std::vector<CellCoord> hangingCells() const;
    // The bubbles a bomb resting in (column, row) takes: each whose resting
    // centre lies within RoundLayout::kBombRadius of that cell's centre (the
    // bomb's own too), column by column from the left and bottom up. The big
    // duck shields itself and what lies under it.
    std::vector<CellCoord> bombReach(int column, int row) const;

    // The free cell next to the bubble in `touched` nearest to `point`, its
    // neighbours taken in the order left, right, left-top, right-top,
    // right-down, left-down, a tie going to the earlier. None when every one
    // is taken.
    std::optional<Snap> snapBeside(CellCoord touched, tide::Vec2 point) const;
    // The free top-row cell nearest to `point` (ties to the left) for a top
    // row with gap flag `gap`; none when the top row is full.
    std::optional<Snap> snapToTop(tide::Vec2 point, bool gap) const;
    // The bubble a shot at `point` touches with every bubble at rest in its
    // cell (see findContact).
    std::optional<CellCoord> contactAtRest(tide::Vec2 point) const;

  private:
    static constexpr int index(int column, int row) { return column * kBoardRows + row; }

    std::array<Cell, kBoardColumns * kBoardRows> cells_{};
    std::array<unsigned, kBoardRows> rowBits_{};
};

// The bubble a flying one at `point` touches: the first, scanning rows
// lowestRow to highestRow from the bottom and each row from the left, whose
// position lies within kContactDistance. `positionOf(column, row, at)` puts a
// cell's bubble position into `at` and returns true, or returns false for an
// empty cell. The scan order, not the distance, decides between several in
// reach. A row range only speeds the scan when it holds every row a bubble in
// reach can sit in.
template <typename PositionOf>
std::optional<CellCoord> findContact(tide::Vec2 point, const PositionOf& positionOf,
                                     int lowestRow = 0, int highestRow = kTopRow) {
    // Squared distances rule out the far bubbles before the exact test.
    constexpr float kNearEnough = (kContactDistance + 1) * (kContactDistance + 1);
    tide::Vec2 at;
    for (int r = lowestRow; r <= highestRow; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            if (!positionOf(c, r, at)) continue;
            const float dx = at.x - point.x, dy = at.y - point.y;
            if (dx * dx + dy * dy > kNearEnough || at.distance(point) > kContactDistance) continue;
            return CellCoord{c, r};
        }
    }
    return std::nullopt;
}
