#pragma once

#include <optional>

#include "pets/PetData.h"

// The pet brought into rounds: a process-wide singleton holding its own
// record of the chosen pet, or none. The main menu loads it from the stored
// select keys when it is built; the pet screens set or clear it. The round
// reads it once at its set-up, through the queries below, and keeps what it
// grants in its own state: nothing here is changed by a round.
// Main thread only; every call may come from a call-back.
class GamePetController {
  public:
    static GamePetController* createPetController();
    // Test hook: drops the instance, so the next call starts with no pet.
    static void resetForTests();

    // The chosen pet's record, owned by the controller: valid until the next
    // setSelectPet / clearSelectPet (or reset). Null when none is chosen.
    const PetData* getSelectPet() const { return pet_ ? &*pet_ : nullptr; }
    // Chooses pet `type` (its own record, star rank set); a type that is no
    // pet clears the choice. The stored select keys are the caller's.
    void setSelectPet(int type);
    void clearSelectPet() { pet_.reset(); }
    // The menu's step: the first pet, in type order, whose select key is set
    // becomes the chosen one; with none set the choice is left as it was.
    void loadSelectedPet();

    // The chosen pet's type (-1 without a pet), level (0), multiple (0) and
    // favoured bubble colour (-1).
    int getSelectPetType() const;
    int getSelectPetLevel() const;
    float getSelectPetMultiple() const;
    int getSelectPetBubbleType() const;

    // What the chosen pet brings to a round, for the round's own state.
    struct RoundGrant {
        // Uses of the power button; -1 leaves the prop's count as it is.
        int powerUses = -1;
        // The power button works this round although its prop was not bought.
        bool powerButtonOn = false;
        // The round opens in the pet fever (the first shots are pet bombs).
        bool startsInFever = false;
        // The round opens with this many pet board-clear bullets.
        int petBullets = 0;
        // Near death, the two lowest rows are cleared (at most twice).
        bool clearsRowsNearDeath = false;
        // Near death, the pet fever fires once.
        bool rescuesNearDeath = false;
    };
    // The grant with the power prop bought (`powerPropBought`) or not.
    RoundGrant getRoundGrant(bool powerPropBought) const;
    // An all clear's bonus `base` as the chosen pet raises it: pets 3 and 5
    // add 0.05 x level + 0.15 of it (single precision, truncated); others
    // and no pet leave it.
    int getAllClearBonus(int base) const;
    // The same for pet `type` at `level` (any type; -1 for none), for a round
    // that keeps the pet it took at its set-up.
    static int allClearBonus(int type, int level, int base);

  private:
    GamePetController() = default;
    static GamePetController* instance_;

    std::optional<PetData> pet_;
};
