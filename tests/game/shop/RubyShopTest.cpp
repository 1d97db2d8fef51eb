/*
 * Plays both sides of a ruby purchase: the test taps a pack, reads the buyRuby call kept by the
 * recording host bridge, and answers as the host would through HostEntryPoints. The order id in
 * that call ties the steps together, as the stored order, the success answer and the analytics
 * lines carry it too. A success credits its order once, even after the waiting layer has timed
 * out, whereas a failure, a cancel, a time-out or the back key leaves the rubies alone and lets
 * the next purchase begin. The fixture starts with 3 rubies, so buying 10 ends at 13.
 */
#include "shop/BuyRubyScene.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/RecordingHostBridge.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/AndroidHelper.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostConfig.h"
#include "platform/HostEntryPoints.h"
#include "platform/PurchaseOrders.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "shop/BuyRubyItem.h"
#include "shop/BuyRubyListDataSource.h"
#include "shop/BuyRubyListPanel.h"
#include "shop/MoreCarrotLayer.h"
#include "shop/PurchaseWaitLayer.h"
#include "shop/ShopLayout.h"
#include "support/GameHarness.h"
#include "ui/KKTableView.h"
#include "ui/ModalLayer.h"
#include "ui/NotifiLayer.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kBillingId = "300008123456";

// The ruby shop over a bare running scene, wired as the application wires
// it: the profile's overlays, the host's purchase answers through
// HostEntryPoints, a host that records buyRuby and answers nothing itself.
class RubyShop : public ::testing::Test {
  protected:
    RubyShop() {
        h.usePack();
        HostConfig config;
        config.billingAppId = kBillingId;
        // Installed before any shop opens, since the pay codes sent to the host begin with this
        // billing id.
        HostConfig::install(config);
        // The queue is a shared instance, so it has to be pointed at the engine of the present
        // test.
        GameThreadQueue::getInstance().attach(h.engine());
        scene = h.runNewScene();
        UIManager::getInstance()->installGameGroupOverlays();
        GameGroup::installHostHandlers();
        h.engine().settings().setIntegerForKey(StoredKeys::kRubyCount, 3);
        for (const char* name : {GameEvents::kShowRubyShop, GameEvents::kRubyShopDispose,
                                 GameEvents::kRubyBalanceChanged, GameEvents::kPurchaseEnded})
            heard.push_back(h.engine().broadcasts().observe(
                name, [this, name](tide::Ref*) { posts.push_back(name); }));
    }

    // Gives null once the shop has left the scene, which is how the tests see that it was closed.
    BuyRubyScene* shop() {
        return dynamic_cast<BuyRubyScene*>(scene->getChildByTag(ShopLayout::kRubyShopTag));
    }
    BuyRubyScene* openShop() {
        GameGroup::createGameGroup()->showRubyShop();
        h.frames(1);
        return shop();
    }
    // The row of the pack with `rubies`, as the list holds it now.
    BuyRubyItem* row(int rubies) {
        // A success replaces the list panel, so a row must be looked up again after one and not
        // kept across it.
        for (const auto& item : shop()->getListPanel()->getDataSource()->getItems())
            if (item->getRubies() == rubies) return item.get();
        return nullptr;
    }
    tide::Vec2 centreOf(tide::Node* node) {
        const tide::Size size = node->getContentSize();
        return node->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2));
    }
    // The point of the buy button of the pack with `rubies`.
    tide::Vec2 buyButton(int rubies) {
        // The expectation below does not stop the helper, so the argument has to be one of the
        // packs on sale: 2, 4, 10, 20, 50 or 100.
        BuyRubyItem* item = row(rubies);
        EXPECT_NE(item, nullptr);
        for (const auto& child : item->getChildren())
            if (auto* menu = dynamic_cast<tide::Menu*>(child.get()))
                return centreOf(menu->getChildren().front().get());
        ADD_FAILURE() << "no buy button";
        return {};
    }
    // Picks the purchase requests out of the recorded host calls and returns copies in call order,
    // so index 0 is the earliest. A result taken before a tap does not show the call that the tap
    // makes.
    std::vector<tide::HostCall> buyCalls() {
        std::vector<tide::HostCall> calls;
        for (const tide::HostCall& call :
             static_cast<tide::RecordingHostBridge&>(h.engine().host()).calls())
            if (call.method == "buyRuby") calls.push_back(call);
        return calls;
    }
    std::string orderIdOf(const tide::HostCall& call) {
        // Argument 0 is the pay code and argument 1 the order id. Both at() and std::get throw if
        // the call has another shape.
        return std::get<std::string>(call.args.at(1).value);
    }
    int rubies() { return GameGroup::createGameGroup()->getRubyCount(); }
    // Appends the product number to the billing id. In the tests below 02, 03, 04 and 05 belong to
    // the packs of 2, 4, 10 and 20 rubies.
    std::string payCode(const char* product) { return std::string(kBillingId) + product; }

    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
    // Declared after the harness, so these are destroyed while the engine still exists.
    std::vector<tide::Subscription> heard;
    std::vector<std::string> posts;
};

