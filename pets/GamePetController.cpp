/*
 * Holds the chosen pet as an optional record and derives from it what a round receives. The record
 * is set by type or found by scanning the stored selection, and the getters fall back to neutral
 * values while it is empty. The round's grant and the all-clear bonus are computed from type and
 * level on each call, so neither changes the controller.
 */
#include "pets/GamePetController.h"

#include "pets/PetCatalogue.h"

GamePetController* GamePetController::instance_ = nullptr;

namespace {

// Pets by type whose abilities the round grants.
constexpr int kRowClearPet = 0;
constexpr int kBulletPetA = 2;
constexpr int kPowerPet = 3;
constexpr int kFeverPet = 5;
constexpr int kBulletPetB = 6;
constexpr int kRescuePet = 8;
constexpr int kOpeningBullets = 2;
constexpr int kPowerUsesWithProp = 3;
constexpr int kPowerUsesWithoutProp = 1;

}  // namespace

GamePetController* GamePetController::createPetController() {
    if (!instance_) instance_ = new GamePetController();
    return instance_;
}

// Deletes the record with the controller, so pointers obtained earlier, to either of them, must
// not be used afterwards.
void GamePetController::resetForTests() {
    delete instance_;
    instance_ = nullptr;
}

void GamePetController::setSelectPet(int type) {
    if (!PetCatalogue::isPet(type)) {
        pet_.reset();
        return;
    }
    pet_ = PetData::createPetData(type);
}

void GamePetController::loadSelectedPet() {
    // Stops at the first match: with the keys of types 2 and 5 both set, pet 2 is chosen.
    for (int type = 0; type < PetCatalogue::kPetCount; ++type) {
        const PetData pet = PetData::createPetData(type);
        if (pet.getPetSelected()) {
            pet_ = pet;
            return;
        }
    }
}

int GamePetController::getSelectPetType() const {
    return pet_ ? pet_->getPetType() : -1;
}

int GamePetController::getSelectPetLevel() const {
    return pet_ ? pet_->getPetLevelValue() : 0;
}

float GamePetController::getSelectPetMultiple() const {
    return pet_ ? pet_->getMultiple() : 0.0f;
}

int GamePetController::getSelectPetBubbleType() const {
    return pet_ ? pet_->getPetBubbleType() : -1;
}

int GamePetController::getAllClearBonus(int base) const {
    return allClearBonus(getSelectPetType(), getSelectPetLevel(), base);
}

// Unlike the round's power and fever grants, this needs no top level. Pet 3 at level 1 has a share
// of 0.05 + 0.15 = 0.20, so a base of 1012 gains 202.4, cut to 202, and gives 1214.
int GamePetController::allClearBonus(int type, int level, int base) {
    if (type != kPowerPet && type != kFeverPet) return base;
    const float share = 0.05f * static_cast<float>(level) + 0.15f;
    return base + static_cast<int>(static_cast<float>(base) * share);
}

// Starts from the defaults, which grant nothing, and switches on what type and level allow. Pet 6
// below the top level brings 2 bullets; at the top level it also clears rows. Pet 3 at the top
// level gives 3 power uses with the prop bought and 1 without; below it powerUses stays -1.
GamePetController::RoundGrant GamePetController::getRoundGrant(bool powerPropBought) const {
    RoundGrant grant;
    if (!pet_) return grant;
    const int type = pet_->getPetType();
    const bool top = pet_->getPetLevelValue() >= PetCatalogue::kMaxLevel;
    if (top && type == kPowerPet) {
        grant.powerUses = powerPropBought ? kPowerUsesWithProp : kPowerUsesWithoutProp;
        grant.powerButtonOn = true;
    }
    grant.startsInFever = top && type == kFeverPet;
    if (type == kBulletPetA || type == kBulletPetB) grant.petBullets = kOpeningBullets;
    grant.clearsRowsNearDeath = type == kRowClearPet || (top && type == kBulletPetB);
    grant.rescuesNearDeath = type == kRescuePet;
    return grant;
}
