/*
 * Checks a table of equal rows: which cells exist at a given scroll offset, how they are reused,
 * and how taps, drags and throws reach the delegate. A fixture object serves as both data source
 * and delegate, counting the cells it makes and listing the events it is told of. Most numbers
 * follow from one layout: ten rows of 100 give content 1000 high in a view of 350, so the offset
 * runs from -650, with the top showing, to 0, with the bottom showing. A screen y becomes a
 * content y by taking off the table's 200 and then the offset.
 */
#include "engine/widgets/TableView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "engine/core/Engine.h"
#include "support/ClaimingLayer.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

using Kind = test::RecordingRenderer::Call::Kind;
using Order = TableView::FillOrder;
using Indices = std::vector<size_t>;

// Rows of 480 x 100, each a cell holding one colour layer; counts new and
// reused cells and writes down what the table tells its delegate.
class Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    Size cellSizeForTable(TableView*) override { return Size(480, 100); }
    size_t numberOfCellsInTableView(TableView*) override { return count; }
    // The index goes unused because the rows look alike; the table numbers the cells itself, as
    // getIdx() shows in the events. A cell from the queue still has its colour layer, so a layer
    // is added just to new ones.
    TableViewCell* tableCellAtIndex(TableView* table, size_t) override {
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            ++made;
            cell = TableViewCell::create();
            cell->addChild(ColorLayer::create(Color4B{1, 2, 3, 255}, 480, 100));
        }
        return cell;
    }
    void tableCellTouched(TableView* table, TableViewCell* cell) override {
        // Written down before the hook runs, since the hook may remove the table and the cell with
        // it.
        events.push_back("touched " + std::to_string(cell->getIdx()));
        if (onTouched) onTouched(table, cell);
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        events.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        events.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }

    size_t count = 10;
    int made = 0;
    int reused = 0;
    std::vector<std::string> events;
    std::function<void(TableView*, TableViewCell*)> onTouched;
};

// The game's kind of table: it remembers where touches began and ended.
class PointTable : public TableView {
  public:
    static PointTable* create(TableViewDataSource* source, Size size) {
        return createAutoreleased<PointTable>(source, size, nullptr);
    }
    // Records before the base acts, while onTouchEnded() records after it. The base reports the
    // tap in between, so the table has to outlive the delegate's callback for the second push.
    bool onTouchBegan(const Touch& touch) override {
        points.push_back(touch.location);
        return TableView::onTouchBegan(touch);
    }
    void onTouchEnded(const Touch& touch) override {
        TableView::onTouchEnded(touch);
        points.push_back(touch.location);
    }
    std::vector<Vec2> points;
};

class TableViewTest : public ::testing::Test {
  protected:
    void SetUp() override { scene = h.runNewScene(); }
    // A 480 x 350 table at (80, 200): on screen x 80..560, y 200..550.
    TableView* makeTable(Order order = Order::BottomUp, Node* parent = nullptr) {
        TableView* table = TableView::create(&rows, Size(480, 350));
        table->setDelegate(&rows);
        table->setFillOrder(order);
        table->setPosition(80, 200);
        (parent ? parent : scene)->addChild(table);
        return table;
    }
    double offsetY(TableView* t) const { return t->getContentOffset().y; }

    test::EngineHarness h;
    Scene* scene = nullptr;
    Rows rows;
};

