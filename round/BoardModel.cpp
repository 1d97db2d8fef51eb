/*
 * Answers questions about a board held as plain cells: which bubbles match, which hang loose, what
 * a bomb takes, what a shot touches and where it then rests. Writes go through place and the two
 * mark setters; the other methods read. Each cell's type is mirrored as a bit in a per-row mask,
 * which contactAtRest uses to skip empty cells quickly. A shot is judged in steps: contactAtRest
 * finds the bubble touched, snapBeside picks a free cell next to it, and sameColourGroup and
 * hangingCells work on the board once the bubble is placed.
 */
#include "round/BoardModel.h"

#include <algorithm>
#include <cmath>

#include "round/BubbleTypes.h"
#include "round/RoundLayout.h"

namespace {

using RoundLayout::kNoCellYet;
using RoundLayout::kNoTopCellYet;

}  // namespace

// Counts by type alone, so blasting and duck-covered bubbles are included.
int BoardModel::bubbleCount() const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(),
                                          [](const Cell& cell) { return cell.type != kEmpty; }));
}

void BoardModel::place(int column, int row, int type, bool gap) {
    if (!insideBoard(column, row)) return;
    // Overwrites the whole cell, so marks set earlier are lost and must be set again after this
    // call.
    cells_[index(column, row)] = Cell{type, gap, false, false};
    // The mask has to change together with the cell, or contactAtRest would miss a bubble or hit
    // an empty cell. Column 3, for example, is bit value 8.
    if (type == kEmpty)
        rowBits_[row] &= ~(1u << column);
    else
        rowBits_[row] |= 1u << column;
}

// The row bit stays set, because a blasting bubble still occupies its cell and can be touched.
void BoardModel::setBlasting(int column, int row, bool on) {
    if (insideBoard(column, row)) cells_[index(column, row)].blasting = on;
}

void BoardModel::setDuckOver(int column, int row, bool on) {
    if (insideBoard(column, row)) cells_[index(column, row)].duckOver = on;
}

bool BoardModel::topRowGap() const {
    // Shifted and unshifted rows alternate, so an even row has the flag of row 12 and an odd row
    // the opposite. If the highest bubble is in row 11 with its gap flag set, the result is false.
    for (int r = kTopRow; r >= 1; --r)
        for (int c = 0; c < kBoardColumns; ++c)
            if (occupied(c, r)) return r % 2 == 0 ? cell(c, r).gap : !cell(c, r).gap;
    return false;
}

std::vector<CellCoord> BoardModel::sameColourGroup(int column, int row, int type) const {
    std::vector<CellCoord> group;
    // Without this test empty cells would match each other and come back as a group.
    if (type == kEmpty) return group;
    std::array<bool, kBoardColumns * kBoardRows> seen{};
    // Depth first, each bubble's neighbours in the search order: the order
    // the group pops in.
    auto visit = [&](auto& self, int c, int r) -> void {
        if (!insideBoard(c, r)) return;
        const Cell& here = cells_[index(c, r)];
        if (here.type != type || here.duckOver || seen[index(c, r)]) return;
        // Marked before the recursion, so that two neighbours cannot keep calling each other.
        seen[index(c, r)] = true;
        group.push_back({c, r});
        for (const CellCoord& next : searchNeighbours(c, r, here.gap))
            self(self, next.column, next.row);
    };
    visit(visit, column, row);
    return group;
}

