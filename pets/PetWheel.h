#pragma once

namespace tide {
class Random48;
}

// The summon draw: a weighted wheel over the nine pets. The five-star pets
// (3, 5, 6) weigh 2, the four-star ones (2, 0, 8) 4, the three-star ones
// (7, 4, 1) 8, out of 42.
struct PetWheel {
    static constexpr int kSlots = 9;
    static constexpr int kTotalWeight = 42;
    struct Slot {
        int petType;
        int weight;
    };
    static constexpr Slot slots[kSlots] = {{3, 2}, {5, 2}, {6, 2}, {2, 4}, {0, 4},
                                           {8, 4}, {7, 8}, {4, 8}, {1, 8}};

    // The pet for a number r in 0 to 41: walking the wheel in order, the
    // first slot whose running total exceeds r.
    static int petForNumber(int r);
};

// One draw with the engine's generator: r = next number mod 42.
int getPetTypeByRandomWheel();
// The same with `random`.
int getPetTypeByRandomWheel(tide::Random48& random);
