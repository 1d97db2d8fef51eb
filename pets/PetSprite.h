#pragma once

#include "engine/widgets/Sprite.h"
#include "pets/PetData.h"

// A pet standing and moving: its in-round picture with its four loops, each
// 0.2 s a frame and repeated until stopped. Holds its own record of the pet.
class PetSprite : public tide::Sprite {
  public:
    static constexpr int kWalkTag = 110;
    static constexpr int kAllClearTag = 100;
    static constexpr int kLoseTag = 120;

    static PetSprite* createPetSprite(int petType);
    bool init(int petType);

    // The idle loop (5 frames), the walk (16), the cheer and the grief (by
    // pet; none for a type that is no pet).
    void normalAciton();
    void walkAciton();
    void allclearAciton();
    void loseAciton();

    const PetData& getPet() const { return pet_; }

  private:
    void loop(const char* pose, const char* prefix, int frames, int tag);
    PetData pet_ = PetData::createPetData(-1);
};
