/*
 * Loads a pet's in-round picture and runs its looping animations. Creation stores the pet record
 * first, since the picture's path and the folder of each loop come from it; every pose method then
 * goes through loop(). Nothing here stops a loop already running, so a caller that changes pose
 * has to stop the old one.
 */
#include "pets/PetSprite.h"

#include <string>

#include "engine/core/actions/CompositeActions.h"
#include "engine/widgets/Animate.h"
#include "pets/PetCatalogue.h"

namespace {

constexpr float kFrameSeconds = 0.2f;
constexpr int kNormalFrames = 5;
constexpr int kWalkFrames = 16;

}  // namespace

PetSprite* PetSprite::createPetSprite(int petType) {
    return tide::createAutoreleased<PetSprite>(petType);
}

bool PetSprite::init(int petType) {
    pet_ = PetData::createPetData(petType);
    return initWithFile(pet_.getNormalPetFilePathInGame());
}

void PetSprite::loop(const char* pose, const char* prefix, int frames, int tag) {
    if (frames <= 0) return;
    // Pet 3 walking gives petAnimate/3/walk/w1.png to w16.png, one round taking 16 x 0.2 = 3.2 s.
    const std::string format =
        "petAnimate/" + std::to_string(pet_.getPetType()) + "/" + pose + "/" + prefix + "%d.png";
    tide::Animation* animation =
        tide::Animation::createWithNumberedFiles(format, 1, frames, kFrameSeconds);
    tide::Action* action = tide::RepeatForever::create(tide::Animate::create(animation));
    // The idle loop passes -1 and gets no tag here.
    if (tag >= 0) action->setTag(tag);
    runAction(action);
}

void PetSprite::normalAciton() {
    if (pet_.isPet()) loop("normal", "1000", kNormalFrames, -1);
}

void PetSprite::walkAciton() {
    if (pet_.isPet()) loop("walk", "w", kWalkFrames, kWalkTag);
}

void PetSprite::allclearAciton() {
    if (const PetCatalogue::Entry* entry = PetCatalogue::entry(pet_.getPetType()))
        loop("allclear", "a", entry->allClearFrames, kAllClearTag);
}

void PetSprite::loseAciton() {
    if (const PetCatalogue::Entry* entry = PetCatalogue::entry(pet_.getPetType()))
        loop("lose", "l", entry->loseFrames, kLoseTag);
}
