#include "engine/widgets/ScrollView.h"

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace tide {
namespace {

class ScrollViewTest : public ::testing::Test {
  protected:
    // A 300 x 200 view at (100, 100) onto content 1000 x 200.
    ScrollView* makeView(ScrollView::Direction direction) {
        ScrollView* view = ScrollView::create(Size(300, 200));
        view->setDirection(direction);
        view->setContainerSize(Size(1000, 200));
        view->setPosition(100, 100);
        scene->addChild(view);
        return view;
    }
    void drag(Vec2 from, Vec2 to) {
        h.touchDown(from);
        h.touchMove(to);
        h.frames(3);  // rest before lifting: no throw
        h.touchUp(to);
    }

    test::EngineHarness h;
    Scene* scene = h.runNewScene();
};

TEST_F(ScrollViewTest, DragMovesOnlyAlongTheDirection) {
    struct Case {
        ScrollView::Direction direction;
        Vec2 offset;
    } cases[] = {
        {ScrollView::Direction::Horizontal, {-150, 0}},
        {ScrollView::Direction::Vertical, {0, 0}},  // 200 high in a 200 view: no room
        {ScrollView::Direction::Both, {-150, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        ScrollView* view = makeView(c.direction);
        drag(Vec2(300, 150), Vec2(150, 180));
        h.advance(1);
        EXPECT_EQ(view->getContentOffset(), c.offset);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, BoundsAndBouncing) {
    ScrollView* view = makeView(ScrollView::Direction::Horizontal);
    EXPECT_EQ(view->minContentOffset(), Vec2(-700, 0));
    EXPECT_EQ(view->maxContentOffset(), Vec2(0, 0));
    // Dragged past the left end it settles back; without bouncing it stops there.
    h.touchDown(Vec2(150, 150));
    h.touchMove(Vec2(250, 150));
    EXPECT_EQ(view->getContentOffset(), Vec2(100, 0));
    h.touchUp(Vec2(250, 150));
    h.advance(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setBounceable(false);
    h.touchDown(Vec2(150, 150));
    h.touchMove(Vec2(250, 150));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    h.touchUp(Vec2(250, 150));

    // Content narrower than the view rests at its left edge.
    view->setContainerSize(Size(100, 50));
    EXPECT_EQ(view->clampOffset(Vec2(80, -30)), Vec2(0, 150));

    // An animated set glides there exactly.
    view->setContainerSize(Size(1000, 200));
    view->setContentOffset(Vec2(-400, 0), true);
    EXPECT_TRUE(view->isGliding());
    h.advance(ScrollView::kSettleSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, 0));
    EXPECT_FALSE(view->isGliding());
}

}  // namespace
}  // namespace tide
