/*
 * Lays two pet cards side by side and turns a tap on the row into a call to the listener with the
 * card that was hit.
 */
#include "pets/PetLine.h"

#include "pets/PetItem.h"
#include "pets/PetScreensLayout.h"

namespace L = PetScreensLayout;

PetLine* PetLine::create(int leftType, int rightType, petItemLineListener* listener) {
    return tide::createAutoreleased<PetLine>(leftType, rightType, listener);
}

bool PetLine::init(int leftType, int rightType, petItemLineListener* listener) {
    listener_ = listener;
    setAnchorPoint(tide::Vec2(0, 0));
    setContentSize(tide::Size(L::kLineWidth, L::kLineHeight));
    left_ = PetItem::create(leftType);
    right_ = PetItem::create(rightType);
    // A row needs both cards; onItemClicked() uses them without a null test.
    if (!left_ || !right_) return false;
    left_->setPosition(L::kLineLeft, 0);
    right_->setPosition(L::kLineLeft + left_->getContentSize().width + L::kLineGap, 0);
    addChild(left_);
    addChild(right_);
    return true;
}

void PetLine::onItemClicked(tide::Vec2 touch) {
    if (!listener_) return;
    // Card boxes are in the row's space, so the screen point is converted first. A tap in the gap
    // hits neither card and is dropped.
    const tide::Vec2 at = convertToNodeSpace(touch);
    if (left_->boundingBox().containsPoint(at))
        listener_->petItemLineClickCall(left_);
    else if (right_->boundingBox().containsPoint(at))
        listener_->petItemLineClickCall(right_);
}
