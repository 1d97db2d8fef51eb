/*
 * Checks what the controller answers about the chosen pet and what that pet gives a round. The
 * tests write ownership, level and choice straight into the harness's settings store, then choose
 * a pet either with loadSelectedPet(), which goes by the stored choice, or with setSelectPet(),
 * which takes the type directly. The queries follow that choice, so it has to be made before they
 * are asked.
 */
#include "pets/GamePetController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "profile/PropPetKeyTables.h"
#include "support/GameHarness.h"

namespace {

class PetController : public ::testing::Test {
  protected:
    // Writes the stored keys and nothing else: the controller's choice stays as it was until
    // loadSelectedPet() or setSelectPet() is called. `type` indexes the key table unchecked, so it
    // must be one of the table's pets.
    void own(int type, int level, bool chosen) {
        const auto& keys = PropPetKeyTables::pets[type];
        h.engine().settings().setBoolForKey(keys.summonKey, true);
        h.engine().settings().setIntegerForKey(keys.levelKey, level);
        h.engine().settings().setBoolForKey(keys.selectKey, chosen);
    }
    // Declared before `pets`, because members are built in order of declaration and the harness
    // has to stand before the controller is fetched.
    zorpix::test::GameHarness h;
    GamePetController& pets = *GamePetController::createPetController();
};

// With no pet, -1 stands for no type, no bubble type and no power uses, while level, multiple and
// bullets read 0.
TEST_F(PetController, WithoutAPetEveryQueryReadsNone) {
    EXPECT_EQ(pets.getSelectPet(), nullptr);
    EXPECT_EQ(pets.getSelectPetType(), -1);
    EXPECT_EQ(pets.getSelectPetLevel(), 0);
    EXPECT_EQ(pets.getSelectPetMultiple(), 0.0f);
    EXPECT_EQ(pets.getSelectPetBubbleType(), -1);
    const GamePetController::RoundGrant grant = pets.getRoundGrant(true);
    EXPECT_EQ(grant.powerUses, -1);
    EXPECT_FALSE(grant.powerButtonOn || grant.startsInFever || grant.clearsRowsNearDeath ||
                 grant.rescuesNearDeath);
    EXPECT_EQ(grant.petBullets, 0);
}

TEST_F(PetController, TheMenuLoadsTheFirstChosenPetAndKeepsItsOwnRecord) {
    // Two pets are marked chosen, the higher type first. The lower type wins, so the order of
    // writing does not matter.
    own(7, 3, true);
    own(5, 2, true);
    pets.loadSelectedPet();
    ASSERT_NE(pets.getSelectPet(), nullptr);
    EXPECT_EQ(pets.getSelectPetType(), 5);
    EXPECT_EQ(pets.getSelectPet()->getPetStarType(), kPetStarFive);
    EXPECT_EQ(pets.getSelectPetLevel(), 2);
    // Level 2 gives 6 + 2 x 0.5 = 7.
    EXPECT_FLOAT_EQ(pets.getSelectPetMultiple(), 7.0f);
    EXPECT_EQ(pets.getSelectPetBubbleType(), 1);
    // The level is read from the store: a level-up shows at once.
    h.engine().settings().setIntegerForKey("FeiFeiLEVEL", 3);
    EXPECT_EQ(pets.getSelectPetLevel(), 3);
}

// With no stored choice, loadSelectedPet() keeps pet 1 instead of clearing it; a type past the
// last pet, here 9, empties the choice.
TEST_F(PetController, NoChosenKeyLeavesTheChoiceAndANonPetClearsIt) {
    pets.setSelectPet(1);
    pets.loadSelectedPet();
    EXPECT_EQ(pets.getSelectPetType(), 1);
    pets.setSelectPet(9);
    EXPECT_EQ(pets.getSelectPet(), nullptr);
}

TEST_F(PetController, PetsThreeAndFiveRaiseTheAllClearBonusByLevel) {
    EXPECT_EQ(pets.getAllClearBonus(10000), 10000);
    // The rows for pets 3 and 5 fit a gain of 15% plus 5% a level: level 1 adds 20% (10000 to
    // 12000), level 4 adds 35% (30000 to 40500) and level 10 adds 65% (20000 to 33000). Pets 0 and
    // 8 return the base unchanged even at level 10.
    const struct {
        int type, level, base, bonus;
    } cases[] = {{3, 10, 10000, 16500}, {5, 10, 20000, 33000}, {5, 1, 10000, 12000},
                 {3, 4, 30000, 40500},  {0, 10, 10000, 10000}, {8, 10, 20000, 20000}};
    for (const auto& c : cases) {
        own(c.type, c.level, true);
        // Pets from earlier rows stay marked chosen in the store, so on the second row
        // loadSelectedPet() would pick pet 3 instead of pet 5. Setting the type directly avoids
        // that.
        pets.setSelectPet(c.type);
        EXPECT_EQ(pets.getAllClearBonus(c.base), c.bonus) << c.type << " at " << c.level;
    }
}

// The first three fields are the setup, `powerProp` being the argument handed to getRoundGrant();
// the others are the grant expected back.
struct GrantRow {
    int type;
    int level;
    bool powerProp;
    int powerUses;
    bool powerOn;
    bool fever;
    int bullets;
    bool rowClears;
    bool rescue;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base
// beside the one PetController already has.
class PetGrant : public PetController, public ::testing::WithParamInterface<GrantRow> {};

TEST_P(PetGrant, AbilitiesByTypeAndLevel) {
    const GrantRow& row = GetParam();
    own(row.type, row.level, true);
    pets.setSelectPet(row.type);
    const GamePetController::RoundGrant grant = pets.getRoundGrant(row.powerProp);
    EXPECT_EQ(grant.powerUses, row.powerUses);
    EXPECT_EQ(grant.powerButtonOn, row.powerOn);
    EXPECT_EQ(grant.startsInFever, row.fever);
    EXPECT_EQ(grant.petBullets, row.bullets);
    EXPECT_EQ(grant.clearsRowsNearDeath, row.rowClears);
    EXPECT_EQ(grant.rescuesNearDeath, row.rescue);
    // The grant is the round's to keep: the prop's stored key stays unwritten.
    EXPECT_FALSE(h.engine().settings().getBoolForKey(PropPetKeyTables::propKey(4), false));
}

// Pets 3, 5 and 6 are tried at levels 9 and 10, because each gains something at 10 that 9 lacks;
// pet 6 keeps its 2 bullets and adds the row clears. Pet 3 at level 10 has 1 power use without the
// prop and 3 with it, while pet 7 gets nothing from the same prop.
INSTANTIATE_TEST_SUITE_P(Pets, PetGrant,
                         ::testing::Values(GrantRow{0, 1, false, -1, false, false, 0, true, false},
                                           GrantRow{2, 1, false, -1, false, false, 2, false, false},
                                           GrantRow{3, 9, false, -1, false, false, 0, false, false},
                                           GrantRow{3, 10, false, 1, true, false, 0, false, false},
                                           GrantRow{3, 10, true, 3, true, false, 0, false, false},
                                           GrantRow{5, 9, false, -1, false, false, 0, false, false},
                                           GrantRow{5, 10, false, -1, false, true, 0, false, false},
                                           GrantRow{6, 9, false, -1, false, false, 2, false, false},
                                           GrantRow{6, 10, false, -1, false, false, 2, true, false},
                                           GrantRow{8, 1, false, -1, false, false, 0, false, true},
                                           GrantRow{7, 10, true, -1, false, false, 0, false,
                                                    false}),
                         [](const auto& info) {
                             // Parameter names must be unique and hold only letters, digits and
                             // underscores; the suffix keeps the two rows of pet 3 at level 10
                             // apart.
                             return "type" + std::to_string(info.param.type) + "_level" +
                                    std::to_string(info.param.level) +
                                    (info.param.powerProp ? "_withPower" : "");
                         });

}  // namespace
