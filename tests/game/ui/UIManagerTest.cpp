/*
 * Checks how overlays are put on the running scene, found again by tag, replaced, announced and
 * delayed. The tests add plain layers through the manager and then look at the scene's direct
 * children, the events sent and the shared showing flags. Delayed overlays are made by a factory
 * function, and counting its calls shows whether the wait ended in an overlay.
 */
#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace {

int countTag(tide::Node* scene, int tag) {
    int n = 0;
    for (const auto& child : scene->getChildren()) n += child->getTag() == tag ? 1 : 0;
    return n;
}

// Members are built in the order declared, so the harness exists before the manager is fetched.
// The scene is set last, in the constructor's body.
class Overlays : public ::testing::Test {
  protected:
    Overlays() { scene = h.runNewScene(); }
    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
    UIManager& ui = *UIManager::getInstance();
};

TEST_F(Overlays, ReplacingOverlaysAreOnScreenOnceOthersStack) {
    ui.showReplacingOverlay(tide::Layer::create(), UIManager::kPetListTag);
    ui.showReplacingOverlay(tide::Layer::create(), UIManager::kPetListTag);
    EXPECT_EQ(countTag(scene, UIManager::kPetListTag), 1);
    ui.showOverlay(tide::Layer::create(), UIManager::kPetSummonTag);
    ui.showOverlay(tide::Layer::create(), UIManager::kPetSummonTag);
    EXPECT_EQ(countTag(scene, UIManager::kPetSummonTag), 2);
    for (const auto& child : scene->getChildren())
        EXPECT_EQ(child->getZOrder(), UIManager::kOverlayZOrder);
}

TEST_F(Overlays, TagsAreLookedUpOnTheRunningSceneOnly) {
    tide::Layer* menu = tide::Layer::create();
    scene->addChild(menu);
    menu->addChild(tide::Node::create(), 0, UIManager::kNotifyTag);
    ui.checkAndDelChild(UIManager::kNotifyTag);
    // The node with the tag sits one level down, inside a layer, so the removal by tag must not
    // find it.
    EXPECT_NE(menu->getChildByTag(UIManager::kNotifyTag), nullptr);
}

TEST_F(Overlays, NoticeGoesOnTheSceneAtItsTagAndCorner) {
    ui.showNotifyLayer("宝石不足", true, GameEvents::kRubyNotEnough);
    tide::Node* notice = scene->getChildByTag(UIManager::kNotifyTag);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getPosition(), tide::Vec2(0, 0));
    EXPECT_EQ(notice->getAnchorPoint(), tide::Vec2(0, 0));
}

TEST_F(Overlays, LargeOverlaySetsItsFlagAndTellsThePanelsButAFailedOneDoesNot) {
    int shows = 0;
    tide::Subscription listening =
        h.engine().broadcasts().observe(GameEvents::kShowPetList, [&](tide::Ref*) { ++shows; });
    auto flag = [] { GameGroup::createGameGroup()->setPetListShowing(true); };
    // A null layer stands for an overlay that could not be made. Neither the flag nor the event
    // may follow, or the panels would act on an overlay that is not there.
    ui.showLargeOverlay(nullptr, UIManager::kPetListTag, true, flag, GameEvents::kShowPetList);
    EXPECT_EQ(shows, 0);
    EXPECT_FALSE(UIManager::anyLargeOverlayShowing());
    ui.showLargeOverlay(tide::Layer::create(), UIManager::kPetListTag, true, flag,
                        GameEvents::kShowPetList);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(UIManager::anyLargeOverlayShowing());
}

TEST_F(Overlays, DelayedOverlayAppearsAfterHalfASecondOnTheSceneItCovers) {
    int made = 0;
    ui.showDelayedOverlay(scene, UIManager::kPetSummonGuideTag, [&] {
        ++made;
        return tide::Layer::create();
    });
    // Half a second is 30 frames, so nothing may show after 29 and the next frame must bring it.
    h.frames(29);
    EXPECT_EQ(scene->getChildByTag(UIManager::kPetSummonGuideTag), nullptr);
    h.frames(1);
    EXPECT_NE(scene->getChildByTag(UIManager::kPetSummonGuideTag), nullptr);
    EXPECT_EQ(made, 1);
}

TEST_F(Overlays, SceneLeftWithinTheWaitNeverShowsIt) {
    int made = 0;
    ui.showDelayedOverlay(scene, UIManager::kPetSummonGuideTag, [&] {
        ++made;
        return tide::Layer::create();
    });
    h.frames(20);
    h.engine().runner().replaceScene(tide::Scene::create());
    // The wait had 10 frames left when the scene was replaced. A full second goes well past that,
    // so a timer that had survived would have called the factory.
    h.advance(1);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(h.engine().runner().getRunningScene()->getChildByTag(UIManager::kPetSummonGuideTag),
              nullptr);
}

}  // namespace
