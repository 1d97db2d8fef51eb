#include "hosts/desktop/PetHandlers.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "hosts/desktop/AutoPlayer.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"
#include "profile/StoredKeys.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace {

bool petOverlayLeft(tide::Scene* scene) {
    for (const auto& child : scene->getChildren())
        if (child->getTag() >= UIManager::kPetListTag &&
            child->getTag() <= UIManager::kPetSummonGuideTag)
            return true;
    return false;
}

int ownedPets(tide::SettingsStore& store) {
    int n = 0;
    for (const auto& keys : PropPetKeyTables::pets) n += store.getBoolForKey(keys.summonKey, false);
    return n;
}

// The pet screens with the pack, off the menu: every overlay the player
// meets is answered and closed within moments, and with no menu bar to read
// the gold from it pays in rubies only.
class AutoPlayPets : public ::testing::TestWithParam<int> {
  protected:
    AutoPlayPets() {
        h.usePack();
        scene = h.runNewScene();
        store().setIntegerForKey(StoredKeys::kGold, 50000);
        store().setIntegerForKey(StoredKeys::kRubyCount, 200);
        GameGroup::totleGoldToBuyProps = 50000;
        GameGroup::totleRubyToBuyProps = 200;
        for (int type : {2, 7}) {
            store().setBoolForKey(PropPetKeyTables::pets[type].summonKey, true);
            store().setIntegerForKey(PropPetKeyTables::pets[type].levelKey, 3);
        }
    }
    // Lets the player look and tap for at most `seconds`; true once no pet
    // overlay is left.
    bool playUntilClosed(double seconds) {
        AutoPlayer::Options options;
        options.seed = static_cast<uint64_t>(GetParam());
        AutoPlayer player(h.engine(), options);
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (!player.beforeFrame()) break;
            h.engine().runner().stepFrame(1.0 / 60);
            if (frame > 30 && !petOverlayLeft(scene)) return true;
        }
        return false;
    }
    tide::SettingsStore& store() { return h.engine().settings(); }

    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
};

TEST_P(AutoPlayPets, SummoningIsPlayedToItsEndWithRubiesOnly) {
    UIManager::getInstance()->showPetSummonLayer();
    ASSERT_TRUE(playUntilClosed(120));
    const int rubies = store().getIntegerForKey(StoredKeys::kRubyCount, 0);
    EXPECT_EQ((200 - rubies) % 25, 0);
    EXPECT_EQ(store().getIntegerForKey(StoredKeys::kGold, 0), 50000);
    EXPECT_GE(ownedPets(store()), 2);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_P(AutoPlayPets, TheListAndItsDetailsAreLeft) {
    UIManager::getInstance()->showPetListLayer();
    ASSERT_TRUE(playUntilClosed(120));
    EXPECT_FALSE(GameGroup::createGameGroup()->getPetListShowing());
    // Gold only ever pays with the menu's bar in sight.
    EXPECT_EQ(store().getIntegerForKey(StoredKeys::kGold, 0), 50000);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoPlayPets, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
