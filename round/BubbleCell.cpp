/*
 * Ties a board cell to the bubble it holds and copies that bubble's state into the board model.
 * The cell owns a reference to the bubble, while the bubble points back without owning, so each
 * change of holder must keep both links in step.
 */
#include "round/BubbleCell.h"

#include "round/BoardModel.h"

BubbleCell* BubbleCell::create(int column, int row, BoardModel* board) {
    return tide::createAutoreleased<BubbleCell>(column, row, board);
}

bool BubbleCell::init(int column, int row, BoardModel* board) {
    cellX = column;
    cellY = row;
    board_ = board;
    return true;
}

BubbleCell::~BubbleCell() {
    // The bubble may outlive the cell and must not keep a pointer to it.
    if (bubble && bubble->boardCell_ == this) bubble->boardCell_ = nullptr;
}

void BubbleCell::setBubbleSprite(BubbleSprite* sprite) {
    if (sprite == bubble.get()) return;
    // A bubble moving on keeps the cell it has entered meanwhile.
    if (bubble && bubble->boardCell_ == this) bubble->boardCell_ = nullptr;
    // May drop the last reference to the old bubble, so its back link is handled before this.
    bubble = sprite;
    if (sprite) sprite->boardCell_ = this;
    syncBoard();
}

void BubbleCell::resetCell() {
    setBubbleSprite(nullptr);
    cellAngle = 0;
    cellPoint = tide::Vec2();
}

void BubbleCell::syncBoard() const {
    if (!board_) return;
    if (!bubble) {
        board_->clear(cellX, cellY);
        return;
    }
    // Goes first because place clears both marks, which the next two calls then restore.
    board_->place(cellX, cellY, bubble->getBubbleType(), bubble->getBubbleHasGap());
    board_->setBlasting(cellX, cellY, bubble->getBlasting());
    board_->setDuckOver(cellX, cellY, bubble->getDuckOver());
}
