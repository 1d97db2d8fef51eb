#pragma once

#include "ui/ModalLayer.h"

namespace tide {
class Ref;
}

// The summon promotion over every third result screen: one of three
// pictures, a close button and a get-now button that opens summoning. Modal
// (see ModalLayer); the back key closes it.
class SummonPetGuideLayer : public ModalLayer {
  public:
    static SummonPetGuideLayer* create();
    bool init() override;
    void onBackKey() override;

  private:
    void onButton(tide::Ref* sender);
};
