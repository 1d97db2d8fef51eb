#pragma once

#include "engine/core/Node.h"

class PetItem;

// What a row of the pet list tells when one of its cards is tapped.
class petItemLineListener {
  public:
    virtual ~petItemLineListener() = default;
    virtual void petItemLineClickCall(PetItem* item) = 0;
};

// One row of the pet list: two cards side by side. Its listener (the pet
// list layer) is borrowed: the layer owns the rows through its panel.
// Size 585 x 210; anchor (0, 0).
class PetLine : public tide::Node {
  public:
    static PetLine* create(int leftType, int rightType, petItemLineListener* listener);
    bool init(int leftType, int rightType, petItemLineListener* listener);

    // A tap on the row's cell at screen point `touch`: the card under it, if
    // any, goes to the listener.
    void onItemClicked(tide::Vec2 touch);
    // The listener is gone: taps are no longer passed on.
    void dropListener() { listener_ = nullptr; }

    PetItem* getLeft() const { return left_; }
    PetItem* getRight() const { return right_; }

  private:
    PetItem* left_ = nullptr;
    PetItem* right_ = nullptr;
    petItemLineListener* listener_ = nullptr;
};
