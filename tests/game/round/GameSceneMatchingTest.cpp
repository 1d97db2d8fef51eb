/*
 * Tests what follows once a bubble sits in its cell: findSameBubble gathers its group, pops it if
 * it is large enough and credits score, then checkBubbleIsHang drops what has lost its hold and
 * credits gold. The pop has to come first, because the cells it empties are what cut the others
 * loose. The tests place bubbles by hand on a cleared board and call these steps directly, with no
 * shot in flight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/widgets/LabelAtlas.h"
#include "round/ScoreFormula.h"
#include "support/CaseName.h"
#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

class GameSceneMatching : public RoundTest {
  protected:
    // A bubble counts as on the board only if the bubble list and the cell grid agree on it.
    // Checking both catches a removal that updates one and forgets the other.
    bool onBoard(BubbleSprite* bubble) const {
        const auto& list = round->getBubbleList();
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [bubble](const auto& b) { return b.get() == bubble; });
        return listed && at(bubble->getBubbleX(), bubble->getBubbleY()) == bubble;
    }

    // The texts of the score popups on the board layer at a z-order.
    std::vector<std::string> popups(int zOrder) const {
        // The z-order tells the two kinds of popup apart: 5100 for the total of a group, 4000 for
        // the points over single bubbles.
        std::vector<std::string> texts;
        for (const auto& child : round->getBoardLayer()->getChildren())
            if (auto* label = dynamic_cast<tide::LabelAtlas*>(child.get()))
                if (label->getZOrder() == zOrder) texts.push_back(label->getString());
        return texts;
    }
};

class GroupSize : public GameSceneMatching, public ::testing::WithParamInterface<int> {};

TEST_P(GroupSize, ThreeOrMorePopAndScoreFewerResetTheCombo) {
    const int size = GetParam();
    startRound();
    clearBoard();
    // Colour 5 holds the group up without joining it.
    fillRow(5, 12);
    // A row of yellow bubbles in row 11 (shifted), held by row 12.
    for (int c = 0; c < size; ++c) place(1, 2 + c, 11);
    BubbleSprite* shot = at(2, 11);
    // Two steps raise the combo from 1 to 3, so both a reset to 1 and a growth to 4 can be told
    // from no change.
    data()->setCombomValueAdd();
    data()->setCombomValueAdd();
    // With one popping shot already counted, this pop is the second in a row, which is what makes
    // the combo grow.
    round->setPopStreak(1);
    const size_t bubbles = round->getBubbleList().size();

    round->findSameBubble(shot);

    // The match list keeps the group even when it is too small to pop, so a filled list alone does
    // not mean that anything was popped.
    ASSERT_EQ(round->getMatchList().size(), static_cast<size_t>(size));
    EXPECT_EQ(round->getMatchList()[0].get(), shot);
    if (size < 3) {
        EXPECT_EQ(round->getBubbleList().size(), bubbles);
        EXPECT_TRUE(onBoard(shot));
        EXPECT_EQ(round->getPopStreak(), 0);
        EXPECT_EQ(data()->getCombomValue(), 1);
        EXPECT_EQ(data()->getScoreValue(), 0);
    } else {
        EXPECT_EQ(round->getBubbleList().size(), bubbles - size);
        for (const auto& popped : round->getMatchList()) {
            // Popped bubbles leave the grid at once but stay readable here, because the match list
            // still holds them.
            EXPECT_TRUE(popped->getBlasting());
            EXPECT_EQ(at(popped->getBubbleX(), popped->getBubbleY()), nullptr);
        }
        EXPECT_EQ(round->getPopStreak(), 2);
        // Credited at combo 3, then the combo grows.
        EXPECT_EQ(data()->getScoreValue(), size * pointsPerBubble(size, 3));
        EXPECT_EQ(data()->getCombomValue(), 4);
    }
    // Either way the shooter is refilled.
    EXPECT_FALSE(round->isShooterReady());
}

INSTANTIATE_TEST_SUITE_P(TwoVersusThree, GroupSize, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return tide::test::caseName("Size", info.param); });

TEST_F(GameSceneMatching, TheSecondPoppingShotCredits360AndShows450) {
    startRound();
    clearBoard();
    fillRow(5, 12);
    for (int c = 2; c <= 4; ++c) place(1, c, 11);
    round->setPopStreak(1);
    round->findSameBubble(at(2, 11));
    // The credit uses combo 1, 3 x 120 = 360. The popups use the combo after it has grown to 2, 3
    // x 150 = 450, so the total shown is higher than the credit.
    EXPECT_EQ(data()->getScoreValue(), 360);
    EXPECT_EQ(data()->getCombomValue(), 2);
    EXPECT_EQ(popups(5100), std::vector<std::string>{"450"});
    EXPECT_EQ(popups(4000), (std::vector<std::string>{"150", "150", "150"}));
}

TEST_F(GameSceneMatching, TheFirstPoppingShotLeavesTheComboAtOne) {
    startRound();
    clearBoard();
    fillRow(5, 12);
    for (int c = 2; c <= 4; ++c) place(1, c, 11);
    round->findSameBubble(at(3, 11));
    EXPECT_EQ(data()->getScoreValue(), 360);
    EXPECT_EQ(data()->getCombomValue(), 1);
    // With no earlier popping shot the combo stays at 1, so here the text shown equals the credit.
    EXPECT_EQ(popups(5100), std::vector<std::string>{"360"});
}

TEST_F(GameSceneMatching, TheGroupSearchWalksNeighboursDepthFirstInTheirOrder) {
    startRound();
    clearBoard();
    fillRow(5, 12);
    // A plain bubble's walk: left, right, below, below-left, above, above-left.
    for (auto [c, r] : std::vector<std::pair<int, int>>{{4, 10}, {5, 10}, {3, 10}, {3, 9}, {4, 11}})
        place(1, c, r);
    round->findSameBubble(at(4, 10));
    // The order is what sets this walk apart: a breadth-first one would reach (5, 10) before (3,
    // 9).
    std::vector<std::pair<int, int>> order;
    for (const auto& b : round->getMatchList())
        order.emplace_back(b->getBubbleX(), b->getBubbleY());
    // From (4, 10): left to (3, 10) and on from there below-left to (3, 9);
    // then right to (5, 10), whose above-left is (4, 11), before (4, 10)'s own above.
    EXPECT_EQ(order,
              (std::vector<std::pair<int, int>>{{4, 10}, {3, 10}, {3, 9}, {5, 10}, {4, 11}}));
}

TEST_F(GameSceneMatching, ACutDropsEverythingBelowItButBombsAndDucks) {
    startRound();
    clearBoard();
    BubbleSprite* holder = place(5, 4, 12);
    BubbleSprite* farHolder = place(5, 7, 12);
    // Held by (7, 12) and out of touch with the cut, so it shows that the drop spares bubbles that
    // still have a path to the top.
    BubbleSprite* farHanging = place(2, 7, 11);
    place(1, 4, 11);
    place(1, 3, 11);
    // Nothing is above it in row 12; it hangs on through its yellow neighbour (4, 11).
    BubbleSprite* shot = place(1, 5, 11);
    // Hanging from the yellow bubbles only.
    BubbleSprite* below = place(2, 4, 10);
    BubbleSprite* belowLeft = place(3, 3, 10);
    BubbleSprite* bomb = place(kBombBubble, 4, 9);
    BubbleSprite* duck = place(kDuckBubble, 5, 10);
    // Touches only the duck and the bomb. Both stay in place, but staying is not holding, so this
    // one still falls.
    BubbleSprite* underDuck = place(4, 5, 9);

    round->findSameBubble(shot);
    round->checkBubbleIsHang();

    EXPECT_EQ(round->getMatchList().size(), 3u);
    for (BubbleSprite* kept : {holder, farHolder, farHanging, bomb, duck})
        EXPECT_TRUE(onBoard(kept));
    for (BubbleSprite* fell : {below, belowLeft, underDuck}) {
        EXPECT_FALSE(onBoard(fell));
        EXPECT_EQ(at(fell->getBubbleX(), fell->getBubbleY()), nullptr);
    }
    // Three bubbles fall at 10 gold each; the three popped ones pay score, not gold.
    EXPECT_EQ(data()->getGoldValue(), 30);
    EXPECT_EQ(round->getBubbleList().size(), 5u);
    // A second look finds nothing more to drop.
    round->checkBubbleIsHang();
    EXPECT_EQ(data()->getGoldValue(), 30);
}

TEST_F(GameSceneMatching, ABubbleHeldOnlyThroughABlastingBubbleFalls) {
    startRound();
    clearBoard();
    place(5, 4, 12);
    BubbleSprite* popping = place(2, 4, 11);
    BubbleSprite* held = place(3, 4, 10);
    // Being popped, but still in its cell (as the big duck's neighbours are).
    popping->setBlasting(true);
    // A blasting bubble neither passes on the hold from the top nor falls itself, so just the one
    // below it pays 10 gold.
    round->checkBubbleIsHang();
    EXPECT_FALSE(onBoard(held));
    EXPECT_TRUE(onBoard(popping));
    EXPECT_EQ(data()->getGoldValue(), 10);
}

TEST_F(GameSceneMatching, FourFallingCoinsPay40GoldAndPlayEachCoinSoundFourTimes) {
    startRound();
    clearBoard();
    place(5, 4, 12);
    BubbleSprite* link = place(1, 4, 11);
    // These references keep the coins alive after they leave the board layer, so the last check
    // can still read them.
    std::vector<tide::RefPtr<BubbleSprite>> chain;
    for (int r = 10; r >= 7; --r) chain.emplace_back(place(2, 4, r));
    // Popping the link alone cuts the whole column below it and pays no gold itself.
    round->blastOneBubble(link, 0);
    round->checkBubbleIsHang();

    EXPECT_EQ(data()->getGoldValue(), 40);
    // The first sound plays for each coin as the drop starts; the second and third come later in
    // the fall, hence the wait below.
    EXPECT_EQ(countPlayed("effect/android/bubble_coindrop3_1.ogg"), 4);
    EXPECT_EQ(countPlayed("effect/android/bubble_coindrop3_2.ogg"), 0);
    for (const auto& coin : chain) {
        EXPECT_FALSE(onBoard(coin.get()));
        EXPECT_EQ(coin->getZOrder(), 3000);
        EXPECT_EQ(coin->getContentSize(), tide::Size(37, 33));
    }
    harness.advance(2);
    EXPECT_EQ(countPlayed("effect/android/bubble_coindrop3_2.ogg"), 4);
    EXPECT_EQ(countPlayed("effect/android/bubble_coindrop3_3.ogg"), 4);
    for (const auto& coin : chain) EXPECT_EQ(coin->getParent(), nullptr);
}

TEST_F(GameSceneMatching, ACoinFallsToTheFloorThenJumpsOffTheNearerSide) {
    startRound();
    clearBoard();
    place(5, 8, 12);
    BubbleSprite* link = place(1, 8, 11);
    BubbleSprite* coin = place(2, 8, 10);  // plain, at x 500: leaves to the right
    // Keeps the coin valid for the final check, made after it has been taken off its parent.
    tide::RefPtr<BubbleSprite> keep = coin;
    round->blastOneBubble(link, 0);
    round->checkBubbleIsHang();
    // Jump 0.1 s, then the fall of (760 - 100) / 1200 = 0.55 s to y 100.
    harness.advance(0.65);
    EXPECT_NEAR(coin->getPositionX(), 500, 0.5);
    EXPECT_NEAR(coin->getPositionY(), 100, 0.5);
    harness.advance(0.25);
    EXPECT_GT(coin->getPositionX(), 500);
    // By now 1.2 s have passed since the drop, and the coin has removed itself.
    harness.advance(0.3);
    EXPECT_EQ(coin->getParent(), nullptr);
}

// The sound changes at sizes 4, 6 and 8, and the table tests both sides of each step; from 8 on it
// stays the same.
struct PopSoundCase {
    int size;
    const char* file;
};

class PopSound : public GameSceneMatching, public ::testing::WithParamInterface<PopSoundCase> {};

TEST_P(PopSound, IsChosenByTheGroupSizeAndThePopsLeaveTheScreen) {
    startRound();
    clearBoard();
    std::vector<tide::RefPtr<BubbleSprite>> group;
    // Fills row 12 from the left and goes on in row 11: with 12 bubbles, the last two land at (0,
    // 11) and (1, 11).
    for (int i = 0; i < GetParam().size; ++i) group.emplace_back(place(1, i % 10, 12 - i / 10));
    // Called directly, this pops a group of any size given here, even 2; the minimum of three is
    // applied in findSameBubble.
    round->blastBubble(group);
    EXPECT_EQ(audio().playedEffects().back(), GetParam().file);
    EXPECT_EQ(popups(4000).size(), group.size());
    EXPECT_TRUE(round->getBubbleList().empty());
    // Eight frames of 0.05 s, each bubble 0.045 s after the one before.
    harness.advance(0.4 + 0.045 * GetParam().size + 0.05);
    // For 12 bubbles the wait is 0.4 + 0.54 + 0.05 = 0.99 s, enough for the last one to finish.
    for (const auto& popped : group) EXPECT_EQ(popped->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, PopSound,
                         ::testing::Values(PopSoundCase{2, "effect/android/bubble_pop3.ogg"},
                                           PopSoundCase{3, "effect/android/bubble_pop3.ogg"},
                                           PopSoundCase{4, "effect/android/bubble_pop4.ogg"},
                                           PopSoundCase{5, "effect/android/bubble_pop4.ogg"},
                                           PopSoundCase{6, "effect/android/bubble_pop5.ogg"},
                                           PopSoundCase{7, "effect/android/bubble_pop5.ogg"},
                                           PopSoundCase{8, "effect/android/bubble_pop8.ogg"},
                                           PopSoundCase{12, "effect/android/bubble_pop8.ogg"}),
                         [](const auto& info) {
                             return tide::test::caseName("Size", info.param.size);
                         });

TEST_F(GameSceneMatching, ASettledBombFormsNoGroup) {
    startRound();
    clearBoard();
    fillRow(kBombBubble, 12);
    BubbleSprite* bomb = place(kBombBubble, 4, 11);
    round->findSameBubble(bomb);
    // The ten bombs of row 12 and the one below are all gathered, yet a group of 11 bombs neither
    // pops nor scores: size alone is not enough.
    EXPECT_EQ(round->getMatchList().size(), 11u);
    EXPECT_TRUE(onBoard(bomb));
    EXPECT_EQ(data()->getScoreValue(), 0);
}

}  // namespace
}  // namespace round_test
