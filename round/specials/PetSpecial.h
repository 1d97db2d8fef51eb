#pragma once

#include "round/specials/RoundSpecial.h"

// The pet brought into the round (the one GamePetController holds at the
// set-up). It is introduced on a panel before the ready-go, stands beside
// the panda and walks, cheers at an all clear and grieves at game over. By
// its type and level it opens the round with two board-clear bullets (pets 2
// and 6) or in the pet fever (pet 5 at level 10), works the power button
// (pet 3 at level 10), clears the two lowest rows near death (pet 0, and pet
// 6 at level 10, twice a round) or fires the pet fever once near death (pet
// 8), and raises an all clear's bonus (pets 3 and 5). The colour bonus is
// the group step's (round/GameSceneMatching.cpp), from the state set here.
//
// Without a pet every operation leaves the round as it is (the ones that
// answer say "no"), so the round takes its path without it.
class PetSpecial : public RoundSpecial {
  public:
    using RoundSpecial::RoundSpecial;

    // ---- Set-up and opening ----
    // Takes the chosen pet into the round's state with what its type and
    // level grant; pet 3's power uses go into the loadout's count (the
    // loadout is loaded afresh for every round), its permission to use the
    // button stays in the round's state. Runs before the buttons are made.
    void takePet();
    // The intro panel on the opening mask `mask`: it slides in, stays 2 s and
    // slides out (3.2 s in all), then the round's ready-go. False without a
    // pet (or without its panel picture): nothing is shown, the caller goes on.
    bool showIntro(tide::Node* mask);
    // The pet beside the panda, on the board layer (none without a pet).
    void placeSprite();
    // Before the first shooter pair: pets 2 and 6 bring their two bullets,
    // and neither button may turn them into power or colour shots.
    void openingShots();
    // Makes the shooter's pair from the pet's own picture: two board-clear
    // bullets while any are left, else two pet bombs while the pet fever
    // runs; the bench one sits hidden on the pet, which is hidden too. False
    // when neither applies (or a picture is missing): the caller makes the
    // ordinary pair.
    bool buildPair();
    // The round has started: the pet walks.
    void startWalking();

    // ---- Shooter ----
    // After a normal refill: the pet is shown only with no bullet left and
    // no pet fever.
    void showAfterRefill();
    // While board-clear bullets are left, the power and colour buttons may
    // not turn the bubble to fire.
    bool buttonsLocked() const;
    // A board-clear bullet has ended its flight: stuck to a bubble, reached
    // the top or found no cell, it clears the board (not once the round is
    // over), counts as fired and the shooter is refilled. No other after-shot
    // check runs for it.
    void bulletSettled();
    // The pet fever: the next two shots are pet bombs (the caller rebuilds
    // the shooter); leaving it ends it at once.
    void enterFever();
    void leaveFever();

    // ---- Near death (from the death-line step, before the warning sounds) ----
    // Pets 0 and 6 (at level 10) clear the two lowest rows twice a round;
    // pet 8 once replaces the shooter by two pet bombs. Nothing once the
    // round is over; pet 8 waits while a shot is in the air.
    void nearDeath();
    // Pops every bubble of the two lowest rows that hold any, scoring
    // nothing.
    void removeTwoRows();

    // ---- All clear and the end of the round ----
    // An all clear's bonus `base` as the pet raises it.
    int allClearBonus(int base) const;
    // The cheer at an all clear, and the walk again when the new rows have
    // landed (hidden during a fever or while the pet stands in the shooter).
    void cheer();
    void walkAgain();
    // The grief at game over.
    void grieve();
};
