#include "round/BubbleCell.h"

BubbleCell* BubbleCell::create(int column, int row) {
    return tide::createAutoreleased<BubbleCell>(column, row);
}

bool BubbleCell::init(int column, int row) {
    cellX = column;
    cellY = row;
    return true;
}

void BubbleCell::resetCell() {
    bubble = nullptr;
    cellAngle = 0;
    cellPoint = tide::Vec2();
}
