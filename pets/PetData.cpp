/*
 * Answers questions about one pet from its type number: fixed facts come from PetCatalogue and
 * PropPetKeyTables, while level, owned and chosen state are read from the settings store at each
 * call. The table lookups give null for a type that is no pet, and each method turns that into its
 * own neutral answer.
 */
#include "pets/PetData.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "pets/PetCatalogue.h"
#include "profile/PropPetKeyTables.h"
#include "profile/TTUserDefault.h"

namespace {

tide::SettingsStore& store() {
    return tide::Engine::get().settings();
}

}  // namespace

PetData PetData::createPetData(int type) {
    PetData pet(type);
    pet.setpetStartPetByPetType();
    return pet;
}

bool PetData::isPet() const {
    return PetCatalogue::isPet(type_);
}

void PetData::setpetStartPetByPetType() {
    if (const PetCatalogue::Entry* entry = PetCatalogue::entry(type_)) stars_ = entry->stars;
}

int PetData::getPetLevelValue() const {
    const PropPetKeyTables::PetKeys* keys = PropPetKeyTables::pet(type_);
    return keys ? store().getIntegerForKey(keys->levelKey, 0) : 0;
}

// The level is stored as given, without a range check, so the caller has to keep it within the
// catalogue's limits.
bool PetData::setPetLevelValue(int level) {
    const PropPetKeyTables::PetKeys* keys = PropPetKeyTables::pet(type_);
    if (!keys) return false;
    store().setIntegerForKey(keys->levelKey, level);
    store().flush();
    return true;
}

bool PetData::getPetSummboned() const {
    const PropPetKeyTables::PetKeys* keys = PropPetKeyTables::pet(type_);
    return keys && store().getBoolForKey(keys->summonKey, false);
}

bool PetData::getPetSelected() const {
    const PropPetKeyTables::PetKeys* keys = PropPetKeyTables::pet(type_);
    return keys && store().getBoolForKey(keys->selectKey, false);
}

// The text keys count pets from 1 while types count from 0, hence the added one: type 0 reads
// "petName1". The format must take exactly one int.
std::string PetData::text(const char* format) const {
    if (!isPet()) return "";
    char key[32];
    std::snprintf(key, sizeof key, format, type_ + 1);
    return TTUserDefault::getStringForKey(key);
}

std::string PetData::getPetName() const {
    return text("petName%d");
}

std::string PetData::getPetDescrible() const {
    return text("pet%dEffectInfo");
}

std::string PetData::getPetDescrible1() const {
    return text("pet%dEffect1Info");
}

std::string PetData::getPetDesLovely() const {
    return text("pet%dDes");
}

std::string PetData::getPetIconPath() const {
    const PropPetKeyTables::PetKeys* keys = PropPetKeyTables::pet(type_);
    return keys ? keys->avatarPath : "";
}

std::string PetData::getPictureName() const {
    const PropPetKeyTables::PetKeys* keys = PropPetKeyTables::pet(type_);
    return keys ? keys->pictureName : "";
}

int PetData::getPetBubbleType() const {
    const PetCatalogue::Entry* entry = PetCatalogue::entry(type_);
    return entry ? entry->bubbleType : -1;
}

// A type that is no pet still yields a path, "petBubble/-1.png", so check isPet before loading it.
std::string PetData::getBubbleIconPath() const {
    return "petBubble/" + std::to_string(getPetBubbleType()) + ".png";
}

// The folder uses the type itself, counted from 0, unlike the text keys.
std::string PetData::getNormalPetFilePathInGame() const {
    return "petAnimate/" + std::to_string(type_) + "/normal/10001.png";
}

float PetData::getMultiple() const {
    return PetCatalogue::multiple(getPetLevelValue());
}

// At level 3 this gives 8.0 against 7.5 from getMultiple. The level is not capped, so level 10
// gives 11.5.
float PetData::getNextLevelBonus() const {
    return PetCatalogue::multiple(getPetLevelValue() + 1);
}
