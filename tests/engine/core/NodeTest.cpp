/*
 * Checks the node tree and the geometry that comes with it. The tree tests give children tags and
 * compare the tag order after each change, and watch whether entering and leaving a scene reaches
 * nested nodes. The geometry tests work out boxes and points by hand and compare them with what
 * the nodes return.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/EngineHarness.h"

namespace tide {
namespace {

// Lists tags in the order getChildren returns, so one comparison checks order and membership
// together.
std::vector<int> tagsOf(const Node& n) {
    std::vector<int> tags;
    for (const auto& c : n.getChildren()) tags.push_back(c->getTag());
    return tags;
}

TEST(NodeTree, ChildrenOrderedByZThenInsertion) {
    test::EngineHarness h;
    Node* root = Node::create();
    root->addChild(Node::create(), 5, 1);
    root->addChild(Node::create(), 0, 2);
    root->addChild(Node::create(), 5, 3);
    root->addChild(Node::create(), -1, 4);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{4, 2, 1, 3}));
    // The z value stays at 5, yet the child counts as newly inserted: it goes from before tag 3 to
    // after it.
    root->reorderChild(root->getChildByTag(1), 5);  // moves behind its equal
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{4, 2, 3, 1}));
    // Changing z on the child itself must reorder its parent's list as well; from -1 to 9 moves
    // tag 4 from first to last.
    root->getChildByTag(4)->setZOrder(9);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 3, 1, 4}));
    root->removeChildByTag(3);
    EXPECT_EQ(tagsOf(*root), (std::vector<int>{2, 1, 4}));
    EXPECT_EQ(root->getChildByTag(3), nullptr);
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST(NodeTree, EnterAndExitReachTheWholeSubtree) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    // Joined before the parent enters the scene, so the child can only start running through its
    // parent.
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
}

TEST(NodeGeometry, BoundingBoxWithAnchorAndScale) {
    test::EngineHarness h;
    Node* n = Node::create();
    n->setContentSize(Size(60, 60));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(115, 320);
    // The anchor is the middle, so the corner is 115 - 30 = 85 and 320 - 30 = 290. At scale 2 the
    // half size is 60, which gives 55 and 260.
    EXPECT_EQ(n->boundingBox(), Rect(85, 290, 60, 60));
    n->setScale(2);
    EXPECT_EQ(n->boundingBox(), Rect(55, 260, 120, 120));
    n->setScale(1);
    n->setRotation(90);
    Rect r = n->boundingBox();
    // A square turned by 90 degrees about its middle covers the same area; the tolerance absorbs
    // rounding in the rotation.
    EXPECT_NEAR(r.minX(), 85, 1e-3);
    EXPECT_NEAR(r.minY(), 290, 1e-3);
}

TEST(NodeGeometry, WorldAndNodeSpaceRoundTripThroughNestedTransforms) {
    test::EngineHarness h;
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2, 0.5f);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setRotation(90);  // clockwise
    parent->addChild(child);

    // The child's centre is its anchor: at the parent's (10, 10) -> world (120, 205).
    Vec2 centre = child->convertToWorldSpace(Vec2(20, 10));
    // The parent scales before it shifts: 100 + 10 * 2 = 120 and 200 + 10 * 0.5 = 205.
    EXPECT_NEAR(centre.x, 120, 1e-3);
    EXPECT_NEAR(centre.y, 205, 1e-3);
    // Clockwise: the child's +x axis points down in its parent.
    Vec2 right = child->convertToWorldSpace(Vec2(30, 10));
    // Ten units along the child's x axis become ten down, so the parent's (10, 0), and 200 + 0 *
    // 0.5 = 200.
    EXPECT_NEAR(right.x, 120, 1e-3);
    EXPECT_NEAR(right.y, 200, 1e-3);
    Vec2 back = child->convertToNodeSpace(Vec2(37, 91));
    Vec2 again = child->convertToWorldSpace(back);
    EXPECT_NEAR(again.x, 37, 1e-3);
    EXPECT_NEAR(again.y, 91, 1e-3);
}

TEST(NodeGeometry, RectContainsItsEdges) {
    Rect r(0, 0, 100, 100);
    EXPECT_TRUE(r.containsPoint(Vec2(100, 0)));
    EXPECT_FALSE(r.containsPoint(Vec2(100.5f, 50)));
}

}  // namespace
}  // namespace tide
