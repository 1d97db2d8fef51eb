#pragma once

// Hears the end of the random row's draw (RandomPropItem::playRandomAction).
// The menu implements it to start the round with the prop that was drawn.
// Borrowed by the row: the listener must outlive it or be taken off with
// setActionCallback(nullptr).
class RandomActionCallback {
  public:
    virtual ~RandomActionCallback() = default;
    // `propType` is the row's kind once the draw has been shown: the drawn
    // kind (6 to 11) when the random prop was bought, else 1 (kPropRandom).
    virtual void onRandomActionFinished(int propType) = 0;
};
