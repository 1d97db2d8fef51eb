#include "screens/NewbieGuideLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemSprite.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameGroup.h"
#include "support/ClaimingLayer.h"
#include "support/GameHarness.h"

namespace {

// The guide alone over a screen that takes touches.
class Guide : public ::testing::Test {
  protected:
    void open(bool pack = true) {
        if (pack) h.usePack();
        tide::Scene* scene = h.runNewScene();
        below = tide::test::ClaimingLayer::create(0);
        scene->addChild(below);
        guide = NewbieGuideLayer::createLayer();
        ASSERT_NE(guide, nullptr);
        scene->addChild(guide, 2000);
        h.frames(1);
    }
    // The page picture drawn now and its size.
    tide::Sprite* page() {
        for (const auto& child : guide->getChildren())
            if (auto* menu = dynamic_cast<tide::Menu*>(child.get()))
                for (const auto& item : menu->getChildren())
                    if (auto* button = dynamic_cast<tide::MenuItemSprite*>(item.get()))
                        return dynamic_cast<tide::Sprite*>(button->shownImage());
        return nullptr;
    }
    std::string pageName() {
        tide::Sprite* sprite = page();
        return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
    }

    zorpix::test::GameHarness h;
    tide::test::ClaimingLayer* below = nullptr;
    NewbieGuideLayer* guide = nullptr;
};

struct ScreenCase {
    const char* name;
    tide::Size design;
    tide::Size frame;
    bool tall;
};

class GuideScreens : public Guide, public ::testing::WithParamInterface<ScreenCase> {};

// The tall pages come only with a visible area 1136 high; the frame's shape
// does not matter (the whole design area is always shown, scaled).
TEST_P(GuideScreens, PagesOneToEightThenGone) {
    const ScreenCase& c = GetParam();
    h.engine().runner().setDesignResolutionSize(c.design);
    h.engine().runner().setFrameSize(c.frame);
    open();
    EXPECT_EQ(GameGroup::createGameGroup()->deviceIsIphone5(), c.tall);
    tide::RefPtr<NewbieGuideLayer> keep(guide);
    const tide::Vec2 centre(c.design.width / 2, c.design.height / 2);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("page " + std::to_string(n));
        EXPECT_EQ(guide->getPageNumber(), n);
        const std::string expected =
            "newbieguide/newbie_guide_" + std::to_string(n) + (c.tall ? "_1136.jpg" : ".jpg");
        EXPECT_EQ(pageName(), expected);
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->getContentSize(), tide::Size(640, c.design.height));
        h.tap(centre);
        h.frames(1);
    }
    EXPECT_TRUE(guide->isClosed());
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(h.engine().resources().missingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuideScreens,
    ::testing::Values(ScreenCase{"Design960", tide::Size(640, 960), tide::Size(640, 960), false},
                      ScreenCase{"Design960OnATallPhone", tide::Size(640, 960),
                                 tide::Size(1080, 1920), false},
                      ScreenCase{"Design1136", tide::Size(640, 1136), tide::Size(640, 1136), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing under the guide shows through its pages: the same page is drawn
// the same over a black screen and over a white one.
TEST_F(Guide, PagesAreDrawnOpaque) {
    open();
    auto offscreen = tide::SdlOffscreen::create(640, 960);
    ASSERT_TRUE(offscreen);
    std::vector<tide::Color4B> seen;
    for (tide::Color4B under : {tide::Color4B{0, 0, 0, 255}, tide::Color4B{255, 255, 255, 255}}) {
        tide::Node* screen = tide::ColorLayer::create(under);
        h.engine().runner().getRunningScene()->addChild(screen, -1);
        offscreen->render(h.engine());
        for (tide::Vec2 at : {tide::Vec2(40, 40), tide::Vec2(320, 480), tide::Vec2(600, 900)})
            seen.push_back(offscreen->pixelAt(static_cast<int>(at.x), static_cast<int>(at.y)));
        screen->removeFromParent();
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].r, seen[i + 3].r) << i;
        EXPECT_EQ(seen[i].g, seen[i + 3].g) << i;
        EXPECT_EQ(seen[i].b, seen[i + 3].b) << i;
    }
}

// Without its pictures the page button has no size; a tap anywhere still
// turns the page, so the guide can always be left.
TEST_F(Guide, MissingPagesCannotTrapThePlayer) {
    open(false);
    tide::RefPtr<NewbieGuideLayer> keep(guide);
    for (int n = 1; n <= 8; ++n) {
        h.tap(tide::Vec2(100, 100));
        h.frames(1);
    }
    EXPECT_TRUE(guide->isClosed());
    EXPECT_EQ(below->began, 0);
}

}  // namespace
