/*
 * Covers the pet purchases without any screen: the wheel's draw, summoning for gold or rubies, and
 * levelling up. The purchase tests set balances and pets, call PetPurchase, then check the payment
 * and the balances, and where it matters the stored level and the broadcasts. Two sets of balances
 * run side by side: the stored gold and rubies, and the static amounts in GameGroup that are left
 * while props are being chosen. openPropBudgets() starts that choosing and commitPropBudgets()
 * stores what is left of it.
 */
#include "pets/PetPurchase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "pets/PetData.h"
#include "pets/PetWheel.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"
#include "profile/StoredKeys.h"
#include "support/GameHarness.h"

namespace {

TEST(PetWheelDraw, NumbersMapToTheWheelsSlotsInOrder) {
    // The numbers 0 to 41 fall into runs in the order 3, 5, 6, 2, 0, 8, 7, 4, 1, and the cases
    // name both ends of each run. Pet 2, for example, has 6 to 9, which is 4 numbers of 42.
    const std::vector<std::pair<int, int>> cases = {
        {0, 3},  {1, 3},  {2, 5},  {3, 5},  {4, 6},  {5, 6},  {6, 2},  {9, 2},  {10, 0},
        {13, 0}, {14, 8}, {17, 8}, {18, 7}, {25, 7}, {26, 4}, {33, 4}, {34, 1}, {41, 1}};
    for (const auto& [r, pet] : cases) EXPECT_EQ(PetWheel::petForNumber(r), pet) << "r = " << r;
}

TEST(PetWheelDraw, ManySeededDrawsComeOutTwoTwoTwoFourFourFourEightEightEight) {
    zorpix::test::GameHarness h;
    h.engine().random().seed(20140605);
    // A multiple of 42, so each number is expected 1000 times: a weight of 2 gives 2000 draws and
    // a weight of 8 gives 8000.
    constexpr int kDraws = 42000;
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[getPetTypeByRandomWheel()];
    const std::map<int, int> weights = {{3, 2}, {5, 2}, {6, 2}, {2, 4}, {0, 4},
                                        {8, 4}, {7, 8}, {4, 8}, {1, 8}};
    for (const auto& [pet, weight] : weights) {
        const int expected = kDraws / 42 * weight;
        // The margin is a tenth, so a weight of 2 passes from 1800 to 2200. Indexing the map adds
        // a 0 for a pet that was never drawn, which then fails the check.
        EXPECT_NEAR(counts[pet], expected, expected * 0.1) << "pet " << pet;
    }
}

class PetPurchaseTest : public ::testing::Test {
  protected:
    PetPurchaseTest() {
        // Both broadcasts go into one list as short words, so the tests can check their order as
        // well as their number.
        heard.push_back(h.engine().broadcasts().observe(
            GameEvents::kRubyBalanceChanged, [this](tide::Ref*) { posts.push_back("balance"); }));
        heard.push_back(h.engine().broadcasts().observe(
            GameEvents::kPetMenuItemChanged, [this](tide::Ref*) { posts.push_back("pet"); }));
    }
    void hold(int gold, int rubies) {
        store().setIntegerForKey(StoredKeys::kGold, gold);
        store().setIntegerForKey(StoredKeys::kRubyCount, rubies);
        // The static amounts outlive a single test, so they are set together with the store; a
        // value left by an earlier test could otherwise decide whether a price is met.
        GameGroup::totleGoldToBuyProps = gold;
        GameGroup::totleRubyToBuyProps = rubies;
    }
    void own(int type, int level) {
        store().setBoolForKey(PropPetKeyTables::pets[type].summonKey, true);
        store().setIntegerForKey(PropPetKeyTables::pets[type].levelKey, level);
    }
    tide::SettingsStore& store() { return h.engine().settings(); }
    GameGroup* group() { return GameGroup::createGameGroup(); }

    zorpix::test::GameHarness h;
    // Declared after the harness and so destroyed before it: the subscriptions go while the engine
    // they came from still stands.
    std::vector<tide::Subscription> heard;
    std::vector<std::string> posts;
};

// `name` becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct SummonCase {
    const char* name;
    PetCurrency currency;
    int gold;
    int rubies;
    bool paid;
    int goldLeft;
    int rubiesLeft;
};

class SummonPrices : public PetPurchaseTest, public ::testing::WithParamInterface<SummonCase> {};

