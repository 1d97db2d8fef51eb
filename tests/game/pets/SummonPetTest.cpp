/*
 * Plays a summon from the tap on a price button to the buttons of the result. The tap on the
 * summon overlay takes the payment and stores the pet, the machine then spins, and the born
 * overlay replaces it and leads on to details, a new summon or the level-up result. Since the
 * store is written first, balances are checked right after the tap and screens after
 * kSpinToResult.
 */
#include "pets/SummonPet.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "pets/PetBornLayer.h"
#include "pets/PetLeveUpLayer.h"
#include "pets/PetScreensFixture.h"
#include "pets/PetScreensLayout.h"
#include "support/TempFolder.h"
#include "ui/NotifiLayer.h"

namespace {

namespace L = PetScreensLayout;
using zorpix::test::PetScreensFixture;

// Seconds from the tap on a spin to the result's buttons.
constexpr double kSpinToResult = 3.5;

class Summoning : public PetScreensFixture {
  protected:
    // Looked up anew on each call, because the overlay goes away when the spin ends. Null means
    // that nothing with this tag is open, or that it has another type.
    SummonPet* summon() { return dynamic_cast<SummonPet*>(overlay(UIManager::kPetSummonTag)); }
    PetBornLayer* born() { return dynamic_cast<PetBornLayer*>(overlay(UIManager::kPetBornTag)); }
    void open() {
        UIManager::getInstance()->showPetSummonLayer();
        h.frames(1);
        // ASSERT_NE leaves by a plain return, so this helper must be void, and a failure ends the
        // helper, not the calling test.
        ASSERT_NE(summon(), nullptr);
    }
    // Reads the stored summon flags, each true adding one, so it counts what was saved and not
    // what a screen shows.
    int ownedPets() {
        int n = 0;
        for (const auto& keys : PropPetKeyTables::pets)
            n += store().getBoolForKey(keys.summonKey, false);
        return n;
    }
};

TEST_F(Summoning, TwentyFiveRubiesBuyASpinAndTheResultShowsTheStoredPet) {
    // hold takes gold first and rubies second.
    hold(0, 25);
    open();
    tapButton(summon(), L::kSummonRubyTag);
    // Paid and stored at the tap, before the machine turns.
    EXPECT_EQ(group()->getRubyCount(), 0);
    EXPECT_EQ(ownedPets(), 1);
    EXPECT_EQ(count(GameEvents::kRubyBalanceChanged), 1);
    EXPECT_EQ(count(GameEvents::kPetMenuItemChanged), 1);
    EXPECT_TRUE(summon()->isSpinning());
    h.advance(kSpinToResult);
    EXPECT_EQ(summon(), nullptr);
    ASSERT_NE(born(), nullptr);
    ASSERT_TRUE(born()->isShowing());
    const int pet = born()->getResult().petType;
    EXPECT_TRUE(born()->getPet().getPetSummboned());
    EXPECT_EQ(level(pet), 1);
    // A new pet: summon more, details and close.
    EXPECT_NE(findItem(born(), L::kBornMoreTag), nullptr);
    EXPECT_EQ(findItem(born(), L::kBornOkTag), nullptr);
    tapButton(born(), L::kBornDetailsTag);
    EXPECT_EQ(born(), nullptr);
    EXPECT_NE(overlay(UIManager::kPetDetailTag), nullptr);
}

TEST_F(Summoning, ShortOfThePriceShowsTheNoticeAndPaysNothing) {
    // One short of each price: gold needs 12500 and rubies 25.
    hold(12499, 24);
    open();
    for (int tag : {L::kSummonRubyTag, L::kSummonGoldTag}) {
        SCOPED_TRACE(tag);
        tapButton(summon(), tag);
        ASSERT_NE(overlay(UIManager::kNotifyTag), nullptr);
        EXPECT_FALSE(summon()->isSpinning());
        // The notice is closed within the round so that the next price is tried from the summon
        // overlay.
        tapButton(overlay(UIManager::kNotifyTag), NotifiLayer::kCloseTag);
        EXPECT_EQ(overlay(UIManager::kNotifyTag), nullptr);
    }
    EXPECT_EQ(group()->getRubyCount(), 24);
    EXPECT_EQ(group()->getTotleGold(), 12499);
    EXPECT_EQ(ownedPets(), 0);
    EXPECT_TRUE(posts.empty());
    // The overlay stays and its buttons answer again.
    hold(12500, 24);
    // Gold equal to the price is enough and leaves 0.
    tapButton(summon(), L::kSummonGoldTag);
    EXPECT_EQ(group()->getTotleGold(), 0);
}

TEST_F(Summoning, ADoubleTapOnASpinPaysOnce) {
    // 60 rubies would cover two spins and leave 10, so 35 at the end shows that the second tap was
    // ignored and not refused for lack of rubies.
    hold(0, 60);
    open();
    tide::Node* ruby = findItem(summon(), L::kSummonRubyTag);
    tapNode(ruby);
    h.advance(0.1);
    tapNode(ruby);
    h.advance(kSpinToResult);
    EXPECT_EQ(group()->getRubyCount(), 35);
    EXPECT_EQ(ownedPets(), 1);
    EXPECT_EQ(overlays(UIManager::kPetBornTag), 1);
}

TEST_F(Summoning, TheBackKeyClosesBeforeASpinAndIsTakenDuringIt) {
    hold(0, 30);
    open();
    tapButton(summon(), L::kSummonRubyTag);
    // True means the key was taken. During the spin it is taken without closing the overlay.
    EXPECT_TRUE(h.pressBack());
    EXPECT_NE(summon(), nullptr);
    h.advance(kSpinToResult);
    ASSERT_NE(born(), nullptr);
    EXPECT_TRUE(h.pressBack());
    h.frames(1);
    EXPECT_EQ(born(), nullptr);
    open();
    EXPECT_TRUE(h.pressBack());
    h.frames(1);
    EXPECT_EQ(summon(), nullptr);
}

TEST_F(Summoning, ADuplicateOffersOkWhichShowsTheLevelAlreadyStored) {
    // With all nine types owned, whichever pet comes up is a duplicate and goes from 4 to 5.
    for (int type = 0; type < 9; ++type) own(type, 4);
    hold(0, 25);
    open();
    tapButton(summon(), L::kSummonRubyTag);
    h.advance(kSpinToResult);
    ASSERT_NE(born(), nullptr);
    const int pet = born()->getResult().petType;
    EXPECT_EQ(level(pet), 5);
    EXPECT_NE(findItem(born(), L::kBornOkTag), nullptr);
    EXPECT_EQ(findItem(born(), L::kBornMoreTag), nullptr);
    tapButton(born(), L::kBornOkTag);
    // Still 5: the rise was stored by the spin, and 6 would mean that OK applied it again.
    EXPECT_EQ(level(pet), 5);
    auto* result = dynamic_cast<PetLeveUpLayer*>(overlay(UIManager::kPetLevUpSuccessTag));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getPet().getPetType(), pet);
}

