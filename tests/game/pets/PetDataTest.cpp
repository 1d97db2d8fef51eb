/*
 * Checks that a pet record holds no progress of its own: colour, stars and picture paths follow
 * from the type, while ownership, choice and level come from the settings store when asked. Two
 * parameterised tables cover the fixed data of the nine types and the multiple by level. The last
 * tests cover types outside the nine, and a record and its copy that must agree after a write
 * through the store or through either of them.
 */
#include "pets/PetData.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "pets/PetCatalogue.h"
#include "profile/PropPetKeyTables.h"
#include "support/CaseName.h"
#include "support/GameHarness.h"

namespace {

struct PetRow {
    int type;
    int bubbleType;
    PetStarType stars;
    const char* avatar;
};

class PetTable : public ::testing::TestWithParam<PetRow> {
  protected:
    zorpix::test::GameHarness h;
};

TEST_P(PetTable, ColourStarsAndPicturesFollowTheType) {
    const PetRow& row = GetParam();
    const PetData pet = PetData::createPetData(row.type);
    EXPECT_EQ(pet.getPetBubbleType(), row.bubbleType);
    EXPECT_EQ(pet.getPetStarType(), row.stars);
    EXPECT_EQ(pet.getPetIconPath(), row.avatar);
    // The bubble's path is built from the colour and the in-game path from the type: pet 5 has
    // bubble type 1, so it gives petBubble/1.png but petAnimate/5/normal/10001.png.
    EXPECT_EQ(pet.getBubbleIconPath(), "petBubble/" + std::to_string(row.bubbleType) + ".png");
    EXPECT_EQ(pet.getNormalPetFilePathInGame(),
              "petAnimate/" + std::to_string(row.type) + "/normal/10001.png");
}

// Pets share colours, 0, 1 and 6 all having bubble type 6, so a type cannot be worked back from
// its colour.
INSTANTIATE_TEST_SUITE_P(NinePets, PetTable,
                         ::testing::Values(PetRow{0, 6, kPetStarFour, "menu/dinosaur_avatar.png"},
                                           PetRow{1, 6, kPetStarThree, "menu/crab_avatar.png"},
                                           PetRow{2, 2, kPetStarFour, "menu/lion_avatar.png"},
                                           PetRow{3, 3, kPetStarFive, "menu/rabbit_avatar.png"},
                                           PetRow{4, 4, kPetStarThree, "menu/snail_avatar.png"},
                                           PetRow{5, 1, kPetStarFive, "menu/feifei_avatar.png"},
                                           PetRow{6, 6, kPetStarFive, "menu/kaola_avatar.png"},
                                           PetRow{7, 2, kPetStarThree, "menu/pig_avatar.png"},
                                           PetRow{8, 3, kPetStarFour, "menu/seed_avatar.png"}),
                         [](const auto& info) {
                             return tide::test::caseName("type", info.param.type);
                         });

struct MultipleRow {
    int level;
    float multiple;
    float next;
};

class PetMultiple : public ::testing::TestWithParam<MultipleRow> {
  protected:
    zorpix::test::GameHarness h;
};

TEST_P(PetMultiple, MultipleGrowsHalfAPointALevel) {
    const MultipleRow& row = GetParam();
    PetData pet = PetData::createPetData(4);
    // The pet was never marked as owned, and level 0 is among the rows: setting a level must
    // succeed in both cases.
    ASSERT_TRUE(pet.setPetLevelValue(row.level));
    // The multiple is 6 + level x 0.5, so level 5 gives 8.5 and its next value is 9.
    EXPECT_FLOAT_EQ(pet.getMultiple(), row.multiple);
    // The next value has no cap: level 10 still reports 11.5, though the pet screens treat 10 as
    // the top.
    EXPECT_FLOAT_EQ(pet.getNextLevelBonus(), row.next);
}

INSTANTIATE_TEST_SUITE_P(Levels, PetMultiple,
                         ::testing::Values(MultipleRow{0, 6.0f, 6.5f}, MultipleRow{1, 6.5f, 7.0f},
                                           MultipleRow{5, 8.5f, 9.0f}, MultipleRow{9, 10.5f, 11.0f},
                                           MultipleRow{10, 11.0f, 11.5f}),
                         [](const auto& info) {
                             return tide::test::caseName("level", info.param.level);
                         });

TEST(PetRecord, TypesOutsideTheNineReadAsNoPetAndWriteNothing) {
    zorpix::test::GameHarness h;
    tide::SettingsStore& store = h.engine().settings();
    // Every pet owned, chosen and levelled: a type outside must still read none of it.
    for (const auto& keys : PropPetKeyTables::pets) {
        store.setBoolForKey(keys.summonKey, true);
        store.setBoolForKey(keys.selectKey, true);
        store.setIntegerForKey(keys.levelKey, 7);
    }
    // The valid types are 0 to 8, so -1 and 9 are the nearest values outside; used as an index
    // unchecked, they would run off the key table.
    for (int type : {-2, -1, 9, 42}) {
        SCOPED_TRACE(type);
        PetData pet = PetData::createPetData(type);
        EXPECT_FALSE(pet.isPet());
        EXPECT_FALSE(pet.getPetSummboned());
        EXPECT_FALSE(pet.getPetSelected());
        EXPECT_EQ(pet.getPetLevelValue(), 0);
        EXPECT_EQ(pet.getPetBubbleType(), -1);
        EXPECT_EQ(pet.getPetStarType(), kPetStarNone);
        EXPECT_EQ(pet.getPetName(), "");
        // The false return is how a caller learns that the level was refused.
        EXPECT_FALSE(pet.setPetLevelValue(3));
    }
}

TEST(PetRecord, ProgressIsReadFromTheStoreSoEveryCopyAgrees) {
    zorpix::test::GameHarness h;
    const PetData card = PetData::createPetData(2);
    EXPECT_FALSE(card.getPetSummboned());
    EXPECT_EQ(card.getPetLevelValue(), 0);
    // Copied before anything is written: if the record kept its own level, `card` would stay at 0
    // when `detail` moves to 4.
    PetData detail = card;
    h.engine().settings().setBoolForKey("DickySummon", true);
    ASSERT_TRUE(detail.setPetLevelValue(4));
    EXPECT_TRUE(card.getPetSummboned());
    EXPECT_EQ(card.getPetLevelValue(), 4);
    EXPECT_EQ(h.engine().settings().getIntegerForKey("DickyLEVEL", 0), 4);
    // Nothing may still be waiting in the store once the level has been set.
    EXPECT_EQ(h.engine().settings().pendingCount(), 0u);
}

}  // namespace