TEST_F(TableViewTest, CellsExistOnlyForTheRowsInView) {
    struct Case {
        Order order;
        // The view shows content from -offset to -offset + 350. At -80 that is 80 to 430, which
        // touches five rows, 0 to 4; at -700 it is 700 to 1050, past the end, which leaves three.
        // Top-down turns the numbering round, so the row at height 700 has index 2 instead of 7.
        float offset;  // content offset y; the top of the content shows at -650
        Indices shown;
    } cases[] = {
        {Order::BottomUp, -650, {6, 7, 8, 9}},   {Order::BottomUp, 0, {0, 1, 2, 3}},
        {Order::BottomUp, -300, {3, 4, 5, 6}},   {Order::BottomUp, -700, {7, 8, 9}},
        {Order::BottomUp, -80, {0, 1, 2, 3, 4}}, {Order::TopDown, -650, {0, 1, 2, 3}},
        {Order::TopDown, 0, {6, 7, 8, 9}},       {Order::TopDown, -300, {3, 4, 5, 6}},
        {Order::TopDown, -700, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.order == Order::TopDown ? "top-down " : "bottom-up ") << c.offset);
        // The rows object is shared by all cases, while each case builds a new table, so the count
        // starts again here.
        rows.made = 0;
        TableView* table = makeTable(c.order);
        table->setContentOffset(Vec2(0, c.offset));
        EXPECT_EQ(table->shownIndices(), c.shown);
        EXPECT_EQ(table->getContainer()->getChildrenCount(), c.shown.size());
        // A view of 350 can touch at most five rows of 100, so no more cells than that are needed
        // even after the jump from the starting offset.
        EXPECT_LE(rows.made, 5);
        for (size_t idx : c.shown) {
            TableViewCell* cell = table->cellAtIndex(idx);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getPosition(), table->cellRect(idx).origin);
        }
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, FillOrderDecidesWhichIndexIsAtTheTop) {
    struct Case {
        Order order;
        size_t top, bottom;
    } cases[] = {{Order::BottomUp, 9, 6}, {Order::TopDown, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order == Order::TopDown ? "top-down" : "bottom-up");
        TableView* table = makeTable(c.order);
        EXPECT_EQ(table->getContentOffset(), Vec2(0, -650));  // the top shows first
        // Screen y 545 is 345 in the view and 995 in the content, the topmost row; 205 gives 655,
        // the row three below it.
        ASSERT_NE(table->cellAtWorldPoint(Vec2(300, 545)), nullptr);
        EXPECT_EQ(table->cellAtWorldPoint(Vec2(300, 545))->getIdx(), c.top);
        EXPECT_EQ(table->cellAtWorldPoint(Vec2(300, 205))->getIdx(), c.bottom);
        EXPECT_EQ(table->cellAtWorldPoint(Vec2(300, 560)), nullptr);  // above the view
        table->setContentOffset(Vec2(0, 0));
        // At offset 0 the same point is 5 above the bottom of the content, in the lowest row. Its
        // index is the opposite end of the numbering: 0 for bottom-up, 9 for top-down.
        EXPECT_EQ(table->cellAtWorldPoint(Vec2(300, 205))->getIdx(), 9 - c.top);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, ScrollingReusesCells) {
    TableView* table = makeTable();
    ASSERT_EQ(rows.made, 4);
    // Jumps from rows 6 to 9 to rows 0 to 3, which share none. The old cells must be queued before
    // new ones are asked for, or four more would be made.
    table->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(table->shownIndices(), (Indices{0, 1, 2, 3}));
    EXPECT_EQ(rows.made, 4);
    EXPECT_EQ(rows.reused, 4);
    EXPECT_EQ(table->reuseQueueSize(), 0u);
    // Goes back up in steps of 10. At -10 the view covers 10 to 360 and touches a fifth row, so
    // one more cell is made; after that the five are enough for the whole way.
    for (float y = 0; y >= -650; y -= 10) {
        table->setContentOffset(Vec2(0, y));
        EXPECT_LE(table->shownIndices().size(), 5u);
        EXPECT_EQ(table->getContainer()->getChildrenCount(), table->shownIndices().size());
    }
    EXPECT_EQ(rows.made, 5);
    EXPECT_EQ(table->shownIndices(), (Indices{6, 7, 8, 9}));
}

TEST_F(TableViewTest, TapReportsTheCellUnderTheFinger) {
    TableView* table = makeTable();
    h.tap(Vec2(300, 500));  // the top row
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 9", "unhighlight 9", "touched 9"}));
    rows.events.clear();
    table->setFillOrder(Order::TopDown);
    // Screen y 300 is 750 in the content, the eighth row from the bottom: index 7 when filled
    // bottom-up, but 2 now that the order is top-down.
    h.touchDown(Vec2(300, 300));
    h.touchMove(Vec2(304, 303));  // under the slop: still a tap
    h.touchUp(Vec2(304, 303));
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 2", "unhighlight 2", "touched 2"}));
    EXPECT_EQ(offsetY(table), -650);
}

TEST_F(TableViewTest, DragSecondFingerOrCancelUnhighlightWithoutATap) {
    TableView* table = makeTable();
    // Every case first touches row 7 at (300, 300) and must end with the same two events: the
    // highlight is taken back and no touch is reported.
    struct Case {
        const char* what;
        std::function<void()> touch;
    } cases[] = {
        {"dragged",
         [&] {
             h.touchDown(Vec2(300, 300));
             h.touchMove(Vec2(300, 320));
             h.touchUp(Vec2(300, 320));
         }},
        {"released away without a move",
         [&] {
             h.touchDown(Vec2(300, 300));
             // No move was sent, so the table has to compare the release point with the press: 30
             // away is too far for a tap.
             h.touchUp(Vec2(300, 330));
         }},
        {"second finger, first lifted first",
         [&] {
             h.touchDown(Vec2(300, 300), 0);
             // The second finger is over row 9, yet that row is not highlighted, and the first
             // finger's row loses its highlight for good.
             h.touchDown(Vec2(400, 450), 1);
             h.touchUp(Vec2(300, 300), 0);
             h.touchUp(Vec2(400, 450), 1);
         }},
        {"second finger, lifted first",
         [&] {
             h.touchDown(Vec2(300, 300), 0);
             h.touchDown(Vec2(400, 450), 1);
             h.touchUp(Vec2(400, 450), 1);
             h.touchUp(Vec2(300, 300), 0);
         }},
        {"cancelled",
         [&] {
             h.touchDown(Vec2(300, 300));
             h.engine().touches().cancelAll();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rows.events.clear();
        c.touch();
        EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 7", "unhighlight 7"}));
        EXPECT_EQ(table->getTouchedCell(), nullptr);
        EXPECT_EQ(table->getTouchCount(), 0u);
        // Lets a glide left by the drag run out before the offset is put back; otherwise the next
        // case might find another row under the finger.
        h.advance(1);
        table->setContentOffset(Vec2(0, -650));
    }
}

TEST_F(TableViewTest, DragScrollsAndBouncesBackExactlyOntoTheEnd) {
    TableView* table = makeTable();
    // Pulled down past the top of the content.
    h.touchDown(Vec2(300, 400));
    // The finger goes down by 100 and the content follows in full, from -650 to -750, beyond its
    // end.
    h.touchMove(Vec2(300, 300));
    EXPECT_EQ(offsetY(table), -750);
    EXPECT_TRUE(table->isDragging());
    h.frames(5);  // the finger rests: it throws nothing
    h.touchUp(Vec2(300, 300));
    // Looks at the way back in the middle, to tell a glide from a jump. The full settle time after
    // it is more than enough to arrive.
    h.frames(6);
    EXPECT_GT(offsetY(table), -750);
    EXPECT_LT(offsetY(table), -650);
    h.advance(ScrollView::kSettleSeconds);
    EXPECT_EQ(offsetY(table), -650);
    EXPECT_FALSE(table->isGliding());
    EXPECT_EQ(table->shownIndices(), (Indices{6, 7, 8, 9}));

    // Dragged within the content it stays where it was let go.
    h.touchDown(Vec2(300, 300));
    h.touchMove(Vec2(300, 400));
    h.touchMove(Vec2(300, 500));
    h.frames(3);
    h.touchUp(Vec2(300, 500));
    h.advance(1);
    // Moving up by 200 takes -650 to -450, inside the bounds. The view then covers 450 to 800; row
    // 8 begins right at 800 and is not shown.
    EXPECT_EQ(offsetY(table), -450);
    EXPECT_EQ(table->shownIndices(), (Indices{4, 5, 6, 7}));
}

TEST_F(TableViewTest, FlungContentCoastsAndSettlesOnTheEnd) {
    TableView* table = makeTable();
    h.touchDown(Vec2(300, 250));
    h.touchMove(Vec2(300, 300));
    h.touchMove(Vec2(300, 400));
    h.touchUp(Vec2(300, 400));  // in the same frame: a throw of 150 a frame
    // The finger went up by 150 in all, so the content has moved from -650 to -500 before any
    // throw adds to it.
    EXPECT_EQ(offsetY(table), -500);
    h.frames(1);
    EXPECT_GT(offsetY(table), -500);
    EXPECT_TRUE(table->isGliding());
    h.advance(3);
    EXPECT_EQ(offsetY(table), 0);  // the bottom end, exactly
    EXPECT_FALSE(table->isGliding());
    EXPECT_EQ(table->shownIndices(), (Indices{0, 1, 2, 3}));
}

TEST_F(TableViewTest, ChildrenAreClippedToTheViewRectangle) {
    test::RecordingRenderer renderer;
    Node* parent = Node::create();
    // Shift and scale check that the clip is given in world space: x is 10 + 80 x 0.5 = 50, y is
    // 20 + 200 x 0.5 = 120, and the size is halved to 240 x 175.
    parent->setPosition(10, 20);
    parent->setScale(0.5f);
    scene->addChild(parent);
    TableView* table = makeTable(Order::BottomUp, parent);

    renderer.drawTree(scene);
    // One push, a fill for each of the four shown rows and one pop. The clip has to enclose the
    // rows, so its two calls come first and last.
    ASSERT_EQ(renderer.calls.size(), 6u);
    EXPECT_EQ(renderer.calls.front().kind, Kind::PushClip);
    EXPECT_EQ(renderer.calls.front().rect, Rect(50, 120, 240, 175));
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(renderer.calls[i].kind, Kind::Fill);
    EXPECT_EQ(renderer.calls.back().kind, Kind::PopClip);

    table->setClippingToBounds(false);
    renderer.drawTree(scene);
    EXPECT_TRUE(renderer.of(Kind::PushClip).empty());
    // Clipping does not decide which cells exist: the same four rows are drawn without it.
    EXPECT_EQ(renderer.of(Kind::Fill).size(), 4u);
    table->setVisible(false);
    renderer.drawTree(scene);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(TableViewTest, ClaimsOnlyTouchesBeginningInTheShownView) {
    // The layer counts the touches that get past the table, so the count stays still when the
    // table claims one and rises when it does not.
    test::ClaimingLayer* below = test::ClaimingLayer::create(10);  // the screen under the table
    scene->addChild(below);
    Node* holder = Node::create();
    scene->addChild(holder);
    TableView* table = makeTable(Order::BottomUp, holder);

    h.tap(Vec2(300, 300));
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(rows.events.back(), "touched 7");
    h.tap(Vec2(300, 100));  // below the view
    EXPECT_EQ(below->began, 1);
    // Hides the parent, not the table, which must still stop claiming touches.
    holder->setVisible(false);
    h.tap(Vec2(300, 300));
    EXPECT_EQ(below->began, 2);
    holder->setVisible(true);
    table->setTouchEnabled(false);
    h.tap(Vec2(300, 300));
    EXPECT_EQ(below->began, 3);
    table->setTouchEnabled(true);

    // Touches turned off in the middle of a drag: the drag ends and settles.
    h.touchDown(Vec2(300, 400));
    h.touchMove(Vec2(300, 300));
    ASSERT_TRUE(table->isDragging());
    table->setTouchEnabled(false);
    EXPECT_FALSE(table->isDragging());
    // The finger is lifted after the table has stopped listening. The late release must not
    // disturb the settling, and the tap further down shows that no old touch is left to block a
    // new one.
    h.touchUp(Vec2(300, 300));
    h.advance(1);
    EXPECT_EQ(offsetY(table), -650);
    table->setTouchEnabled(true);
    rows.events.clear();
    h.tap(Vec2(300, 300));
    EXPECT_EQ(rows.events.back(), "touched 7");
}

TEST_F(TableViewTest, ReloadAsksAgainAndKeepsTheOffsetInBounds) {
    TableView* table = makeTable();
    table->setContentOffset(Vec2(0, -300));
    rows.count = 3;
    table->reloadData();
    // Three rows are shorter than the view: they rest against its top.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 50));
    EXPECT_EQ(table->shownIndices(), (Indices{0, 1, 2}));
    EXPECT_EQ(table->cellAtWorldPoint(Vec2(300, 545))->getIdx(), 2u);
    // The four cells on show before the reload went back to the queue, and the three new rows were
    // filled from there.
    EXPECT_EQ(rows.made, 4);  // reused
    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->shownIndices().empty());
    h.tap(Vec2(300, 500));
    // Empty content has height 0, so its resting offset is the full 350, and a tap on the empty
    // table leaves it there.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 350));
}

TEST_F(TableViewTest, SubclassHandlersRunAroundTheBase) {
    PointTable* table = PointTable::create(&rows, Size(480, 350));
    table->setDelegate(&rows);
    table->setPosition(80, 200);
    scene->addChild(table);
    h.tap(Vec2(310, 420));
    ASSERT_EQ(table->points.size(), 2u);
    EXPECT_EQ(table->points[0], Vec2(310, 420));
    EXPECT_EQ(table->points[1], Vec2(310, 420));
    // Screen y 420 is 220 in the view and 870 in the content, so row 8 is reported although the
    // subclass overrides both handlers.
    EXPECT_EQ(rows.events.back(), "touched 8");
}

TEST_F(TableViewTest, DelegateMayRemoveTheTableOnATap) {
    // The returned pointer is left unused on purpose, as the table is gone after the tap.
    makeTable();
    rows.onTouched = [](TableView* table, TableViewCell*) { table->removeFromParent(); };
    h.frames(1);  // the scene alone holds the table now
    h.tap(Vec2(300, 300));
    h.frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // A removed table must also leave the touch dispatcher, or a later touch would be sent to an
    // object that no longer exists.
    EXPECT_EQ(h.engine().touches().delegateCount(), 0u);
}

}  // namespace
}  // namespace tide
