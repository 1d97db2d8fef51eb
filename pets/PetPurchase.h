#pragma once

// Paying for pets: a summon spin and a level-up. Each checks the spendable
// balances (GameGroup::getSpendableGold / getSpendableRubies: what is left
// after the props chosen in the menu), and stores the payment and what it
// bought in one commit, so a game killed at any moment has paid for exactly
// what it has. On success it posts "buyRubyOverUpdateRubyGameTop" and
// "EVENT_UPDATE_PET_MENU_ITEM"; a refusal changes and posts nothing. Holding
// exactly the price is enough. Main thread only; callable from call-backs.
enum class PetCurrency { Rubies, Gold };

enum class PetPayment {
    Paid,
    NotEnough,
    // The pet is not owned, or already at the highest level.
    NotAllowed,
    // The store refused the commit; nothing was paid.
    NotStored,
};

struct PetPrices {
    static constexpr int kSummonRubies = 25;
    static constexpr int kSummonGold = 12500;
    // Raising a pet from `level` (1 to 9) to the next.
    static constexpr int levelUpGold(int level) { return 2000 * level + 4000; }
    static constexpr int levelUpRubies(int level) { return 2 * (level + 5); }
};

struct PetSummonResult {
    PetPayment payment = PetPayment::NotEnough;
    // The pet drawn, -1 unless paid.
    int petType = -1;
    // It was not owned before: now owned at level 1.
    bool newPet = false;
    // Its level before and after (a duplicate gains one, up to 10).
    int levelBefore = 0;
    int levelAfter = 0;
};

struct PetLevelUpResult {
    PetPayment payment = PetPayment::NotEnough;
    int levelBefore = 0;
    int levelAfter = 0;
};

class PetPurchase {
  public:
    // One spin: pays, draws the pet from the wheel (getPetTypeByRandomWheel)
    // and stores the new pet, or the duplicate's level + 1 (capped at 10;
    // a pet at 10 changes nothing), with the payment.
    static PetSummonResult summon(PetCurrency currency);
    // Raises owned pet `petType` one level, paying the price of its current
    // level. Refused (NotAllowed) unless it is owned at level 1 to 9.
    static PetLevelUpResult levelUp(int petType, PetCurrency currency);
};
