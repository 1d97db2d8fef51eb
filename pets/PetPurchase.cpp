/*
 * Sells pet summons and level-ups for rubies or gold. Both paths check the spendable balance
 * first, then hand the price and the pet's new values to payAndStore() in one step, so a pet
 * changes only together with its payment. Screens are told only after that step has succeeded, and
 * the returned result says what happened.
 */
#include "pets/PetPurchase.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "pets/PetCatalogue.h"
#include "pets/PetData.h"
#include "pets/PetWheel.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"

namespace {

constexpr const char* kTag = "PetPurchase";

void tellScreens() {
    tide::Broadcasts& broadcasts = tide::Engine::get().broadcasts();
    broadcasts.post(GameEvents::kRubyBalanceChanged);
    // The bar rebuilt from the stored balances: while props are being
    // chosen it shows what is left after them again.
    if (GameGroup::arePropBudgetsOpen()) broadcasts.post(GameEvents::kPendingBalancesChanged);
    broadcasts.post(GameEvents::kPetMenuItemChanged);
}

}  // namespace

PetSummonResult PetPurchase::summon(PetCurrency currency) {
    PetSummonResult result;
    GameGroup* group = GameGroup::createGameGroup();
    const bool rubies = currency == PetCurrency::Rubies;
    // One of the two amounts is always 0, so payAndStore() can take both whichever currency was
    // chosen.
    const int gold = rubies ? 0 : PetPrices::kSummonGold;
    const int ruby = rubies ? PetPrices::kSummonRubies : 0;
    if ((rubies ? group->getSpendableRubies() : group->getSpendableGold()) < (rubies ? ruby : gold))
        return result;
    // Drawn before paying, stored with the payment: what the spin bought is
    // known and kept from the moment it is paid.
    const int type = getPetTypeByRandomWheel();
    const PetData pet = PetData::createPetData(type);
    const PropPetKeyTables::PetKeys& keys = *PropPetKeyTables::pet(type);
    const bool owned = pet.getPetSummboned();
    // A pet not yet owned counts as level 0 and goes to kMinLevel. An owned one gains a level, 4
    // becoming 5, while one at the top keeps its level.
    const int before = owned ? pet.getPetLevelValue() : 0;
    int after = before;
    if (!owned)
        after = PetCatalogue::kMinLevel;
    else if (before < PetCatalogue::kMaxLevel)
        after = before + 1;
    const bool paid = group->payAndStore(gold, ruby, [&](tide::SettingsStore::Batch& batch) {
        // Only what changes is written: a new pet gets its flag and level, a duplicate just its
        // level, and a duplicate at the top neither, though the summon is still paid for.
        if (!owned) batch.setBoolForKey(keys.summonKey, true);
        if (after != before) batch.setIntegerForKey(keys.levelKey, after);
    });
    if (!paid) {
        result.payment = PetPayment::NotStored;
        TIDE_LOGW(kTag, "the summon was not paid");
        return result;
    }
    result = {PetPayment::Paid, type, !owned, before, after};
    TIDE_LOGD(kTag, "summoned pet %d (level %d -> %d)", type, before, after);
    tellScreens();
    return result;
}

PetLevelUpResult PetPurchase::levelUp(int petType, PetCurrency currency) {
    PetLevelUpResult result;
    const PetData pet = PetData::createPetData(petType);
    const PropPetKeyTables::PetKeys* keys = PropPetKeyTables::pet(petType);
    const int level = pet.getPetLevelValue();
    // Both levels start out equal, so every early return reports an unchanged pet.
    result.levelBefore = result.levelAfter = level;
    // Checked again here: the screen that offered the level-up may be stale.
    if (!keys || !pet.getPetSummboned() || level < PetCatalogue::kMinLevel ||
        level >= PetCatalogue::kMaxLevel) {
        result.payment = PetPayment::NotAllowed;
        return result;
    }
    GameGroup* group = GameGroup::createGameGroup();
    const bool rubies = currency == PetCurrency::Rubies;
    // The price belongs to the level being left: going from 3 to 4 costs levelUpGold(3).
    const int gold = rubies ? 0 : PetPrices::levelUpGold(level);
    const int ruby = rubies ? PetPrices::levelUpRubies(level) : 0;
    if ((rubies ? group->getSpendableRubies() : group->getSpendableGold()) < (rubies ? ruby : gold))
        return result;
    const bool paid = group->payAndStore(gold, ruby, [&](tide::SettingsStore::Batch& batch) {
        batch.setIntegerForKey(keys->levelKey, level + 1);
    });
    if (!paid) {
        result.payment = PetPayment::NotStored;
        TIDE_LOGW(kTag, "the level-up of pet %d was not paid", petType);
        return result;
    }
    result.payment = PetPayment::Paid;
    result.levelAfter = level + 1;
    tellScreens();
    return result;
}