TEST_F(RubyShop, OpensOnceWithTheSixPacksCheapestFirstAndTheRubiesInTheHeader) {
    ASSERT_NE(openShop(), nullptr);
    // Asked for a second time with the shop already up; this must add neither a layer nor a
    // broadcast.
    GameGroup::createGameGroup()->showRubyShop();
    h.frames(1);
    int shops = 0;
    for (const auto& child : scene->getChildren())
        if (child->getTag() == ShopLayout::kRubyShopTag) ++shops;
    EXPECT_EQ(shops, 1);
    EXPECT_TRUE(GameGroup::createGameGroup()->getRubyShopShowing());
    EXPECT_EQ(posts, std::vector<std::string>{GameEvents::kShowRubyShop});

    std::vector<int> packs;
    std::vector<std::string> prices;
    for (const auto& item : shop()->getListPanel()->getDataSource()->getItems()) {
        packs.push_back(item->getRubies());
        prices.push_back(BuyRubyItem::priceText(item->getPrice()));
    }
    EXPECT_EQ(packs, (std::vector<int>{2, 4, 10, 20, 50, 100}));
    EXPECT_EQ(prices, (std::vector<std::string>{"1.0", "2.0", "5.0", "10.0", "20.0", "30.0"}));
    EXPECT_EQ(shop()->getListPanel()->getRubyText(), "3");
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(RubyShop, ABuyTapRecordsTheOrderThenAsksTheHostOnceAndWaits) {
    openShop();
    // Worked out once, before the waiting layer appears, so the third tap lands on the same screen
    // point with that layer over it.
    const tide::Vec2 buy = buyButton(10);
    // Two taps inside the press effect, then one on the waiting layer.
    h.tap(buy);
    h.tap(buy);
    h.advance(0.3);
    h.tap(buy);
    h.advance(0.3);
    const auto calls = buyCalls();
    // Three taps must give a single request. The test stops here otherwise, because the first call
    // is read next.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0).value), payCode("04"));
    const std::string id = orderIdOf(calls[0]);
    EXPECT_GE(id.size(), 19u);
    const auto order = PurchaseOrders::getInstance().find(id);
    ASSERT_TRUE(order);
    // The order is on record as Pending before the host has answered, so an answer can be matched
    // to it by id.
    EXPECT_EQ(order->state, PurchaseOrders::State::Pending);
    ASSERT_NE(shop()->getWaitingLayer(), nullptr);
    // getWaitingLayer() gives one pointer and could hide a second layer, so the shop's children
    // are counted as well.
    int waiting = 0;
    for (const auto& child : shop()->getChildren())
        if (dynamic_cast<PurchaseWaitLayer*>(child.get())) ++waiting;
    EXPECT_EQ(waiting, 1);
}

TEST_F(RubyShop, ASuccessCreditsOnceRebuildsTheListAndShowsThePrize) {
    openShop();
    h.tap(buyButton(10));
    h.advance(0.3);
    ASSERT_EQ(buyCalls().size(), 1u);
    const std::string id = orderIdOf(buyCalls()[0]);
    // Kept for its address alone. The panel is replaced by the success and is not read through
    // this pointer afterwards.
    BuyRubyListPanel* before = shop()->getListPanel();

    // The checks follow without a frame in between, so the credit, the new list and the prize must
    // all be in place when this call returns.
    HostEntryPoints::orderSuccess(payCode("04"), id);
    EXPECT_EQ(rubies(), 13);
    EXPECT_EQ(shop()->getWaitingLayer(), nullptr);
    EXPECT_NE(shop()->getListPanel(), before);
    EXPECT_EQ(shop()->getListPanel()->getRubyText(), "13");
    EXPECT_NE(scene->getChildByTag(UIManager::kPrizeTag), nullptr);
    EXPECT_EQ(PurchaseOrders::getInstance().find(id)->state, PurchaseOrders::State::Done);

    // The same answer again, and one naming another pack: nothing more.
    HostEntryPoints::orderSuccess(payCode("04"), id);
    // Code 05 is the pack of 20, so crediting by the code would give 33. The order is already
    // Done, and the count stays at 13.
    HostEntryPoints::orderSuccess(payCode("05"), id);
    EXPECT_EQ(rubies(), 13);

    // The charge request at the tap and its success, for the same order.
    std::vector<nlohmann::json> charges;
    // Each recorded line is a JSON object with the method name under "call". Keeping the two
    // charge events and finding exactly two also shows that the repeated answers logged no further
    // success.
    for (const std::string& line : AnalyticsRecorder::getInstance().lines()) {
        nlohmann::json event = nlohmann::json::parse(line);
        if (event["call"] == "onChargeRequest" || event["call"] == "onChargeSuccess")
            charges.push_back(event);
    }
    ASSERT_EQ(charges.size(), 2u);
    EXPECT_EQ(charges[0]["call"], "onChargeRequest");
    EXPECT_EQ(charges[0]["orderId"], id);
    // The text names the price and then the rubies, both with two decimals: 5.00 RMB for 10.00
    // rubies, as in the third row of the list.
    EXPECT_EQ(charges[0]["iapId"], "花费5.00RMB购买10.00宝石");
    EXPECT_EQ(charges[1]["call"], "onChargeSuccess");
    EXPECT_EQ(charges[1]["orderId"], id);
    EXPECT_FALSE(GameGroup::createGameGroup()->isPurchaseInProgress());
}

// One way for a purchase to end without rubies. The function gets both the pay code and the
// harness, because some endings are answers from the host and others need time or a key.
struct EndCase {
    const char* name;
    void (*end)(const std::string& payCode, tide::test::EngineHarness& h);
    // Whether the ending leaves a notice in the scene. In the table below this holds for the
    // host's failure and not for the other three.
    bool notice;
};

class RubyShopEnds : public RubyShop, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RubyShopEnds, TheWaitingLayerGoesTheRubiesStayAndTheShopSellsAgain) {
    openShop();
    h.tap(buyButton(2));
    h.advance(0.3);
    // Asserted before the ending runs, so that the layer's absence afterwards is the work of the
    // ending.
    ASSERT_NE(shop()->getWaitingLayer(), nullptr);
    GetParam().end(payCode("02"), h);
    h.frames(1);
    ASSERT_NE(shop(), nullptr) << "the shop stays open";
    EXPECT_EQ(shop()->getWaitingLayer(), nullptr);
    EXPECT_EQ(rubies(), 3);
    EXPECT_EQ(scene->getChildByTag(UIManager::kNotifyTag) != nullptr, GetParam().notice);
    EXPECT_FALSE(GameGroup::createGameGroup()->isPurchaseInProgress());
    // A notice is closed before the next tap, so that the tap reaches the shop; the rows without a
    // notice skip this.
    if (tide::Node* notice = scene->getChildByTag(UIManager::kNotifyTag))
        static_cast<NotifiLayer*>(notice)->close();
    h.tap(buyButton(2));
    h.advance(0.3);
    EXPECT_EQ(buyCalls().size(), 2u) << "a second purchase may start";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RubyShopEnds,
    ::testing::Values(
        EndCase{"Failure",
                [](const std::string& pay, tide::test::EngineHarness&) {
                    HostEntryPoints::orderFailed(pay, 3, "declined");
                },
                true},
        EndCase{"Cancel",
                [](const std::string& pay, tide::test::EngineHarness&) {
                    HostEntryPoints::orderCancel(pay);
                },
                false},
        EndCase{"TimeOut",
                [](const std::string&, tide::test::EngineHarness& h) {
                    // One second past the limit, so the case does not hang on the exact frame in
                    // which the layer gives up.
                    h.advance(PurchaseWaitLayer::kTimeoutSeconds + 1);
                },
                false},
        EndCase{"BackKey", [](const std::string&, tide::test::EngineHarness& h) { h.pressBack(); },
                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RubyShop, AnAnswerAfterTheTimeOutStillCreditsOnce) {
    openShop();
    h.tap(buyButton(20));
    h.advance(0.3);
    const std::string id = orderIdOf(buyCalls().at(0));
    h.advance(PurchaseWaitLayer::kTimeoutSeconds + 1);
    ASSERT_EQ(shop()->getWaitingLayer(), nullptr);
    // The time-out takes away the waiting layer but leaves the order Pending, which is why the
    // late answer can still be credited.
    EXPECT_EQ(PurchaseOrders::getInstance().find(id)->state, PurchaseOrders::State::Pending);
    HostEntryPoints::orderSuccess(payCode("05"), id);
    // The repeat finds the order settled: 3 and 20 make 23, and a second credit would make 43.
    HostEntryPoints::orderSuccess(payCode("05"), id);
    EXPECT_EQ(rubies(), 23);
}

// A timed-out order answered while a second purchase waits: it is credited,
// and the second one keeps its waiting layer until its own answer.
TEST_F(RubyShop, AnEarlierOrdersAnswerDoesNotEndThePurchaseInProgress) {
    openShop();
    h.tap(buyButton(2));
    h.advance(0.3);
    h.advance(PurchaseWaitLayer::kTimeoutSeconds + 1);
    h.tap(buyButton(4));
    h.advance(0.3);
    ASSERT_EQ(buyCalls().size(), 2u);
    const std::string first = orderIdOf(buyCalls()[0]);
    const std::string second = orderIdOf(buyCalls()[1]);
    ASSERT_NE(shop()->getWaitingLayer(), nullptr);

    // The order id decides whose answer this is. The first pack adds 2 to the 3 rubies, while the
    // waiting layer belongs to the second order and must survive.
    HostEntryPoints::orderSuccess(payCode("02"), first);
    EXPECT_EQ(rubies(), 5);
    EXPECT_NE(shop()->getWaitingLayer(), nullptr) << "the second order still waits";
    EXPECT_TRUE(GameGroup::createGameGroup()->isPurchaseInProgress());
    if (tide::Node* prize = scene->getChildByTag(UIManager::kPrizeTag))
        static_cast<ModalLayer*>(prize)->close();

    // A cancel carries a pay code and no order id. Code 03 is the pack of 4, the purchase now in
    // progress, so its order becomes Cancelled and the count stays at 5.
    HostEntryPoints::orderCancel(payCode("03"));
    EXPECT_EQ(shop()->getWaitingLayer(), nullptr);
    EXPECT_EQ(PurchaseOrders::getInstance().find(second)->state, PurchaseOrders::State::Cancelled);
    EXPECT_EQ(rubies(), 5);
}

TEST_F(RubyShop, TheBackKeyLeavesTheShopOpenAndCloseTellsTheTopBar) {
    openShop();
    // The key counts as handled although the shop stays open, unlike the carrot shop, which closes
    // on it.
    EXPECT_TRUE(h.pressBack());
    ASSERT_NE(shop(), nullptr);
    // Drops the broadcast made by opening, so the comparison below sees the closing ones alone.
    posts.clear();
    tide::Node* close = nullptr;
    for (const auto& child : shop()->getChildren())
        if (auto* menu = dynamic_cast<tide::Menu*>(child.get()))
            close = menu->getChildByTag(BuyRubyScene::kCloseTag);
    ASSERT_NE(close, nullptr);
    h.tap(centreOf(close));
    h.advance(0.3);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_FALSE(GameGroup::createGameGroup()->getRubyShopShowing());
    EXPECT_EQ(posts, (std::vector<std::string>{GameEvents::kRubyBalanceChanged,
                                               GameEvents::kRubyShopDispose}));
}

TEST_F(RubyShop, TheNoticeOkForTooFewRubiesOpensTheShop) {
    // The notice is given the event for a shortage. A tap on its OK button must lead from there to
    // the ruby shop without the test posting anything itself.
    UIManager::getInstance()->showNotifyLayer("宝石不足", true, GameEvents::kRubyNotEnough);
    h.frames(1);
    auto* notice = scene->getChildByTag(UIManager::kNotifyTag);
    ASSERT_NE(notice, nullptr);
    tide::Node* ok = nullptr;
    // Walks the notice's subtree with an explicit stack, so the OK button is found at any depth.
    // The outer loop ends after the node under which it turned up.
    std::vector<tide::Node*> todo{notice};
    while (!todo.empty() && !ok) {
        tide::Node* node = todo.back();
        todo.pop_back();
        for (const auto& child : node->getChildren()) {
            if (auto* menu = dynamic_cast<tide::Menu*>(child.get()))
                if (tide::Node* item = menu->getChildByTag(NotifiLayer::kOkTag)) ok = item;
            todo.push_back(child.get());
        }
    }
    ASSERT_NE(ok, nullptr);
    h.tap(centreOf(ok));
    h.advance(0.3);
    EXPECT_NE(shop(), nullptr);
}

// Opened over another pop-up (as over the revive panel or a pet screen), the
// shop's own list and buttons take the touches.
TEST_F(RubyShop, OverAnotherPopUpItsListScrollsAndItsPacksSell) {
    // The other pop-up is added first, at the overlay order, so the shop opened next has to win
    // the touches over it.
    scene->addChild(MoreCarrotLayer::createLayer(), UIManager::kOverlayZOrder);
    h.frames(1);
    openShop();
    KKTableView* table = shop()->getListPanel()->getTableView();
    const tide::Vec2 before = table->getContentOffset();
    const tide::Vec2 inList = centreOf(table);
    h.touchDown(inList);
    // Six steps of 40 carry the finger 240 up from the centre, with a frame after each so that the
    // list can follow. The release is at the last point and adds no further movement.
    for (int i = 1; i <= 6; ++i) {
        h.touchMove(inList + tide::Vec2(0, 40.0f * i));
        h.frames(1);
    }
    h.touchUp(inList + tide::Vec2(0, 240));
    // Gives the list time to come to rest before its offset is read.
    h.advance(1);
    EXPECT_NE(table->getContentOffset().y, before.y) << "the list scrolled";
    // The button's point is worked out after the scroll, because the rows have moved since the
    // list was opened.
    h.tap(buyButton(4));
    h.advance(0.3);
    EXPECT_EQ(buyCalls().size(), 1u);
}

}  // namespace