std::vector<CellCoord> BoardModel::hangingCells() const {
    // A bubble holds when one of its own neighbours (by its gap flag) holds,
    // so the search spreads from the top row to the bubbles that name a held
    // bubble among their neighbours; those all lie in the 3 x 3 cells around it.
    auto conducts = [this](int c, int r) { return occupied(c, r) && !cell(c, r).blasting; };
    std::array<bool, kBoardColumns * kBoardRows> held{};
    std::vector<CellCoord> todo;
    for (int c = 0; c < kBoardColumns; ++c) {
        if (!conducts(c, kTopRow)) continue;
        held[index(c, kTopRow)] = true;
        todo.push_back({c, kTopRow});
    }
    while (!todo.empty()) {
        const CellCoord w = todo.back();
        todo.pop_back();
        for (int r = w.row - 1; r <= w.row + 1; ++r) {
            for (int c = w.column - 1; c <= w.column + 1; ++c) {
                // The conducts test must come first: it is false outside the board, which keeps
                // the index into held in range.
                if (!conducts(c, r) || held[index(c, r)]) continue;
                // The candidate's own flag decides, not that of w: being in the 3 x 3 block is not
                // enough, the candidate has to name w as its neighbour.
                for (const CellCoord& next : searchNeighbours(c, r, cell(c, r).gap)) {
                    if (next == w) {
                        held[index(c, r)] = true;
                        todo.push_back({c, r});
                        break;
                    }
                }
            }
        }
    }
    // Blasting bubbles are not marked as held, so they are listed too, even those in the top row.
    std::vector<CellCoord> hanging;
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (occupied(c, r) && !held[index(c, r)]) hanging.push_back({c, r});
    return hanging;
}

std::vector<CellCoord> BoardModel::bombReach(int column, int row) const {
    // The centre depends on the cell's gap flag, and a cleared cell has false. For a shifted row
    // the bomb must therefore be in the model before this is called.
    const tide::Vec2 blast = centre(column, row);
    std::vector<CellCoord> caught;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            const Cell& here = cell(c, r);
            if (here.type == kEmpty || here.type == kDuckBubble || here.duckOver) continue;
            if (centre(c, r).distance(blast) <= RoundLayout::kBombRadius) caught.push_back({c, r});
        }
    }
    return caught;
}

std::optional<BoardModel::Snap> BoardModel::snapBeside(CellCoord touched, tide::Vec2 point) const {
    const int c = touched.column;
    const int r = touched.row;
    // The flag picks the columns above and below. Touching (4, 6) with the flag set gives (4, 7)
    // and (5, 7); with it clear, (3, 7) and (4, 7).
    const bool g = cell(c, r).gap;
    // The rows above and below are shifted the other way.
    const Snap around[6] = {{{c - 1, r}, g, {}},
                            {{c + 1, r}, g, {}},
                            {{g ? c : c - 1, r + 1}, !g, {}},
                            {{g ? c + 1 : c, r + 1}, !g, {}},
                            {{g ? c + 1 : c, r - 1}, !g, {}},
                            {{g ? c : c - 1, r - 1}, !g, {}}};
    std::optional<Snap> best;
    float bestDistance = kNoCellYet;
    for (Snap snap : around) {
        const CellCoord at = snap.cell;
        // The bounds test is needed as well, since a cell outside the board reads as free.
        if (!insideBoard(at.column, at.row) || occupied(at.column, at.row)) continue;
        snap.centre = bubbleCentre(at.column, at.row, snap.gap);
        const float distance = snap.centre.distance(point);
        // Only a strictly nearer cell wins: ties go to the earlier neighbour.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = snap;
        }
    }
    return best;
}

// The flag comes from the caller because free cells carry no usable one of their own.
std::optional<BoardModel::Snap> BoardModel::snapToTop(tide::Vec2 point, bool gap) const {
    std::optional<Snap> best;
    float bestDistance = kNoTopCellYet;
    for (int c = 0; c < kBoardColumns; ++c) {
        if (occupied(c, kTopRow)) continue;
        const tide::Vec2 centre = bubbleCentre(c, kTopRow, gap);
        const float distance = centre.distance(point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = Snap{{c, kTopRow}, gap, centre};
        }
    }
    return best;
}

std::optional<CellCoord> BoardModel::contactAtRest(tide::Vec2 point) const {
    // Only the rows a bubble in reach can sit in.
    const int lowest = std::max(
        0, static_cast<int>(std::ceil((point.y - kContactDistance - kRowZeroY) / kCellSpacing)));
    const int highest = std::min(
        kTopRow,
        static_cast<int>(std::floor((point.y + kContactDistance - kRowZeroY) / kCellSpacing)));
    return findContact(
        point,
        [this](int c, int r, tide::Vec2& at) {
            if (!(rowBits_[r] & (1u << c))) return false;
            at = centre(c, r);
            return true;
        },
        lowest, highest);
}
