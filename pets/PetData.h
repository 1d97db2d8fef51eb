#pragma once

#include <string>

#include "pets/PetStarType.h"

// One pet's catalogue record: its type and star rank. A small value: every
// holder (a card, a detail layer, the pet controller) keeps its own copy made
// from the pet type, so no record is ever borrowed from a screen that may go
// first. The level, owned and chosen state are not held here: every query
// reads the settings store, so all copies agree at once.
//
// A type outside 0 to 8 (the list's placeholder card) is no pet: it reads as
// not owned, not chosen, level 0, bubble colour -1 and no stars, and writes
// nothing. Main thread only (it reads the engine's settings store).
class PetData {
  public:
    // A record of `type` with its star rank set.
    static PetData createPetData(int type);

    int getPetType() const { return type_; }
    bool isPet() const;

    // Sets the star rank from the type; a type that is no pet keeps its rank.
    void setpetStartPetByPetType();
    PetStarType getPetStarType() const { return stars_; }

    // The stored level (0 until owned, then 1 to 10).
    int getPetLevelValue() const;
    // Stores the level and flushes; false (nothing written) for no pet.
    bool setPetLevelValue(int level);
    bool getPetSummboned() const;
    bool petSummoned() const { return getPetSummboned(); }
    bool getPetSelected() const;
    bool petSelected() const { return getPetSelected(); }

    // Texts of the display text store ("" for no pet).
    std::string getPetName() const;
    std::string getPetDescrible() const;
    std::string getPetDescrible1() const;
    std::string getPetDesLovely() const;

    // The menu avatar ("" for no pet).
    std::string getPetIconPath() const;
    // The picture name ("dinosaur" ...; "" for no pet).
    std::string getPictureName() const;
    // The favoured bubble colour, -1 for no pet.
    int getPetBubbleType() const;
    // "petBubble/%d.png" with the bubble colour.
    std::string getBubbleIconPath() const;
    // The pet's in-round picture, also its pet bomb and pet bullet.
    std::string getNormalPetFilePathInGame() const;

    // The score multiple at the current level, and at the next one.
    float getMultiple() const;
    float getNextLevelBonus() const;

  private:
    explicit PetData(int type) : type_(type) {}
    std::string text(const char* format) const;

    int type_ = -1;
    PetStarType stars_ = kPetStarNone;
};
