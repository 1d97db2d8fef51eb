/*
 * Checks that pet and prop keys follow their naming patterns, that lookups by index give null
 * outside the tables, and that no key is used twice, counting those in StoredKeys::kAll.
 */
#include "profile/PropPetKeyTables.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "profile/StoredKeys.h"

namespace {

TEST(PropPetKeyTables, PetKeysArePutTogetherFromTheStem) {
    for (const auto& pet : PropPetKeyTables::pets) {
        // A std::string on one side makes EXPECT_EQ compare characters; two char pointers would
        // compare addresses.
        const std::string stem = pet.stem;
        EXPECT_EQ(pet.summonKey, stem + "Summon");
        EXPECT_EQ(pet.levelKey, stem + "LEVEL");
        EXPECT_EQ(pet.selectKey, stem + "Select");
        EXPECT_EQ(pet.avatarPath, "menu/" + std::string(pet.pictureName) + "_avatar.png");
    }
    EXPECT_STREQ(PropPetKeyTables::pets[0].avatarPath, "menu/dinosaur_avatar.png");
    EXPECT_STREQ(PropPetKeyTables::pets[5].summonKey, "FeiFeiSummon");
    EXPECT_STREQ(PropPetKeyTables::pets[6].levelKey, "KaoLaLEVEL");
}

TEST(PropPetKeyTables, PropKeysFollowThePropKinds) {
    EXPECT_STREQ(PropPetKeyTables::propKey(0), "ReviveProp");
    EXPECT_STREQ(PropPetKeyTables::propKey(1), "RandomBubbleProp");
    EXPECT_STREQ(PropPetKeyTables::propKey(3), "BigSallyProp");
    EXPECT_STREQ(PropPetKeyTables::propKey(4), "FireBubbleProp");
    EXPECT_STREQ(PropPetKeyTables::propKey(6), "TimeProp");
    EXPECT_STREQ(PropPetKeyTables::propKey(9), "Coin300Prop");
    EXPECT_STREQ(PropPetKeyTables::propKey(12), "Score30Prop");
    // There are 13 prop keys, 0 to 12, so 13 and -1 probe just past each end.
    EXPECT_EQ(PropPetKeyTables::propKey(13), nullptr);
    EXPECT_EQ(PropPetKeyTables::propKey(-1), nullptr);
    EXPECT_EQ(PropPetKeyTables::pet(9), nullptr);
    EXPECT_EQ(PropPetKeyTables::pet(-1), nullptr);
    EXPECT_EQ(PropPetKeyTables::pet(8), &PropPetKeyTables::pets[8]);
}

TEST(PropPetKeyTables, NoTwoStoredKeysCollide) {
    std::set<std::string> keys(std::begin(StoredKeys::kAll), std::end(StoredKeys::kAll));
    for (const char* key : PropPetKeyTables::propKeys) keys.insert(key);
    for (const auto& pet : PropPetKeyTables::pets) {
        keys.insert(pet.summonKey);
        keys.insert(pet.levelKey);
        keys.insert(pet.selectKey);
    }
    // A set drops repeats, so its size reaches the full sum only when all keys differ. The 13 are
    // the prop keys and the 27 are 9 pets with 3 keys each.
    EXPECT_EQ(keys.size(), std::size(StoredKeys::kAll) + 13u + 27u);
}

}  // namespace
