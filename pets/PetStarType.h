#pragma once

// A pet's star rank: how rare it is (3, 4 or 5 stars). kPetStarNone is the
// rank of a record whose type is no pet (the list's placeholder card).
enum PetStarType {
    kPetStarNone = 0,
    kPetStarThree = 3,
    kPetStarFour = 4,
    kPetStarFive = 5,
};
