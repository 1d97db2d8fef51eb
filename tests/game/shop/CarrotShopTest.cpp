/*
 * Buys carrot packs by tapping the shop's buttons, then checks the stored rubies and carrots, the
 * broadcasts and the pop-ups left in the scene. The fixture stores 5 carrots and logs five kinds
 * of broadcast in one list, so their order can be compared across kinds. The price table tries the
 * pack of 20 carrots, which costs 15 rubies, against what the player may spend: the stored count
 * or, with the menu's budgets open, the working balance.
 */
#include "shop/BuyCarrotLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Menu.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "screens/GameTitle.h"
#include "shop/BuyCarrotItem.h"
#include "shop/ShopLayout.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace {

// The carrot shop over a bare scene with the carrot bar on it, bought from
// through real taps on the buy buttons.
class CarrotShop : public ::testing::Test {
  protected:
    CarrotShop() {
        h.usePack();
        scene = h.runNewScene();
        UIManager::getInstance()->installGameGroupOverlays();
        store().setIntegerForKey(StoredKeys::kCarrot, 5);
        store().setDoubleForKey(StoredKeys::kSecond, static_cast<double>(h.engine().clock().now()));
        // Created after the stored values are written, so that whatever the bar reads at its
        // creation is already in place.
        bar = GameTitle::create(3);
        scene->addChild(bar);
        // The name is captured by value, because the loop variable is gone by the time a broadcast
        // arrives.
        for (const char* name : {GameEvents::kRubyBuyButtonClicked, GameEvents::kCarrotsBought,
                                 GameEvents::kRubyBalanceChanged, GameEvents::kMenuTableOn,
                                 GameEvents::kDisposeBambooShop})
            heard.push_back(h.engine().broadcasts().observe(
                name, [this, name](tide::Ref*) { posts.push_back(name); }));
    }
    tide::SettingsStore& store() { return h.engine().settings(); }
    // Looked up by tag on each call, so it gives null once the shop has left the scene.
    BuyCarrotLayer* shop() {
        return dynamic_cast<BuyCarrotLayer*>(scene->getChildByTag(UIManager::kBambooShopTag));
    }
    BuyCarrotLayer* openShop() {
        UIManager::getInstance()->showBambooShopLayer();
        h.frames(1);
        // Cleared after the opening frame, so the log holds what the test's own taps cause.
        posts.clear();
        return shop();
    }
    // Taps the buy button of the row selling `carrots`.
    void buy(int carrots) {
        for (BuyCarrotItem* item : shop()->getItems()) {
            if (item->getCarrots() != carrots) continue;
            for (const auto& child : item->getChildren()) {
                auto* menu = dynamic_cast<tide::Menu*>(child.get());
                if (!menu) continue;
                // The buy button is taken to be the first child of the first menu in the row.
                tide::Node* button = menu->getChildren().front().get();
                const tide::Size size = button->getContentSize();
                h.tap(button->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
                h.advance(0.3);
                // Leaves at once: a completed purchase closes the shop, and the rows these loops
                // walk over may go with it.
                return;
            }
        }
        ADD_FAILURE() << "no row for " << carrots;
    }
    int rubies() { return store().getIntegerForKey(StoredKeys::kRubyCount, 0); }
    // The default of -1 keeps a missing entry apart from a stored count of 0.
    int carrots() { return store().getIntegerForKey(StoredKeys::kCarrot, -1); }

    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
    GameTitle* bar = nullptr;
    // Declared after the harness, so the subscriptions are destroyed before the engine they were
    // made on.
    std::vector<tide::Subscription> heard;
    std::vector<std::string> posts;
};

TEST_F(CarrotShop, FourPacksTopToBottom) {
    ASSERT_NE(openShop(), nullptr);
    std::vector<std::pair<int, int>> packs;
    // Starts far above any row, so the first one passes; each further row must then lie strictly
    // lower.
    float lastY = 1e9f;
    for (BuyCarrotItem* item : shop()->getItems()) {
        packs.emplace_back(item->getCarrots(), item->getPrice());
        EXPECT_LT(item->getPosition().y, lastY);
        lastY = item->getPosition().y;
    }
    EXPECT_EQ(packs, (std::vector<std::pair<int, int>>{{5, 5}, {20, 15}, {50, 30}, {100, 50}}));
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

struct PriceCase {
    const char* name;
    int stored;
    int pending;  // the menu's working balance; -1: no menu budgets open
    bool bought;
    // This is the stored count, not the working balance. With 20 stored and 15 pending, a purchase
    // at 15 leaves 5 here.
    int rubiesAfter;
};

class CarrotShopPrices : public CarrotShop, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(CarrotShopPrices, TheTwentyCarrotPackAgainstTheRubiesThePlayerMaySpend) {
    const PriceCase& c = GetParam();
    store().setIntegerForKey(StoredKeys::kRubyCount, c.stored);
    if (c.pending >= 0) {
        // The budgets are opened first and the balance is written afterwards, so the number from
        // the case is the one in force.
        GameGroup::createGameGroup()->openPropBudgets();
        GameGroup::totleRubyToBuyProps = c.pending;  // props chosen on the panel
    }
    openShop();
    buy(20);
    EXPECT_EQ(rubies(), c.rubiesAfter);
    EXPECT_EQ(carrots(), c.bought ? 25 : 5);
    // A pending 15 can just bear the price of 15; the working balance must not fall below zero.
    EXPECT_GE(GameGroup::totleRubyToBuyProps, 0);
    EXPECT_EQ(shop() == nullptr, c.bought) << "bought closes the shop; short keeps it";
    EXPECT_EQ(scene->getChildByTag(UIManager::kNotifyTag) != nullptr, !c.bought);
    // Nothing goes to the host: no ruby-shop waiting layer is asked for.
    for (const std::string& post : posts) EXPECT_NE(post, GameEvents::kRubyBuyButtonClicked);
    if (c.bought) {
        // The comparison is exact, so a missing, extra or swapped broadcast fails. The new balance
        // is announced before the list comes back on and the shop is disposed of.
        EXPECT_EQ(posts, (std::vector<std::string>{
                             GameEvents::kCarrotsBought, GameEvents::kRubyBalanceChanged,
                             GameEvents::kMenuTableOn, GameEvents::kDisposeBambooShop}));
        // The carrot bar shows the carrots above the five it holds.
        EXPECT_EQ(bar->getCarrotLabelText(), "+20");
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, CarrotShopPrices,
                         ::testing::Values(PriceCase{"FourteenIsShort", 14, -1, false, 14},
                                           PriceCase{"FifteenBuysAndLeavesNone", 15, -1, true, 0},
                                           // Stored 20, but 6 set aside for props: 14 may be spent.
                                           PriceCase{"ThePropsBudgetIsWhatCounts", 20, 14, false,
                                                     20},
                                           PriceCase{"ThePropsBudgetPays", 20, 15, true, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrotShop, AShortageNoticeLeadsToTheRubyShop) {
    // One ruby is less than the cheapest pack's price of 5, so the purchase must end in the
    // notice.
    store().setIntegerForKey(StoredKeys::kRubyCount, 1);
    openShop();
    buy(5);
    ASSERT_NE(scene->getChildByTag(UIManager::kNotifyTag), nullptr);
    // Posted by hand in place of a tap on the notice. The ruby shop has to open in answer while
    // the carrot shop stays in the scene.
    h.engine().broadcasts().post(GameEvents::kRubyNotEnough);
    h.frames(1);
    EXPECT_NE(scene->getChildByTag(ShopLayout::kRubyShopTag), nullptr);
    EXPECT_NE(shop(), nullptr);
}

}  // namespace
