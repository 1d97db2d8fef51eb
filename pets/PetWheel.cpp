/*
 * Turns a random number into a pet by adding up slot weights until the sum passes it.
 */
#include "pets/PetWheel.h"

#include "engine/base/Random48.h"
#include "engine/core/Engine.h"

int PetWheel::petForNumber(int r) {
    int total = 0;
    // For r = 5 the totals run 2, 4, 6, and 6 > 5 gives pet 6; r = 6 goes on to 10 and pet 2.
    for (const Slot& slot : slots) {
        total += slot.weight;
        if (total > r) return slot.petType;
    }
    // Out of range: the last slot, as the wheel's rim.
    return slots[kSlots - 1].petType;
}

int getPetTypeByRandomWheel() {
    return getPetTypeByRandomWheel(tide::Engine::get().random());
}

int getPetTypeByRandomWheel(tide::Random48& random) {
    return PetWheel::petForNumber(static_cast<int>(random.nextLong() % PetWheel::kTotalWeight));
}