TEST_P(SummonPrices, ExactlyThePriceIsEnoughOneLessIsNot) {
    const SummonCase& c = GetParam();
    hold(c.gold, c.rubies);
    const PetSummonResult result = PetPurchase::summon(c.currency);
    EXPECT_EQ(result.payment == PetPayment::Paid, c.paid);
    EXPECT_EQ(group()->getTotleGold(), c.goldLeft);
    EXPECT_EQ(group()->getRubyCount(), c.rubiesLeft);
    if (c.paid) {
        ASSERT_GE(result.petType, 0);
        // The draw decides which pet comes, so the checks follow the type in the result. No pet is
        // owned beforehand, so whichever comes is new and starts at level 1.
        const PetData pet = PetData::createPetData(result.petType);
        EXPECT_TRUE(pet.getPetSummboned());
        EXPECT_EQ(pet.getPetLevelValue(), 1);
        EXPECT_TRUE(result.newPet);
        // The order counts: the balance is announced before the pet.
        EXPECT_EQ(posts, (std::vector<std::string>{"balance", "pet"}));
    } else {
        EXPECT_EQ(result.petType, -1);
        EXPECT_TRUE(posts.empty());
    }
}

// Each price is tried one below, exact and one above: 25 rubies and 12500 gold. The last row also
// holds 30 rubies, which a summon paid in gold must leave alone.
INSTANTIATE_TEST_SUITE_P(
    Prices, SummonPrices,
    ::testing::Values(SummonCase{"rubies24", PetCurrency::Rubies, 0, 24, false, 0, 24},
                      SummonCase{"rubies25", PetCurrency::Rubies, 0, 25, true, 0, 0},
                      SummonCase{"rubies26", PetCurrency::Rubies, 0, 26, true, 0, 1},
                      SummonCase{"gold12499", PetCurrency::Gold, 12499, 0, false, 12499, 0},
                      SummonCase{"gold12500", PetCurrency::Gold, 12500, 0, true, 0, 0},
                      SummonCase{"gold12501", PetCurrency::Gold, 12501, 30, true, 1, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PetPurchaseTest, PropsChosenInTheMenuAreSetAsideFromTheSpin) {
    // 26 stored; the revive prop chosen on the panel leaves 24 to spend.
    hold(0, 26);
    group()->openPropBudgets();
    GameGroup::totleRubyToBuyProps -= 2;
    // The price of 25 is within the 26 stored but above the 24 left, so it is the amount left that
    // decides.
    EXPECT_EQ(PetPurchase::summon(PetCurrency::Rubies).payment, PetPayment::NotEnough);
    EXPECT_EQ(group()->getRubyCount(), 26);
    // The round start then stores what the panel left, never below zero.
    group()->commitPropBudgets();
    EXPECT_EQ(group()->getRubyCount(), 24);
    EXPECT_TRUE(posts.empty());
}

TEST_F(PetPurchaseTest, ASpinWhileChoosingPropsLowersBothBalances) {
    hold(13000, 40);
    group()->openPropBudgets();
    GameGroup::totleRubyToBuyProps -= 10;  // a prop set aside
    ASSERT_EQ(PetPurchase::summon(PetCurrency::Rubies).payment, PetPayment::Paid);
    // The spin takes 25 from both: the stored 40 becomes 15, and the 40 - 10 = 30 left for props
    // becomes 5. The gap of 10 is the prop set aside, which the commit then takes from the store
    // as well.
    EXPECT_EQ(group()->getRubyCount(), 15);
    EXPECT_EQ(GameGroup::totleRubyToBuyProps, 5);
    group()->commitPropBudgets();
    EXPECT_EQ(group()->getRubyCount(), 5);
}

TEST_F(PetPurchaseTest, ADuplicateGainsALevelWithItsPaymentAndALevelTenOneNothing) {
    // Pet 4 alone has room to rise; the other eight are at the top already.
    for (int type = 0; type < 9; ++type) own(type, type == 4 ? 3 : 10);
    // Seeds whose first draw is pet 4 and then a pet at 10.
    int seed = 0;
    // Each try reseeds, so the first draw depends on the seed alone. The loop has no bound and
    // ends at the first seed that gives pet 4, which holds 8 of the 42 numbers.
    for (;; ++seed) {
        h.engine().random().seed(seed);
        if (getPetTypeByRandomWheel() == 4) break;
    }
    // The search used up the seed's first draw, so the same seed is set again to make summon()
    // draw pet 4.
    h.engine().random().seed(seed);
    // Enough for exactly two spins at 25.
    hold(0, 50);
    PetSummonResult duplicate = PetPurchase::summon(PetCurrency::Rubies);
    ASSERT_EQ(duplicate.payment, PetPayment::Paid);
    EXPECT_FALSE(duplicate.newPet);
    EXPECT_EQ(duplicate.levelBefore, 3);
    EXPECT_EQ(duplicate.levelAfter, 4);
    EXPECT_EQ(store().getIntegerForKey("PupuLEVEL", 0), 4);
    EXPECT_EQ(store().pendingCount(), 0u);

    // With pet 4 at 10 too, the second spin meets a pet at the top whichever one it draws, so its
    // seed does not matter.
    own(4, 10);
    posts.clear();
    PetSummonResult top = PetPurchase::summon(PetCurrency::Rubies);
    ASSERT_EQ(top.payment, PetPayment::Paid);
    EXPECT_EQ(top.levelBefore, 10);
    EXPECT_EQ(top.levelAfter, 10);
    for (int type = 0; type < 9; ++type)
        EXPECT_EQ(store().getIntegerForKey(PropPetKeyTables::pets[type].levelKey, 0), 10);
    // The second spin was paid for as well, 50 - 2 x 25 = 0, although no level was gained.
    EXPECT_EQ(group()->getRubyCount(), 0);
    // Still shown and told.
    EXPECT_EQ(posts, (std::vector<std::string>{"balance", "pet"}));
}

// `held` and `left` are amounts of the row's own currency; the other balance is set to 0.
struct LevelUpCase {
    int level;
    PetCurrency currency;
    int held;
    PetPayment payment;
    int left;
};

class LevelUpPrices : public PetPurchaseTest, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUpPrices, PricesByLevelExactPriceEnough) {
    const LevelUpCase& c = GetParam();
    // The pet is marked as owned in each row, level 0 included, so that row is refused for its
    // level and not for a missing pet.
    own(3, c.level);
    const bool rubies = c.currency == PetCurrency::Rubies;
    hold(rubies ? 0 : c.held, rubies ? c.held : 0);
    const PetLevelUpResult result = PetPurchase::levelUp(3, c.currency);
    EXPECT_EQ(result.payment, c.payment);
    const bool paid = c.payment == PetPayment::Paid;
    EXPECT_EQ(store().getIntegerForKey("JoeLEVEL", 0), paid ? c.level + 1 : c.level);
    EXPECT_EQ(rubies ? group()->getRubyCount() : group()->getTotleGold(), c.left);
    // A paid level-up posts two broadcasts and a refused one posts none.
    EXPECT_EQ(posts.size(), paid ? 2u : 0u);
}

// Gold prices rise by 2000 a level: 6000 at level 1, 14000 at 5 (15000 held leaves 1000) and 22000
// at 9. Ruby prices rise by 2, from 12 at level 1 through 20 at 5 to 28 at 9. Levels 0 and 10
// answer NotAllowed, not NotEnough, however much is held.
INSTANTIATE_TEST_SUITE_P(
    Prices, LevelUpPrices,
    ::testing::Values(LevelUpCase{1, PetCurrency::Gold, 6000, PetPayment::Paid, 0},
                      LevelUpCase{1, PetCurrency::Gold, 5999, PetPayment::NotEnough, 5999},
                      LevelUpCase{1, PetCurrency::Rubies, 12, PetPayment::Paid, 0},
                      LevelUpCase{1, PetCurrency::Rubies, 11, PetPayment::NotEnough, 11},
                      LevelUpCase{5, PetCurrency::Gold, 15000, PetPayment::Paid, 1000},
                      LevelUpCase{5, PetCurrency::Rubies, 20, PetPayment::Paid, 0},
                      LevelUpCase{9, PetCurrency::Gold, 22000, PetPayment::Paid, 0},
                      LevelUpCase{9, PetCurrency::Rubies, 28, PetPayment::Paid, 0},
                      LevelUpCase{10, PetCurrency::Rubies, 100, PetPayment::NotAllowed, 100},
                      LevelUpCase{0, PetCurrency::Gold, 100000, PetPayment::NotAllowed, 100000}),
    [](const auto& info) {
        return "level" + std::to_string(info.param.level) +
               (info.param.currency == PetCurrency::Gold ? "_gold" : "_rubies") +
               std::to_string(info.param.held);
    });

TEST_F(PetPurchaseTest, APetNotOwnedOrNoPetIsNeverLevelledUp) {
    // Both balances exceed the highest prices tested, 22000 gold and 28 rubies, so a refusal below
    // cannot come from lack of money.
    hold(100000, 100);
    store().setIntegerForKey("PigLEVEL", 4);  // a level without the owned flag
    EXPECT_EQ(PetPurchase::levelUp(7, PetCurrency::Gold).payment, PetPayment::NotAllowed);
    // Types below 0 or above 8 have no entry in the key table, so they have to be turned away
    // before any key is looked up.
    EXPECT_EQ(PetPurchase::levelUp(-2, PetCurrency::Gold).payment, PetPayment::NotAllowed);
    EXPECT_EQ(PetPurchase::levelUp(9, PetCurrency::Rubies).payment, PetPayment::NotAllowed);
    EXPECT_EQ(group()->getTotleGold(), 100000);
    EXPECT_EQ(group()->getRubyCount(), 100);
}

}  // namespace
