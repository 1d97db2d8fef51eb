#include <gtest/gtest.h>

#include "round/BoardModel.h"
#include "round/CellParent.h"
#include "round/IdleFaces.h"
#include "support/EngineHarness.h"
#include "support/TempAssets.h"
#include "tests/game/round/RoundFixture.h"

namespace {

class LiveGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        assets.picture("bubbleImage/1.png", 60, 60);
        grid->resetCells();
    }
    BubbleSprite* bubble(int type, bool gap) {
        BubbleSprite* made = BubbleSprite::spriteWithFile("bubbleImage/1.png", type, -1, -1);
        made->setBubbleHasGap(gap);
        return made;
    }
    const BoardModel& model() const { return grid->model(); }

    tide::test::EngineHarness harness;
    tide::test::TempAssets assets;
    tide::RefPtr<CellParent> grid = CellParent::create();
};

TEST_F(LiveGrid, CellsWriteTheirBubblesAndEveryChangeOfThemIntoTheModel) {
    tide::RefPtr<BubbleSprite> b = bubble(3, true);
    b->setBlasting(true);
    grid->getCell(4, 7)->setBubbleSprite(b.get());
    EXPECT_EQ(model().cell(4, 7), (BoardModel::Cell{3, true, true, false}));
    EXPECT_EQ(model().rowBits(7), 1u << 4);

    b->setBubbleType(kLateFrogBubble);
    b->setBubbleHasGap(false);
    b->setBlasting(false);
    b->setDuckOver(true);
    EXPECT_EQ(model().cell(4, 7), (BoardModel::Cell{kLateFrogBubble, false, false, true}));

    // Moving on as the row pushes do: the new cell first, then the old one emptied.
    grid->getCell(4, 2)->setBubbleSprite(b.get());
    grid->getCell(4, 7)->setBubbleSprite(nullptr);
    EXPECT_FALSE(model().occupied(4, 7));
    b->setBubbleType(kBombBubble);
    EXPECT_EQ(model().at(4, 2), kBombBubble);
    EXPECT_EQ(model().bubbleCount(), 1);

    // Off the board the bubble no longer writes anywhere.
    grid->getCell(4, 2)->resetCell();
    b->setBubbleType(2);
    EXPECT_EQ(model(), BoardModel());
}

TEST_F(LiveGrid, FiveRowMoveAndNewCellsKeepTheModelWithTheSprites) {
    harness.runNewScene();
    tide::RefPtr<BubbleSprite> top = bubble(5, false);
    tide::RefPtr<BubbleSprite> low = bubble(6, true);
    grid->getCell(2, 12)->setBubbleSprite(top.get());
    grid->getCell(5, 3)->setBubbleSprite(low.get());
    harness.engine().runner().getRunningScene()->addChild(top.get());
    IdleFaces faces;
    faces.runOn(*harness.engine().runner().getRunningScene());
    grid->move5Row(faces);
    EXPECT_EQ(model().at(2, 7), 5);
    EXPECT_FALSE(model().occupied(2, 12));
    EXPECT_EQ(model().at(5, 3), 6);
    round_test::expectModelFollowsSprites(*grid);

    // Replaced cells let their bubbles go: the model empties and the old
    // cells' bubbles no longer reach it.
    grid->resetCells();
    EXPECT_EQ(model(), BoardModel());
    top->setBubbleType(1);
    EXPECT_EQ(model(), BoardModel());
}

using round_test::RoundTest;

// A round played shot after shot across the whole width: rows come down,
// groups pop, bubbles fall, specials come and go; after every frame the live
// model still says what the sprites show.
TEST_F(RoundTest, TheLiveModelFollowsTheSpritesThroughAPlayedRound) {
    startRound();
    const BoardModel opening = round->getCellGrid()->model();
    EXPECT_GT(opening.bubbleCount(), 0);
    EXPECT_EQ(opening, round_test::modelFromSprites(*round->getCellGrid()));
    int shots = 0;
    for (int frame = 0; frame < 60 * 90 && !HasFailure(); ++frame) {
        if (round->isShooterReady() && !round->isShotInFlight() && frame % 20 == 0) {
            shootAt({float(80 + (shots * 97) % 480), 700});
            ++shots;
        }
        harness.frames(1);
        if (!round->getCellGrid()) break;
        expectModelFollowsSprites();
    }
    EXPECT_GT(shots, 20);
}

}  // namespace
