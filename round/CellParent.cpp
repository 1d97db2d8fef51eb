/*
 * Owns the grid of cells and the board model they write to, finds a cell's neighbours and slides
 * the board down for a refill. The cells hold a plain pointer to the model inside this object, so
 * they are detached before the grid replaces them or goes away. Neighbour lookups go by the gap
 * flag passed in and leave their geometry in the cell they return.
 */
#include "round/CellParent.h"

#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "round/IdleFaces.h"

namespace {

float rowY(int row) {
    return kRowZeroY + kCellSpacing * static_cast<float>(row);
}

}  // namespace

CellParent* CellParent::create() {
    return tide::createAutoreleased<CellParent>();
}

CellParent::~CellParent() {
    // A cell someone still holds must not write into a model that is gone.
    for (const tide::RefPtr<BubbleCell>& cell : cells)
        if (cell) cell->detachBoard();
}

void CellParent::resetCells() {
    // An old cell still held elsewhere would otherwise write its bubble into the fresh model.
    for (const tide::RefPtr<BubbleCell>& cell : cells)
        if (cell) cell->detachBoard();
    board_ = BoardModel();
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            cells[c * kBoardRows + r] = BubbleCell::create(c, r, &board_);
}

// The values live in the shared cell, so a later lookup that reaches the same cell from another
// side overwrites them; read them before that.
BubbleCell* CellParent::lookup(int column, int row, tide::Vec2 point, float angle, bool gap) {
    BubbleCell* cell = getCell(column, row);
    if (!cell) return nullptr;
    cell->setCellPoint(point);
    cell->setCellAngle(angle);
    cell->setGapBool(gap);
    return cell;
}

// Columns are 55 apart, starting at 60, or at 90 in a shifted row. From column 4 the left cell is
// centred at 225, or 255 when shifted.
BubbleCell* CellParent::getLeftCell(BubbleSprite*, int c, int r, bool g) {
    return lookup(c - 1, r, tide::Vec2(55.0f * (c - 1) + (g ? 90 : 60), rowY(r)), 180, g);
}

BubbleCell* CellParent::getRightCell(BubbleSprite*, int c, int r, bool g) {
    return lookup(c + 1, r, tide::Vec2(55.0f * (c + 1) + (g ? 90 : 60), rowY(r)), 0, g);
}

BubbleCell* CellParent::getRightTopCell(BubbleSprite*, int c, int r, bool g) {
    if (r >= kTopRow) return nullptr;
    // From column 4 with g set this is column 5 of an unshifted row, at 220 + 115 = 335, the same
    // as 55 * 5 + 60.
    return lookup(c + (g ? 1 : 0), r + 1, tide::Vec2(55.0f * c + (g ? 115 : 90), rowY(r + 1)), 60,
                  !g);
}

BubbleCell* CellParent::getLeftTopCell(BubbleSprite*, int c, int r, bool g) {
    if (r >= kTopRow) return nullptr;
    return lookup(c - (g ? 0 : 1), r + 1, tide::Vec2(55.0f * c + (g ? 60 : 35), rowY(r + 1)), 120,
                  !g);
}

BubbleCell* CellParent::getRightDownCell(BubbleSprite*, int c, int r, bool g) {
    if (r - 1 < 0) return nullptr;
    // From column 9 with g set the column is 10, outside the grid, and lookup returns null.
    return lookup(c + (g ? 1 : 0), r - 1, tide::Vec2(55.0f * c + (g ? 115 : 90), rowY(r - 1)), 300,
                  !g);
}

BubbleCell* CellParent::getLeftDownCell(BubbleSprite*, int c, int r, bool g) {
    if (r - 1 < 0) return nullptr;
    return lookup(c - (g ? 0 : 1), r - 1, tide::Vec2(55.0f * c + (g ? 60 : 35), rowY(r - 1)), 240,
                  !g);
}

void CellParent::getAroundCell(BubbleSprite* bubble, int c, int r, bool g,
                               std::vector<BubbleCell*>& list) {
    BubbleCell* found[6] = {getLeftCell(bubble, c, r, g),      getRightCell(bubble, c, r, g),
                            getLeftTopCell(bubble, c, r, g),   getRightTopCell(bubble, c, r, g),
                            getRightDownCell(bubble, c, r, g), getLeftDownCell(bubble, c, r, g)};
    // Cells at the edge have fewer neighbours: (0, 0) with g clear yields just (1, 0) and (0, 1).
    // The list is not cleared first.
    for (BubbleCell* cell : found)
        if (cell) list.push_back(cell);
}

// Unlike BoardModel::topRowGap, this does not work the flag out from lower rows when row 12 is
// empty.
bool CellParent::getTopRowBubbleHasGap() const {
    for (int c = 0; c < kBoardColumns; ++c)
        if (board_.occupied(c, kTopRow)) return board_.cell(c, kTopRow).gap;
    return false;
}

void CellParent::move5Row(IdleFaces& faces) {
    // Going upwards matters: row 10 moves into row 5, which this pass has already emptied. The
    // cells are used without a null test, so resetCells must have run.
    for (int r = 5; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            BubbleCell* from = getCell(c, r);
            tide::RefPtr<BubbleSprite> bubble = from->getBubbleSprite();
            if (!bubble) continue;
            // Five is odd, so the row number changes parity while the gap flag stays with the
            // bubble; a row's shift cannot be told from its number alone.
            bubble->setBubbleY(r - 5);
            const tide::Vec2 rest = bubble->getPosition() - tide::Vec2(0, kFiveRowsDrop);
            bubble->setPosInGame(rest);
            bubble->stopIdleFace();
            BubbleSprite* moving = bubble.get();
            IdleFaces* landing = &faces;
            // Stopping the bubble's actions before it lands, as showCryingFace does, also cancels
            // the restart of its idle face.
            bubble->runAction(tide::Sequence::create(
                {tide::MoveTo::create(kFiveRowMoveSeconds, rest),
                 tide::CallFunc::create([moving, landing] { landing->start(moving); })}));
            // The new cell becomes the bubble's holder here, so emptying the old one below leaves
            // that link alone and just clears the old model entry.
            getCell(c, r - 5)->setBubbleSprite(bubble.get());
            from->setBubbleSprite(nullptr);
        }
    }
}
