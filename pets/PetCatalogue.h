#pragma once

#include "pets/PetStarType.h"

// The nine pets' constants, by pet type 0 (Ned) to 8 (Seed). The stored keys,
// picture names and avatars are in PropPetKeyTables; this table holds what
// the pet screens and rounds need besides.
struct PetCatalogue {
    static constexpr int kPetCount = 9;
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 10;

    struct Entry {
        // The bubble colour (board type 1 to 9) whose groups the pet favours.
        int bubbleType;
        PetStarType stars;
        // Frames of the cheer and of the grief at game over.
        int allClearFrames;
        int loseFrames;
    };

    static constexpr Entry entries[kPetCount] = {
        {6, kPetStarFour, 5, 5}, {6, kPetStarThree, 4, 5}, {2, kPetStarFour, 8, 2},
        {3, kPetStarFive, 5, 2}, {4, kPetStarThree, 2, 2}, {1, kPetStarFive, 7, 5},
        {6, kPetStarFive, 6, 3}, {2, kPetStarThree, 8, 5}, {3, kPetStarFour, 15, 2},
    };

    static constexpr bool isPet(int type) { return type >= 0 && type < kPetCount; }
    // The entry of `type`, or nullptr outside 0 to 8.
    static constexpr const Entry* entry(int type) { return isPet(type) ? &entries[type] : nullptr; }

    // The score multiple of a pet at `level`: 6.5 at level 1, 11.0 at level 10.
    static float multiple(int level) { return static_cast<float>(0.5 * level + 6.0); }
};