TEST_F(Summoning, TheDuplicatesLevelAndPaymentSurviveAGameKilledBeforeOk) {
    tide::test::TempFolder folder{"zx-pets"};
    const std::string path = folder.file("profile.db");
    {
        auto file = tide::SettingsStore::open(path);
        ASSERT_TRUE(file);
        for (const auto& keys : PropPetKeyTables::pets) {
            file->setBoolForKey(keys.summonKey, true);
            file->setIntegerForKey(keys.levelKey, 6);
        }
        file->setIntegerForKey(StoredKeys::kRubyCount, 40);
    }
    // Empties the stdio buffers so that the child holds no copy of unwritten output.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code: 0 with the result on screen, 3 when the store does
    // not open, 4 when no result shows. _exit runs no destructors or exit handlers, so the file
    // holds just what was written during play.
    if (child == 0) {
        auto file = tide::SettingsStore::open(path);
        if (!file) _exit(3);
        h.engine().setSettings(std::move(file));
        // The ruby total also lives in a static, set here to match the 40 in the file.
        GameGroup::totleRubyToBuyProps = 40;
        UIManager::getInstance()->showPetSummonLayer();
        h.frames(1);
        tapButton(summon(), L::kSummonRubyTag);
        h.advance(kSpinToResult);
        // Killed with the result on screen, OK never tapped.
        _exit(born() && born()->isShowing() ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto reopened = tide::SettingsStore::open(path);
    ASSERT_TRUE(reopened);
    // 40 - 25 = 15, read from the file by a fresh store.
    EXPECT_EQ(reopened->getIntegerForKey(StoredKeys::kRubyCount, 0), 15);
    int raised = 0;
    for (const auto& keys : PropPetKeyTables::pets) {
        const int stored = reopened->getIntegerForKey(keys.levelKey, 0);
        EXPECT_TRUE(stored == 6 || stored == 7) << keys.stem;
        // A level of 7 is the duplicate's rise from 6; exactly one pet may have it.
        raised += stored == 7;
    }
    EXPECT_EQ(raised, 1);
}

TEST_F(Summoning, APetAtTheTopLevelChangesNothingButIsShownAndTold) {
    for (int type = 0; type < 9; ++type) own(type, 10);
    hold(12500, 0);
    open();
    tapButton(summon(), L::kSummonGoldTag);
    h.advance(kSpinToResult);
    ASSERT_NE(born(), nullptr);
    for (int type = 0; type < 9; ++type) EXPECT_EQ(level(type), 10);
    // The spin costs its full price even when no level can rise.
    EXPECT_EQ(group()->getTotleGold(), 0);
    EXPECT_EQ(count(GameEvents::kPetMenuItemChanged), 1);
    // At the top: the new pet's buttons, and summon-more opens a fresh overlay.
    tapButton(born(), L::kBornMoreTag);
    EXPECT_EQ(born(), nullptr);
    EXPECT_NE(summon(), nullptr);
}

}  // namespace
