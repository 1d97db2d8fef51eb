#pragma once

#include "pets/PetPurchase.h"
#include "ui/ModalLayer.h"

namespace tide {
class Menu;
class Ref;
class Sprite;
}  // namespace tide

// The summon overlay: the capsule machine with a ruby and a gold spin. A
// spin is paid, drawn and stored at the tap (PetPurchase::summon) before the
// machine turns; the animation only shows it, and ends in the result overlay
// (UIManager::showPetBornLayer). The spin buttons are off from the first tap,
// so a double tap pays once; a shortage shows the notice and keeps the
// overlay. Modal (see ModalLayer); the back key closes it before a spin and
// does nothing during one.
class SummonPet : public ModalLayer {
  public:
    static SummonPet* create();
    bool init() override;
    void onBackKey() override;

    // A spin is under way (paid, animation running).
    bool isSpinning() const { return spinning_; }
    // The capsule drawn for the spin (1 to 3), 0 before the drop.
    int getBall() const { return ball_; }

  private:
    void onButton(tide::Ref* sender);
    void starLuckCallBack(bool rubies);
    void luckBallDrop();
    void summonPetCall();

    tide::Menu* menu_ = nullptr;
    tide::Sprite* machineFront_ = nullptr;
    tide::Sprite* switch_ = nullptr;
    tide::Sprite* light_ = nullptr;
    tide::Node* veil_ = nullptr;
    bool spinning_ = false;
    int ball_ = 0;
    PetSummonResult result_;
};
