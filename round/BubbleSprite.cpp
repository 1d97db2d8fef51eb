/*
 * Creates bubbles and passes changes of their state on to the board. Each setter that matters to
 * the model stores its value and then has the holding cell rewrite its entry; a bubble without a
 * cell just keeps the value.
 */
#include "round/BubbleSprite.h"

#include <cstdio>

#include "round/BubbleCell.h"
#include "round/IdleFaces.h"

BubbleSprite* BubbleSprite::spriteWithFile(const std::string& file, int type, int column, int row) {
    auto* bubble = new BubbleSprite();
    bubble->init();
    if (!bubble->initWithFile(file)) {
        // Deleted directly, as it has not been handed to the autorelease pool yet.
        delete bubble;
        return nullptr;
    }
    bubble->image = file;
    bubble->bubbleType = type;
    bubble->bubbleX = column;
    bubble->bubbleY = row;
    bubble->autorelease();
    return bubble;
}

std::string BubbleSprite::imageForType(int type) {
    char name[32];
    std::snprintf(name, sizeof name, "bubbleImage/%d.png", type);
    return name;
}

BubbleSprite::~BubbleSprite() {
    // Keeps the idle faces from driving a bubble that no longer exists.
    stopIdleFace();
}

void BubbleSprite::stopIdleFace() {
    if (idleFaces_) idleFaces_->stop(this);
}

void BubbleSprite::cleanup() {
    stopIdleFace();
    tide::Sprite::cleanup();
}

void BubbleSprite::syncBoard() const {
    if (boardCell_) boardCell_->syncBoard();
}

void BubbleSprite::setBubbleType(int type) {
    // Stored before the sync, because the cell reads the value back through the getter.
    bubbleType = type;
    syncBoard();
}

void BubbleSprite::setBubbleHasGap(bool gap) {
    bubbleHasGap = gap;
    syncBoard();
}

void BubbleSprite::setBlasting(bool on) {
    blasting = on;
    syncBoard();
}

void BubbleSprite::setDuckOver(bool on) {
    duckOver = on;
    syncBoard();
}
