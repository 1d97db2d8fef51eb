/*
 * Checks how the more-carrots pop-up and the carrot shop hand over to each other and to the menu.
 * The fixture logs three kinds of broadcast as they arrive, and the tests compare the whole log,
 * so one post too many fails as surely as one missing. Closing either pop-up turns the menu's list
 * on again, while going from the pop-up to the shop must leave it off. The shop's showing flag in
 * GameGroup has to be cleared however the shop goes, and the shop must open again afterwards.
 */
#include "shop/MoreCarrotLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "shop/BuyCarrotLayer.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace {

// The more-carrots pop-up and the carrot shop on a bare scene, with the
// broadcasts they post counted.
class CarrotPopUps : public ::testing::Test {
  protected:
    CarrotPopUps() {
        h.usePack();
        scene = h.runNewScene();
        for (const char* name : {GameEvents::kMenuTableOn, GameEvents::kShowBambooShop,
                                 GameEvents::kDisposeBambooShop})
            heard.push_back(h.engine().broadcasts().observe(
                name, [this, name](tide::Ref*) { posts.push_back(name); }));
    }
    // Taps the button with `tag` of the pop-up's menu.
    void tapButton(tide::Node* popUp, int tag) {
        tide::Node* item = findItem(popUp, tag);
        // A failed ASSERT leaves this helper alone, not the test that called it, which goes on to
        // its own checks.
        ASSERT_NE(item, nullptr);
        const tide::Size size = item->getContentSize();
        h.tap(item->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
        // Time for the press effect to play out and the button to act.
        h.advance(0.3);
    }
    tide::Node* findItem(tide::Node* node, int tag) {
        // Searches depth first. The items of a menu are tried before the search descends into it,
        // the first match in child order wins, and null means that the subtree has none.
        for (const auto& child : node->getChildren()) {
            if (auto* menu = dynamic_cast<tide::Menu*>(child.get()))
                if (tide::Node* item = menu->getChildByTag(tag)) return item;
            if (tide::Node* found = findItem(child.get(), tag)) return found;
        }
        return nullptr;
    }
    // Used as an accessor in spite of its name: the tests rely on seeing through it the flag that
    // the shop sets.
    GameGroup* group() { return GameGroup::createGameGroup(); }
    tide::Node* shop() { return scene->getChildByTag(UIManager::kBambooShopTag); }

    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
    std::vector<tide::Subscription> heard;
    std::vector<std::string> posts;
};

TEST_F(CarrotPopUps, ClosingTheMoreCarrotsLayerGivesTheMenuItsListBack) {
    // Kept, to see where it went once closed.
    tide::RefPtr<MoreCarrotLayer> more(MoreCarrotLayer::createLayer());
    scene->addChild(more.get());
    h.frames(1);
    tapButton(more.get(), MoreCarrotLayer::kCloseTag);
    EXPECT_EQ(more->getParent(), nullptr);
    EXPECT_EQ(posts, std::vector<std::string>{GameEvents::kMenuTableOn});
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(CarrotPopUps, TheBackKeyClosesTheMoreCarrotsLayer) {
    // Kept, to see where it went once closed.
    tide::RefPtr<MoreCarrotLayer> more(MoreCarrotLayer::createLayer());
    scene->addChild(more.get());
    h.frames(1);
    // True means that the key was handled. No time is advanced afterwards, so the key has to close
    // the layer at once, with the same single post as the close button.
    EXPECT_TRUE(h.pressBack());
    EXPECT_EQ(more->getParent(), nullptr);
    EXPECT_EQ(posts, std::vector<std::string>{GameEvents::kMenuTableOn});
}

TEST_F(CarrotPopUps, RefillOpensTheShopWhichKeepsItsFlagAndItsNotices) {
    // Kept, to see where it went once closed.
    tide::RefPtr<MoreCarrotLayer> more(MoreCarrotLayer::createLayer());
    scene->addChild(more.get());
    h.frames(1);
    tapButton(more.get(), MoreCarrotLayer::kRefillTag);
    EXPECT_EQ(more->getParent(), nullptr);
    ASSERT_NE(shop(), nullptr);
    EXPECT_TRUE(group()->getBuyBambooShowing());
    // The list under the shop stays off: no table-on between the two.
    EXPECT_EQ(posts, std::vector<std::string>{GameEvents::kShowBambooShop});

    // The log grows from one entry to three: the list is turned on first, then the shop's disposal
    // is announced.
    tapButton(shop(), BuyCarrotLayer::kCloseTag);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_FALSE(group()->getBuyBambooShowing());
    EXPECT_EQ(posts,
              (std::vector<std::string>{GameEvents::kShowBambooShop, GameEvents::kMenuTableOn,
                                        GameEvents::kDisposeBambooShop}));
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(CarrotPopUps, TheShopTakesTouchesAndTheBackKeyAndOpensOnlyOnce) {
    UIManager::getInstance()->showBambooShopLayer();
    // Asked again with no frame in between, so the second call must already notice the first shop.
    // It may not post either.
    UIManager::getInstance()->showBambooShopLayer();
    int shops = 0;
    for (const auto& child : scene->getChildren())
        shops += child->getTag() == UIManager::kBambooShopTag;
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(posts, std::vector<std::string>{GameEvents::kShowBambooShop});
    h.frames(1);
    EXPECT_TRUE(h.pressBack());
    EXPECT_EQ(shop(), nullptr);
    EXPECT_FALSE(group()->getBuyBambooShowing());
    // Opening once more shows that nothing left over from the first shop blocks a new one.
    UIManager::getInstance()->showBambooShopLayer();
    EXPECT_NE(shop(), nullptr);
}

TEST_F(CarrotPopUps, AShopRemovedAnyOtherWayClearsItsFlag) {
    UIManager::getInstance()->showBambooShopLayer();
    h.frames(1);
    // Takes the shop out by its tag, past the close button and the back key, so the removal itself
    // has to clear the flag.
    UIManager::getInstance()->checkAndDelChild(UIManager::kBambooShopTag);
    EXPECT_FALSE(group()->getBuyBambooShowing());
    UIManager::getInstance()->showBambooShopLayer();
    EXPECT_NE(shop(), nullptr);
}

}  // namespace
