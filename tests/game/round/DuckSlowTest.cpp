/*
 * Checks two helpers that come into play when the board is near death: the big duck, which takes
 * over a bubble of row 11, holds its neighbours and clears three rows when tapped, and the
 * slow-down, which swaps the row timer for a ten-second countdown. Both are driven the same way:
 * start the round, lay out the board, set the uses on the shared PropsController, then call
 * duckLogic, slowLogic or a row tick, which read all of that. The harness then steps time or taps.
 * The last test plays both on the real assets without a prepared board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets/LabelAtlas.h"
#include "round/ScoreFormula.h"
#include "support/CaseName.h"
#include "tests/game/round/FlowFixture.h"

namespace round_test {
namespace {

// The big duck's board: a full top row of colour 3; row 11 holds colour 5 at
// columns 0, 6 and 8 and the duck's favourite colour 4 at columns 4 and 7;
// row 10 holds (0, 10) and (7, 10); column 0 hangs on down to row 2, so the
// board is near death.
class BigDuck : public FlowTest {
  protected:
    static constexpr const char* kSlowSound = "effect/android/bubble_slow_8_JP.ogg";

    // The pictures are registered after the base set-up and before a test can start a round. The
    // duck's 210 by 210 is the content size checked later.
    void SetUp() override {
        FlowTest::SetUp();
        assets.picture("duck.png", 210, 210);
        assets.picture("circle.png", 72, 72);
        assets.picture("UIImage/slow_item.png", 360, 120);
        assets.picture("UIImage/allClearScoreNum.png", 240, 37);
    }

    void buildDuckBoard() {
        // Starting from an empty board makes the layout exact, and later tests count on it: 10
        // bubbles in row 12, 5 in row 11, 2 in row 10 and 8 below.
        clearBoard();
        fillRow(3, 12);
        for (auto [type, column] :
             std::vector<std::pair<int, int>>{{5, 0}, {4, 4}, {5, 6}, {4, 7}, {5, 8}})
            place(type, column, 11);
        place(5, 7, 10);
        for (int r = 10; r >= 2; --r) place(6, 0, r);
    }

    void giveDucks(int count = 2) {
        PropsController* props = PropsController::createPropsController();
        props->setBigDuck(true);
        props->setBigDuckCount(count);
    }

    void giveSlowDowns(int count = 2) {
        PropsController* props = PropsController::createPropsController();
        // State 6 is the draw that slowLogic answers to; the test with states -1 and 3 shows that
        // it stays idle for those.
        props->setRandomPropsState(6);
        props->setRandomPropsSlowCount(count);
    }

    int ducksLeft() { return PropsController::createPropsController()->getBigDuckCount(); }
    int slowDownsLeft() {
        return PropsController::createPropsController()->getRandomPropsSlowCount();
    }

    // Compares addresses, so a test that asks about a bubble after it may have been removed keeps
    // a RefPtr to it; otherwise the address could belong to another bubble.
    bool listed(const BubbleSprite* bubble) const {
        const auto& list = round->getBubbleList();
        return std::any_of(list.begin(), list.end(),
                           [bubble](const auto& listed) { return listed.get() == bubble; });
    }

    // A null sprite or one without a texture gives an empty name, which makes a picture check fail
    // instead of crash.
    static std::string pictureOf(const tide::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
    }

    std::vector<tide::Sprite*> banners() const {
        // Finds banners by their picture among the direct children of the board layer, as there is
        // no tag to ask for.
        std::vector<tide::Sprite*> found;
        for (const auto& child : round->getBoardLayer()->getChildren())
            if (auto* sprite = dynamic_cast<tide::Sprite*>(child.get()))
                if (pictureOf(sprite) == "UIImage/slow_item.png") found.push_back(sprite);
        return found;
    }

    std::string slowLabelText() const {
        auto* label = dynamic_cast<tide::LabelAtlas*>(round->getSlowLabel());
        return label ? label->getString() : "";
    }

    // A duck placed on the duck board; its five neighbours are held under it.
    BubbleSprite* placeDuck() {
        // The order matters: the board must be near death and the uses set before duckLogic runs,
        // because it decides within that one call. The result may be null, so callers assert it
        // first.
        startRound();
        buildDuckBoard();
        giveDucks();
        round->duckLogic();
        return round->getDuckSprite();
    }

    // The duck board's neighbours of the duck in (7, 11), a shifted row.
    std::vector<BubbleSprite*> duckNeighbours() const {
        // In a shifted row the diagonal neighbours are in the same column and the next, here 7 and
        // 8. The sixth neighbour, (8, 10), is empty on this board, which leaves five.
        return {at(6, 11), at(8, 11), at(7, 12), at(8, 12), at(7, 10)};
    }
};

TEST_F(BigDuck, NoDuckWithoutThePropAUseNearDeathOrABubbleInRowEleven) {
    struct Case {
        const char* name;
        bool prop;
        int uses;
        bool nearDeath;
        bool rowEleven;
    };
    // Each case breaks one condition and keeps the other three, so a duck that appears points
    // straight at the condition that was ignored.
    for (const Case& c :
         {Case{"no prop", false, 2, true, true}, Case{"no use left", true, 0, true, true},
          Case{"not near death", true, 2, false, true},
          Case{"row 11 empty", true, 2, true, false}}) {
        SCOPED_TRACE(c.name);
        // Wipes the props of the case before; the controller is fetched again below and both of
        // its values are set anew. The round itself is started once and reused.
        PropsController::resetForTests();
        if (!round) startRound();
        clearBoard();
        fillRow(3, 12);
        // Colour 4 is the favourite, so the lack of a favourite can't be the reason that no duck
        // appears.
        if (c.rowEleven) place(4, 3, 11);
        if (c.nearDeath) place(6, 0, 3);
        PropsController* props = PropsController::createPropsController();
        props->setBigDuck(c.prop);
        props->setBigDuckCount(c.uses);
        round->duckLogic();
        EXPECT_FALSE(round->isDuckOnBoard());
        EXPECT_EQ(round->getDuckSprite(), nullptr);
        for (const auto& bubble : round->getBubbleList())
            EXPECT_NE(bubble->getBubbleType(), kDuckBubble);
    }
}

TEST_F(BigDuck, TheLastFavouriteOfRowElevenBecomesTheDuckAndHoldsItsNeighbours) {
    BubbleSprite* duck = placeDuck();
    ASSERT_NE(duck, nullptr);
    EXPECT_TRUE(round->isDuckOnBoard());
    EXPECT_EQ(duck, at(7, 11));
    EXPECT_EQ(duck->getBubbleType(), kDuckBubble);
    EXPECT_EQ(pictureOf(duck), "duck.png");
    EXPECT_EQ(duck->getContentSize(), tide::Size(210, 210));
    EXPECT_EQ(duck->getZOrder(), 3000);
    EXPECT_FALSE(duck->hasIdleFace());
    ASSERT_EQ(duck->getChildrenCount(), 1u);
    auto* ring = dynamic_cast<tide::Sprite*>(duck->getChildren()[0].get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(pictureOf(ring), "circle.png");
    EXPECT_EQ(ring->getZOrder(), -1);
    // 72 * 3 = 216, a little wider than the 210 of the duck, so the ring shows around its edge
    // while the order of -1 keeps it behind.
    EXPECT_FLOAT_EQ(ring->getScale(), 3);
    // Using a duck is what spends it, not placing it.
    EXPECT_EQ(ducksLeft(), 2);

    // The five neighbours pop as a group of five...
    EXPECT_EQ(data()->getScoreValue(), 5 * calculateScore(5));
    // The neighbours have colours 3 and 5 mixed, yet they are paid as one group of five. They are
    // collected now because the checks after the wait need the same bubbles.
    std::vector<BubbleSprite*> held = duckNeighbours();
    for (BubbleSprite* bubble : held) {
        ASSERT_NE(bubble, nullptr);
        EXPECT_TRUE(bubble->getDuckOver());
        EXPECT_TRUE(bubble->getBlasting());
    }
    // ...but stay in their cells and the list once their pop has gone,
    // holding the duck; the duck pulses on.
    harness.advance(1.0);
    for (BubbleSprite* bubble : held) {
        EXPECT_EQ(bubble->getParent(), nullptr);
        EXPECT_FALSE(bubble->getBlasting());
        EXPECT_EQ(at(bubble->getBubbleX(), bubble->getBubbleY()), bubble);
        EXPECT_TRUE(listed(bubble));
    }
    EXPECT_EQ(duck->getParent(), round->getBoardLayer());
    EXPECT_GT(duck->numberOfRunningActions(), 0u);
    // The duck hangs from the top row through (7, 12) and (8, 12), whose sprites have left the
    // layer. The hang check must still count them as support, or the duck would drop.
    round->checkBubbleIsHang();
    EXPECT_TRUE(listed(duck));
}

TEST_F(BigDuck, WithoutAFavouriteARandomBubbleOfRowElevenIsTaken) {
    startRound();
    clearBoard();
    fillRow(3, 12);
    // With a single bubble in row 11 the random pick has one possible result, so the test can name
    // the cell.
    place(2, 5, 11);
    place(6, 0, 3);
    giveDucks();
    round->duckLogic();
    EXPECT_EQ(round->getDuckSprite(), at(5, 11));
    EXPECT_EQ(at(5, 11)->getBubbleType(), kDuckBubble);
}

TEST_F(BigDuck, OneDuckAtATimeAndItStaysWhenTheBoardLeavesNearDeath) {
    BubbleSprite* duck = placeDuck();
    ASSERT_NE(duck, nullptr);
    const int score = data()->getScoreValue();
    // Another favourite in row 11 would be a fit candidate; it must keep its type and the score
    // must not move, as no second group is popped.
    place(4, 2, 11);
    round->duckLogic();
    EXPECT_EQ(round->getDuckSprite(), duck);
    EXPECT_EQ(at(2, 11)->getBubbleType(), 4);
    EXPECT_EQ(data()->getScoreValue(), score);

    // The rows near death empty: the duck stays.
    for (int r = 3; r >= 1; --r) round->resetCellWithBubble(at(0, r));
    // Column 0 now ends in row 4, which is not near death, whereas a bubble in row 3 is.
    ASSERT_FALSE(round->NearDeathState());
    round->duckLogic();
    EXPECT_TRUE(round->isDuckOnBoard());
    EXPECT_EQ(round->getDuckSprite(), duck);
}

TEST_F(BigDuck, MatchingPassesOverTheBubblesUnderTheDuck) {
    placeDuck();
    // Lets the neighbours' pop finish, so that they are marked by being under the duck and no
    // longer by blasting.
    harness.advance(1.0);
    const int score = data()->getScoreValue();
    // (9, 11) touches (9, 12) and, through the hidden (8, 12), would reach the
    // whole top row of its colour.
    BubbleSprite* shot = place(3, 9, 11);
    round->findSameBubble(shot);
    EXPECT_EQ(data()->getScoreValue(), score);
    EXPECT_EQ(at(9, 11), shot);
    EXPECT_EQ(at(6, 12)->getBubbleType(), 3);
    for (BubbleSprite* bubble : duckNeighbours()) EXPECT_TRUE(listed(bubble));
}

// Each bubble of the duck's rows is worth 684, 154 once 120 s have passed.
struct DuckRowCase {
    float seconds;
    int each;
};

class DuckTap : public BigDuck, public ::testing::WithParamInterface<DuckRowCase> {};

TEST_P(DuckTap, ClearsTheThreeRowsAroundTheDuckAndDropsWhatHungFromThem) {
    // Held by a RefPtr because the duck is used after it has been cleared from the list and the
    // layer.
    tide::RefPtr<BubbleSprite> duck = placeDuck();
    ASSERT_NE(duck, nullptr);
    harness.advance(1.0);
    // Set after the wait and right before the tap, so the waiting second can't carry the 119 s
    // case over the 120 s limit.
    round->setRoundSeconds(GetParam().seconds);
    std::vector<tide::RefPtr<BubbleSprite>> cleared;
    for (const auto& bubble : round->getBubbleList())
        if (bubble->getBubbleY() >= 10) cleared.push_back(bubble);
    // Row 12, five in row 11 (the duck and its hidden neighbours among them)
    // and two in row 10.
    ASSERT_EQ(cleared.size(), 17u);
    const int score = data()->getScoreValue();
    const int gold = data()->getGoldValue();
    tide::RefPtr<BubbleSprite> aboveNear = at(6, 12);
    tide::RefPtr<BubbleSprite> aboveFar = at(0, 12);
    tide::RefPtr<BubbleSprite> below = at(0, 10);

    harness.tap(duck->getPosition());
    EXPECT_EQ(ducksLeft(), 1);
    EXPECT_FALSE(round->isDuckOnBoard());
    EXPECT_EQ(round->getDuckSprite(), nullptr);
    EXPECT_FALSE(round->isShotInFlight());
    // The rows' points, and the first all clear's 10000: nothing is left in row 10.
    EXPECT_EQ(round->getAllClearCount(), 1);
    // With 684 each the gain is 17 * 684 + 10000 = 21628; with 154 each it is 17 * 154 + 10000 =
    // 12618. The hidden neighbours are paid again here.
    EXPECT_EQ(data()->getScoreValue(), score + 17 * GetParam().each + 10000);
    // Column 0 below row 10 (rows 9 to 2) lost its hold: eight coins.
    EXPECT_EQ(data()->getGoldValue(), gold + 8 * 10);
    // The cells are empty before a single frame has passed, although the bubbles stay in the list
    // until their rings fade.
    for (int r = 2; r <= 12; ++r)
        for (int col = 0; col < kBoardColumns; ++col) EXPECT_EQ(at(col, r), nullptr);

    // The rings spread sideways from the duck, the row above first (0.2 s +
    // 0.05 s a column), then the duck's row (0.4 s), then the row below
    // (0.6 s); each bubble goes when its ring has faded, 0.5 s later.
    harness.advance(0.8);
    // (6, 12) is one column from the duck: 0.2 + 0.05 + 0.5 = 0.75 s, so it has gone by 0.8 s.
    EXPECT_FALSE(listed(aboveNear.get()));
    for (BubbleSprite* waiting : {aboveFar.get(), duck.get(), below.get()})
        EXPECT_TRUE(listed(waiting));
    harness.advance(0.2);
    // The duck goes at 0.4 + 0.5 = 0.9 s. (0, 12) is seven columns away and goes at 0.2 + 0.35 +
    // 0.5 = 1.05 s, just after this check.
    EXPECT_FALSE(listed(duck.get()));
    EXPECT_TRUE(listed(aboveFar.get()));
    EXPECT_TRUE(listed(below.get()));
    harness.advance(0.2);
    // By 1.2 s the last ones are through: the row below ends at 0.6 + 0.5 = 1.1 s.
    for (const auto& bubble : cleared) {
        EXPECT_FALSE(listed(bubble.get()));
        EXPECT_TRUE(bubble->getBlasting());
    }
    EXPECT_EQ(duck->getParent(), nullptr);
}

// 119 and 120 pin the limit: the lower value already applies at 120 s itself.
INSTANTIATE_TEST_SUITE_P(ByRoundTime, DuckTap,
                         ::testing::Values(DuckRowCase{0, 684}, DuckRowCase{119, 684},
                                           DuckRowCase{120, 154}),
                         [](const auto& info) {
                             return tide::test::caseName("Second", info.param.seconds);
                         });

// With a use left a tap outside the duck, and with none a tap on it, is no
// duck tap: the shot is fired (the duck lies in the aiming area).
class DuckFallThrough : public BigDuck, public ::testing::WithParamInterface<int> {};

TEST_P(DuckFallThrough, FiresTheShotAndLeavesTheDuck) {
    const int usesLeft = GetParam();
    BubbleSprite* duck = placeDuck();
    ASSERT_NE(duck, nullptr);
    harness.advance(1.0);
    // Changed only after the duck has been placed, since duckLogic places none when no use is
    // left.
    PropsController::createPropsController()->setBigDuckCount(usesLeft);
    // The duck is centred on (7, 11), near x 475 and y 815, and reaches 105 to each side, so (200,
    // 500) is well clear of it.
    const tide::Vec2 where = usesLeft > 0 ? tide::Vec2(200, 500) : duck->getPosition();
    harness.tap(where);
    EXPECT_TRUE(round->isShotInFlight());
    EXPECT_TRUE(round->isDuckOnBoard());
    EXPECT_EQ(round->getDuckSprite(), duck);
    EXPECT_EQ(ducksLeft(), usesLeft);
    EXPECT_EQ(at(7, 11), duck);
}

INSTANTIATE_TEST_SUITE_P(UsesLeft, DuckFallThrough, ::testing::Values(2, 0),
                         [](const auto& info) { return tide::test::caseName("Uses", info.param); });

TEST_F(BigDuck, ANewDuckPlacedWhileTheUsedOneStillClearsStaysOnTheBoard) {
    BubbleSprite* used = placeDuck();
    ASSERT_NE(used, nullptr);
    harness.advance(1.0);
    harness.tap(used->getPosition());
    ASSERT_FALSE(round->isDuckOnBoard());
    // The board is near death again before the used duck's ring has faded.
    place(2, 3, 11);
    place(6, 0, 3);
    round->duckLogic();
    BubbleSprite* next = round->getDuckSprite();
    ASSERT_EQ(next, at(3, 11));
    // Long enough for the used duck's last ring (1.1 s) but short of the all clear's new rows. The
    // clean-up of the old duck must not reset the record of the new one.
    harness.advance(1.5);
    EXPECT_TRUE(round->isDuckOnBoard());
    EXPECT_EQ(round->getDuckSprite(), next);
    EXPECT_EQ(next->getParent(), round->getBoardLayer());
}

TEST_F(BigDuck, TheShooterIsNeverGivenAColourOnlyTheDucksHiddenNeighboursHave) {
    startRound();
    clearBoard();
    fillRow(3, 12);
    place(4, 7, 11);
    for (auto [column, row] : std::vector<std::pair<int, int>>{{6, 11}, {8, 11}, {7, 10}})
        place(5, column, row);
    for (int r = 11; r >= 2; --r) place(6, 0, r);
    giveDucks();
    round->duckLogic();
    ASSERT_EQ(round->getDuckSprite(), at(7, 11));
    ASSERT_TRUE(at(7, 10)->getDuckOver());
    std::set<int> drawn;
    // Colour 5 exists only in the three hidden cells, while 3 and 6 also have bubbles in view.
    // Sixty draws make it very unlikely that a wrongly offered 5 goes unseen or that 3 or 6 is
    // missed.
    for (int draw = 0; draw < 60; ++draw) drawn.insert(round->getBulletType());
    EXPECT_EQ(drawn, (std::set<int>{3, 6}));
}

using SlowDown = BigDuck;

TEST_F(SlowDown, StartsOnlyWhenDrawnNearDeathWithAUseLeftAndNoneRunning) {
    struct Case {
        const char* name;
        int state;
        int uses;
        bool nearDeath;
    };
    startRound();
    // As with the duck, each case breaks one condition. A refusal must leave no trace: no use
    // spent, no label, no sound.
    for (const Case& c : {Case{"no random prop", -1, 2, true}, Case{"another draw", 3, 2, true},
                          Case{"no use left", 6, 0, true}, Case{"not near death", 6, 2, false}}) {
        SCOPED_TRACE(c.name);
        clearBoard();
        fillRow(3, 12);
        if (c.nearDeath) place(6, 0, 2);
        PropsController* props = PropsController::createPropsController();
        props->setRandomPropsState(c.state);
        props->setRandomPropsSlowCount(c.uses);
        EXPECT_FALSE(round->slowLogic());
        EXPECT_FALSE(round->isSlowCountdownOn());
        EXPECT_EQ(slowDownsLeft(), c.uses);
        EXPECT_EQ(round->getSlowLabel(), nullptr);
        EXPECT_EQ(countPlayed(kSlowSound), 0);
    }

    place(6, 0, 2);
    giveSlowDowns();
    ASSERT_TRUE(round->slowLogic());
    EXPECT_TRUE(round->isSlowCountdownOn());
    EXPECT_EQ(round->getSlowSecondsLeft(), 10);
    // Starting is what spends a slow-down, so 2 becomes 1 here, unlike the duck, whose use is
    // spent by the tap.
    EXPECT_EQ(slowDownsLeft(), 1);
    EXPECT_EQ(countPlayed(kSlowSound), 1);
    EXPECT_EQ(slowLabelText(), "10");
    ASSERT_NE(round->getSlowLabel(), nullptr);
    EXPECT_EQ(round->getSlowLabel()->getParent(), round->getBoardLayer());
    EXPECT_EQ(round->getSlowLabel()->getPosition(), tide::Vec2(50, 20));
    // Never a second one while the countdown runs.
    EXPECT_FALSE(round->slowLogic());
    EXPECT_EQ(slowDownsLeft(), 1);
    EXPECT_EQ(countPlayed(kSlowSound), 1);
}

TEST_F(SlowDown, TheBannerSlidesAcrossAndLeaves) {
    startRound();
    place(6, 0, 2);
    giveSlowDowns();
    ASSERT_TRUE(round->slowLogic());
    auto shown = banners();
    ASSERT_EQ(shown.size(), 1u);
    // Keeps the sprite alive for the position checks, whatever the layer does with it.
    tide::RefPtr<tide::Sprite> banner = shown[0];
    EXPECT_EQ(banner->getPosition(), tide::Vec2(640, 480));
    EXPECT_EQ(banner->getAnchorPoint(), tide::Vec2(0.5f, 0.5f));
    harness.advance(0.75);
    // Half-way across the 640 width; the tolerance of 1 allows for time that advances in whole
    // frames.
    EXPECT_NEAR(banner->getPosition().x, 320, 1);
    harness.advance(1.0);
    EXPECT_TRUE(banners().empty());
}

TEST_F(SlowDown, ARowTickThatStartsItAddsNoRowAndTheCountdownHandsTheTimerBack) {
    startRound();
    clearBoard();
    fillRow(3, 12);
    for (int r = 11; r >= 2; --r) place(6, 0, r);
    giveSlowDowns();
    const size_t bubbles = round->getBubbleList().size();

    // Calls the row tick by hand. It has to try the slow-down before pushing a row, as the
    // unchanged board below shows.
    round->addBubbleSchedular(0);
    EXPECT_TRUE(round->isSlowCountdownOn());
    EXPECT_FALSE(round->isScheduled(GameScene::kRowTimer));
    EXPECT_TRUE(round->isScheduled(GameScene::kCountDownTimer));
    // The extra 0.05 s keeps the checks clear of the tick itself: after 1.05 s one second is off,
    // after 9.05 s nine are, which leaves 1.
    harness.advance(1.05);
    EXPECT_EQ(round->getSlowSecondsLeft(), 9);
    EXPECT_EQ(slowLabelText(), "9");
    harness.advance(8.0);
    EXPECT_EQ(slowLabelText(), "1");
    // No shake, no push: the board has not moved.
    EXPECT_EQ(round->getBubbleList().size(), bubbles);
    // A push would have moved the foot of column 0 from row 2 to row 1, so these two cells show
    // that none took place.
    EXPECT_NE(at(0, 2), nullptr);
    EXPECT_EQ(at(0, 1), nullptr);

    harness.advance(1.0);
    EXPECT_FALSE(round->isSlowCountdownOn());
    EXPECT_EQ(round->getSlowLabel(), nullptr);
    EXPECT_FALSE(round->isScheduled(GameScene::kCountDownTimer));
    EXPECT_TRUE(round->isScheduled(GameScene::kRowTimer));

    // The second and last slow-down of the round, then no more.
    round->addBubbleSchedular(0);
    EXPECT_TRUE(round->isSlowCountdownOn());
    EXPECT_EQ(slowDownsLeft(), 0);
    EXPECT_EQ(slowLabelText(), "10");
    harness.advance(10.05);
    EXPECT_FALSE(round->isSlowCountdownOn());
    // The board is still near death and no countdown is on, so the refusal comes from the spent
    // uses alone.
    EXPECT_FALSE(round->slowLogic());
    EXPECT_EQ(countPlayed(kSlowSound), 2);
}

TEST_F(SlowDown, ARoundThatEndedDuringTheCountdownGetsNoRowsBack) {
    startRound();
    place(6, 0, 2);
    giveSlowDowns();
    round->addBubbleSchedular(0);
    ASSERT_TRUE(round->isSlowCountdownOn());
    // Set in the middle of the countdown: it still runs out and stops its own timer, but must not
    // hand over to the row timer.
    round->setGameOverBlock(true);
    harness.advance(10.05);
    EXPECT_FALSE(round->isSlowCountdownOn());
    EXPECT_FALSE(round->isScheduled(GameScene::kCountDownTimer));
    EXPECT_FALSE(round->isScheduled(GameScene::kRowTimer));
}

struct HandBackCase {
    const char* name;
    bool revive;  // else an all clear
};

class SlowDownHandBack : public SlowDown, public ::testing::WithParamInterface<HandBackCase> {};

// An all clear and a revive start the rows again when they end; during a
// slow-down the rows wait for its countdown all the same.
TEST_P(SlowDownHandBack, RowsWaitForTheCountdownAfterAnAllClearOrARevive) {
    // The prop is given before the round starts, so it is there when the push into row 0 asks for
    // it.
    if (GetParam().revive) PropsController::createPropsController()->setReviveProp(true);
    startRound();
    place(6, 0, 2);
    giveSlowDowns();
    round->addBubbleSchedular(0);
    ASSERT_TRUE(round->isSlowCountdownOn());
    if (GetParam().revive) {
        pushIntoRowZero();
        ASSERT_FALSE(round->isReviveSettled());
    } else {
        clearBoard();
        round->allClearLogic();
        ASSERT_EQ(round->getAllClearCount(), 1);
    }
    // Nine seconds, checked frame by frame, because a row timer that starts for a moment would be
    // missed by a check at the end. An all clear on its own restarts the timer by 2 s, well within
    // this span.
    for (int i = 0; i < 60 * 9 && round->isSlowCountdownOn(); ++i) {
        harness.frames(1);
        ASSERT_FALSE(round->isScheduled(GameScene::kRowTimer)) << "frame " << i;
    }
    EXPECT_EQ(round->getRowPushCount(), 1);
    // 9 + 1.1 = 10.1 s, just past the end of the ten-second countdown.
    harness.advance(1.1);
    EXPECT_FALSE(round->isSlowCountdownOn());
    EXPECT_TRUE(round->isScheduled(GameScene::kRowTimer));
}

INSTANTIATE_TEST_SUITE_P(Ends, SlowDownHandBack,
                         ::testing::Values(HandBackCase{"AllClear", false},
                                           HandBackCase{"Revive", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The duck and the slow-down on the real asset pack, on a round left to its
// rows until it nears death.
TEST(DuckAndSlowDownOnThePack, NothingIsMissing) {
    zorpix::test::GameHarness h;
    h.usePack();
    // A fixed start time keeps the clock the same from run to run.
    h.engine().clock().startAt(1700000000);
    PropsController* props = PropsController::createPropsController();
    props->setBigDuck(true);
    props->setBigDuckCount(2);
    props->setRandomPropsState(6);
    props->setRandomPropsSlowCount(2);
    h.engine().runner().runWithScene(GameScene::scene());
    GameScene* round = nullptr;
    // The round is a child of the running scene, not the scene itself, so it is looked up by type.
    for (const auto& child : h.engine().runner().getRunningScene()->getChildren())
        if (auto* found = dynamic_cast<GameScene*>(child.get())) round = found;
    ASSERT_NE(round, nullptr);

    // Steps one frame at a time until the condition holds or the time is used up. Asking once more
    // at the end counts a condition that came true in the last frame.
    auto runUntil = [&](auto done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) h.frames(1);
        return done();
    };
    ASSERT_TRUE(runUntil([&] { return round->isDuckOnBoard(); }, 150));
    // The board takes no touch until it has settled, so the tap on the duck has to wait for that.
    ASSERT_TRUE(runUntil([&] { return round->isShooterReady() && round->isBoardSettled(); }, 3));
    h.tap(round->getDuckSprite()->getPosition());
    EXPECT_EQ(props->getBigDuckCount(), 1);
    h.advance(3);
    ASSERT_TRUE(runUntil([&] { return round->isSlowCountdownOn(); }, 60));
    h.advance(11);
    EXPECT_FALSE(round->isSlowCountdownOn());
    // The count is the check; the two loops below add the names, so a failure says which asset or
    // frame is lacking.
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
    for (const std::string& name : h.engine().resources().missingNames())
        ADD_FAILURE() << "missing " << name;
    for (const std::string& name : h.engine().frames().missingFrameNames())
        ADD_FAILURE() << "missing frame " << name;
}

}  // namespace
}  // namespace round_test
