/*
 * Checks the geometry of the bubble grid and the moves made on it. A row is either plain or
 * shifted half a bubble to the right, and that flag is passed along with the coordinates, as the
 * same row number can be either. The lookup tests ask a fresh grid for neighbours and compare the
 * returned cells; the fixture tests put sprites into the cells and let time pass. In both,
 * resetCells follows create before a cell is used.
 */
#include "round/CellParent.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "round/BubbleFaces.h"
#include "round/IdleFaces.h"
#include "support/EngineHarness.h"
#include "support/TempAssets.h"

namespace {

using Lookup = BubbleCell* (CellParent::*)(BubbleSprite*, int, int, bool);

// The inputs come first, then the expected cell; when found is false the fields after it are
// ignored. Angles are in degrees from the right, counter-clockwise: right 0, right top 60, left
// top 120, left 180, left down 240, right down 300.
struct LookupCase {
    const char* name;
    Lookup lookup;
    int column, row;
    bool gap;
    bool found;
    int cellColumn, cellRow;
    float x, y, angle;
    bool cellGap;
};

// A lookup that finds nothing there.
LookupCase outside(const char* name, Lookup lookup, int column, int row, bool gap) {
    return LookupCase{name, lookup, column, row, gap, false, 0, 0, 0, 0, 0, false};
}

class NeighbourLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(NeighbourLookup, ReturnsTheCellWithWhereABubbleThereWouldSit) {
    tide::test::EngineHarness harness;
    tide::RefPtr<CellParent> grid = CellParent::create();
    grid->resetCells();
    const LookupCase& k = GetParam();
    // The bubble argument is null, so the answer has to come from the column, row and gap flag
    // alone.
    BubbleCell* cell = (grid.get()->*k.lookup)(nullptr, k.column, k.row, k.gap);
    if (!k.found) {
        EXPECT_EQ(cell, nullptr);
        return;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getCellX(), k.cellColumn);
    EXPECT_EQ(cell->getCellY(), k.cellRow);
    EXPECT_FLOAT_EQ(cell->getCellPoint().x, k.x);
    EXPECT_FLOAT_EQ(cell->getCellPoint().y, k.y);
    EXPECT_FLOAT_EQ(cell->getCellAngle(), k.angle);
    // The flag stays the same for left and right and flips for the four diagonal cells, since
    // plain and shifted rows alternate.
    EXPECT_EQ(cell->getGapBool(), k.cellGap);
    // The point is the centre the table of rows gives for that cell.
    const tide::Vec2 centre = bubbleCentre(k.cellColumn, k.cellRow, k.cellGap);
    EXPECT_FLOAT_EQ(centre.x, k.x);
    EXPECT_FLOAT_EQ(centre.y, k.y);
}

std::string lookupName(const ::testing::TestParamInfo<LookupCase>& info) {
    return info.param.name;
}

// In a plain row the left diagonals lie in column - 1 and the right ones in the same column; in a
// shifted row they lie in the same column and column + 1. Centres in these cases follow x = 60 +
// 55 * column, plus 30 if shifted, and y = 210 + 55 * row. So the left top of the shifted (9, 5)
// is the plain (9, 6), at 60 + 495 = 555 and 210 + 330 = 540.
INSTANTIATE_TEST_SUITE_P(
    Edges, NeighbourLookup,
    ::testing::Values(
        // A plain bubble at the left wall, (0, 5).
        outside("PlainLeftWallLeft", &CellParent::getLeftCell, 0, 5, false),
        outside("PlainLeftWallLeftTop", &CellParent::getLeftTopCell, 0, 5, false),
        outside("PlainLeftWallLeftDown", &CellParent::getLeftDownCell, 0, 5, false),
        LookupCase{"PlainLeftWallRight", &CellParent::getRightCell, 0, 5, false, true, 1, 5, 115,
                   485, 0, false},
        LookupCase{"PlainLeftWallRightTop", &CellParent::getRightTopCell, 0, 5, false, true, 0, 6,
                   90, 540, 60, true},
        LookupCase{"PlainLeftWallRightDown", &CellParent::getRightDownCell, 0, 5, false, true, 0, 4,
                   90, 430, 300, true},
        // A shifted bubble at the right wall, (9, 5).
        outside("ShiftedRightWallRight", &CellParent::getRightCell, 9, 5, true),
        outside("ShiftedRightWallRightTop", &CellParent::getRightTopCell, 9, 5, true),
        outside("ShiftedRightWallRightDown", &CellParent::getRightDownCell, 9, 5, true),
        LookupCase{"ShiftedRightWallLeft", &CellParent::getLeftCell, 9, 5, true, true, 8, 5, 530,
                   485, 180, true},
        LookupCase{"ShiftedRightWallLeftTop", &CellParent::getLeftTopCell, 9, 5, true, true, 9, 6,
                   555, 540, 120, false},
        LookupCase{"ShiftedRightWallLeftDown", &CellParent::getLeftDownCell, 9, 5, true, true, 9, 4,
                   555, 430, 240, false},
        // A plain bubble at the right wall still has its left-top and right-top
        // neighbours in the shifted row; a shifted one at the left wall its left ones.
        LookupCase{"PlainRightWallRightTop", &CellParent::getRightTopCell, 9, 5, false, true, 9, 6,
                   585, 540, 60, true},
        LookupCase{"ShiftedLeftWallLeftTop", &CellParent::getLeftTopCell, 0, 5, true, true, 0, 6,
                   60, 540, 120, false},
        // The top row has nothing above, the death row nothing below.
        outside("TopRowLeftTop", &CellParent::getLeftTopCell, 4, 12, false),
        outside("TopRowRightTop", &CellParent::getRightTopCell, 4, 12, true),
        outside("DeathRowLeftDown", &CellParent::getLeftDownCell, 4, 0, true),
        outside("DeathRowRightDown", &CellParent::getRightDownCell, 4, 0, false),
        LookupCase{"TopRowRightDown", &CellParent::getRightDownCell, 4, 12, false, true, 4, 11, 310,
                   815, 300, true},
        LookupCase{"DeathRowRightTop", &CellParent::getRightTopCell, 4, 0, true, true, 5, 1, 335,
                   265, 60, false}),
    lookupName);

std::vector<std::pair<int, int>> around(CellParent* grid, int c, int r, bool g) {
    std::vector<BubbleCell*> cells;
    grid->getAroundCell(nullptr, c, r, g, cells);
    std::vector<std::pair<int, int>> coords;
    for (BubbleCell* cell : cells) coords.emplace_back(cell->getCellX(), cell->getCellY());
    return coords;
}

TEST(GetAroundCell, ListsLeftRightLeftTopRightTopRightDownLeftDown) {
    tide::test::EngineHarness harness;
    tide::RefPtr<CellParent> grid = CellParent::create();
    grid->resetCells();
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(around(grid.get(), 4, 6, false), (V{{3, 6}, {5, 6}, {3, 7}, {4, 7}, {4, 5}, {3, 5}}));
    EXPECT_EQ(around(grid.get(), 4, 7, true), (V{{3, 7}, {5, 7}, {4, 8}, {5, 8}, {5, 6}, {4, 6}}));
    // Corners keep the order of what is left.
    EXPECT_EQ(around(grid.get(), 0, 12, false), (V{{1, 12}, {0, 11}}));
    // Of the six, the right, right top and both lower cells fall off the grid and are left out,
    // not listed as null.
    EXPECT_EQ(around(grid.get(), 9, 0, true), (V{{8, 0}, {9, 1}}));
}

TEST(SearchNeighbours, WalkSameRowThenBelowThenAboveByTheBubblesOwnGap) {
    using A = std::array<CellCoord, 6>;
    // Below, the cell in the bubble's own column comes first in both kinds of row: (4, 5) before
    // (3, 5) here, (4, 6) before (5, 6) for the shifted one. Above, the right-hand cell comes
    // first: (4, 7) here, (5, 8) there.
    EXPECT_EQ(searchNeighbours(4, 6, false), (A{{{3, 6}, {5, 6}, {4, 5}, {3, 5}, {4, 7}, {3, 7}}}));
    EXPECT_EQ(searchNeighbours(4, 7, true), (A{{{3, 7}, {5, 7}, {4, 6}, {5, 6}, {5, 8}, {4, 8}}}));
}

class GridWithBubbles : public ::testing::Test {
  protected:
    void SetUp() override { assets.picture("bubbleImage/1.png", 60, 60); }
    // Keeps the cell, the sprite's coordinates and flag, its drawn position and its resting point
    // in agreement, which the move test relies on. The sprite is not added to a scene here; a test
    // that needs that does it itself.
    BubbleSprite* put(int c, int r, bool gap) {
        BubbleSprite* bubble = BubbleSprite::spriteWithFile("bubbleImage/1.png", 1, c, r);
        bubble->setBubbleHasGap(gap);
        bubble->setPosition(bubbleCentre(c, r, gap));
        bubble->setPosInGame(bubble->getPosition());
        grid->getCell(c, r)->setBubbleSprite(bubble);
        return bubble;
    }
    tide::test::EngineHarness harness;
    tide::test::TempAssets assets;
    // Members are built in the order they are declared, so the engine harness exists before this
    // grid is created.
    tide::RefPtr<CellParent> grid = [] {
        tide::RefPtr<CellParent> g = CellParent::create();
        g->resetCells();
        return g;
    }();
};

TEST_F(GridWithBubbles, TopRowGapIsTheFirstTopBubblesFlagAndFalseWhenEmpty) {
    EXPECT_FALSE(grid->getTopRowBubbleHasGap());
    put(3, 11, true);
    EXPECT_FALSE(grid->getTopRowBubbleHasGap());
    put(7, 12, true);
    EXPECT_TRUE(grid->getTopRowBubbleHasGap());
    // Column 2 comes before column 7 in the scan, so its false flag now decides although that of
    // (7, 12) is still true.
    put(2, 12, false);
    EXPECT_FALSE(grid->getTopRowBubbleHasGap());
}

TEST_F(GridWithBubbles, FiveRowMoveTakesCellsAtOnceAndSpritesOverHalfASecond) {
    harness.runNewScene();
    BubbleSprite* top = put(2, 12, false);
    BubbleSprite* below = put(5, 11, true);
    harness.engine().runner().getRunningScene()->addChild(top);
    harness.engine().runner().getRunningScene()->addChild(below);
    IdleFaces faces;
    faces.runOn(*harness.engine().runner().getRunningScene());
    // Cells, coordinates and resting points jump five rows in this call, while the drawn sprite
    // starts from its old place: from y 870 in row 12 to 595 in row 7 over 0.5 s. Each bubble
    // keeps its flag, so row 7 is plain now because its bubble was.
    grid->move5Row(faces);
    EXPECT_EQ(grid->getBubble(2, 7), top);
    EXPECT_EQ(grid->getBubble(5, 6), below);
    EXPECT_EQ(grid->getBubble(2, 12), nullptr);
    EXPECT_EQ(grid->getBubble(5, 11), nullptr);
    EXPECT_EQ(top->getBubbleY(), 7);
    EXPECT_EQ(below->getBubbleY(), 6);
    EXPECT_EQ(top->getPosInGame(), bubbleCentre(2, 7, false));
    EXPECT_EQ(top->getPosition(), bubbleCentre(2, 12, false));
    EXPECT_FALSE(top->hasIdleFace());
    harness.advance(0.5);
    EXPECT_EQ(top->getPosition(), bubbleCentre(2, 7, false));
    EXPECT_EQ(below->getPosition(), bubbleCentre(5, 6, true));
    // Landed: the idle face is back.
    EXPECT_TRUE(top->hasIdleFace());
}

TEST_F(GridWithBubbles, TheBigDuckHasNoIdleFaceAndKeepsItsPictureWhenCrying) {
    harness.runNewScene();
    BubbleSprite* duck = put(4, 8, false);
    duck->setBubbleType(kDuckBubble);
    harness.engine().runner().getRunningScene()->addChild(duck);
    tide::SpriteFrame* picture = duck->getDisplayFrame();
    IdleFaces faces;
    faces.start(duck);
    EXPECT_FALSE(duck->hasIdleFace());
    showCryingFace(duck);
    EXPECT_EQ(duck->getDisplayFrame(), picture);
}

}  // namespace
