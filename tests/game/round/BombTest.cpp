#include <gtest/gtest.h>

#include <cmath>

#include "engine/widgets/LabelAtlas.h"
#include "support/CaseName.h"
#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

using Cells = std::vector<std::pair<int, int>>;

class Bombs : public FeverRoundTest {
  protected:
    // The score popups on the board layer at a z-order: 5100 for a group, 4000 for one bubble.
    std::vector<tide::LabelAtlas*> popups(int zOrder) const {
        std::vector<tide::LabelAtlas*> found;
        for (const auto& child : round->getBoardLayer()->getChildren())
            if (auto* label = dynamic_cast<tide::LabelAtlas*>(child.get()))
                if (label->getZOrder() == zOrder) found.push_back(label);
        return found;
    }

    int bombSounds() { return countPlayed("effect/android/bubble_power_pop_bomb.ogg"); }

    // Whether the sprite shows one of the frames named by `format` for first to last.
    bool showsOneOf(const tide::Sprite* sprite, const char* format, int first, int last) {
        for (int i = first; i <= last; ++i)
            if (sprite->isFrameDisplayed(
                    harness.engine().frames().spriteFrameByName(numbered(format, i))))
                return true;
        return false;
    }

    // Fires the bubble to fire straight into the top row at x.
    void shootAtTheTop(float x) {
        ASSERT_NE(launchFrom({x, 875}, {350, 600}), nullptr);
        harness.frames(1);
        ASSERT_FALSE(round->isShotInFlight());
    }

    // A bomb in (4, 6), a plain cell at (280, 540), on a board held only by
    // the right-hand anchor.
    BubbleSprite* bombInTheMiddle() {
        clearBoard();
        anchorRight();
        return place(kBombBubble, 4, 6);
    }
};

TEST_F(Bombs, ABombWithNothingInRangeStillExplodesAlone) {
    startRound();
    tide::RefPtr<BubbleSprite> bomb = bombInTheMiddle();
    const size_t before = round->getBubbleList().size();
    round->bombAroundBubble(bomb.get());

    // A group of one: 116 at combo 1, with the fever badge under the number.
    EXPECT_EQ(data()->getScoreValue(), 116);
    EXPECT_EQ(data()->getGoldValue(), 0);
    auto groups = popups(5100);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->getString(), "116");
    EXPECT_EQ(groups[0]->getPosition(), bubbleCentre(4, 6, false));
    ASSERT_EQ(groups[0]->getChildrenCount(), 1u);
    auto* badge = dynamic_cast<tide::Sprite*>(groups[0]->getChildren()[0].get());
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(pictureOf(badge), "UIImage/fever.png");
    EXPECT_EQ(badge->getAnchorPoint(), tide::Vec2(0.5f, 1));
    EXPECT_EQ(badge->getPosition(), tide::Vec2(groups[0]->getContentSize().width / 2, 0));
    EXPECT_TRUE(popups(4000).empty());

    // The bomb leaves the board at once and blasts with its own frames.
    EXPECT_EQ(round->getBubbleList().size(), before - 1);
    EXPECT_EQ(at(4, 6), nullptr);
    EXPECT_TRUE(bomb->getBlasting());
    EXPECT_EQ(bomb->getZOrder(), 3000);
    EXPECT_EQ(bombSounds(), 1);
    harness.advance(0.2);
    EXPECT_TRUE(showsOneOf(bomb.get(), "b%02d.png", 1, 15));
    harness.advance(0.15);
    EXPECT_NE(bomb->getParent(), nullptr);
    // 0.12 s, then 15 frames of 0.025 s.
    harness.advance(0.2);
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_EQ(data()->getCombomValue(), 1);
}

struct ScoreCase {
    int combo;
    Cells caught;  // around the bomb in (4, 6), all within 110
    int points;
};

class ExplosionScore : public Bombs, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ExplosionScore, EverythingWithin120ScoresAsOneGroupAtTheCurrentCombo) {
    const ScoreCase& c = GetParam();
    startRound();
    BubbleSprite* bomb = bombInTheMiddle();
    for (auto [column, row] : c.caught) place(2, column, row);
    // Just out of reach: 123 and 165 from the bomb.
    BubbleSprite* nearMiss = place(2, 3, 8);
    BubbleSprite* far = place(2, 1, 6);
    for (int i = 1; i < c.combo; ++i) data()->setCombomValueAdd();
    round->setPopStreak(2);

    round->bombAroundBubble(bomb);

    const int n = static_cast<int>(c.caught.size()) + 1;
    EXPECT_EQ(data()->getScoreValue(), c.points);
    auto groups = popups(5100);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->getString(), std::to_string(c.points));
    // Each caught colour bubble pops at once with its share of the points.
    auto singles = popups(4000);
    ASSERT_EQ(singles.size(), c.caught.size());
    for (tide::LabelAtlas* single : singles)
        EXPECT_EQ(single->getString(), std::to_string(c.points / n));
    for (auto [column, row] : c.caught) {
        EXPECT_EQ(at(column, row), nullptr);
    }
    EXPECT_TRUE(onBoard(nearMiss));
    EXPECT_TRUE(onBoard(far));
    // No gold for what the blast destroys, and the streak and combo stay.
    EXPECT_EQ(data()->getGoldValue(), 0);
    EXPECT_EQ(round->getPopStreak(), 2);
    EXPECT_EQ(data()->getCombomValue(), c.combo);
    EXPECT_EQ(bombSounds(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExplosionScore,
    ::testing::Values(ScoreCase{1, {{3, 6}, {5, 6}}, 3 * 120},
                      ScoreCase{2, {{3, 6}, {5, 6}, {2, 6}, {6, 6}}, 5 * 158},
                      ScoreCase{3, {{3, 6}, {5, 6}, {2, 6}, {6, 6}, {4, 8}, {4, 4}}, 7 * 204},
                      ScoreCase{3, {{4, 7}, {3, 7}, {4, 5}}, 4 * 186}),
    [](const auto& info) {
        return tide::test::caseName("Combo", info.param.combo, "Caught", info.param.caught.size());
    });

TEST_F(Bombs, ASecondBombInRangeBlastsAsABomb) {
    startRound();
    tide::RefPtr<BubbleSprite> bomb = bombInTheMiddle();
    tide::RefPtr<BubbleSprite> other = place(kBombBubble, 6, 6);
    tide::RefPtr<BubbleSprite> colour = place(3, 5, 6);

    round->bombAroundBubble(bomb.get());

    EXPECT_EQ(data()->getScoreValue(), 3 * 120);
    EXPECT_EQ(bombSounds(), 2);
    for (BubbleSprite* blasted : {bomb.get(), other.get(), colour.get()}) {
        EXPECT_TRUE(blasted->getBlasting());
        EXPECT_FALSE(onBoard(blasted));
    }
    // Only the colour bubble shows its own number; the bombs show their blast.
    EXPECT_EQ(popups(4000).size(), 1u);
    harness.advance(0.2);
    EXPECT_TRUE(showsOneOf(other.get(), "b%02d.png", 1, 15));
    EXPECT_FALSE(showsOneOf(other.get(), "10%d.png", 0, 7));
    EXPECT_TRUE(showsOneOf(colour.get(), "3%d.png", 0, 7));
    harness.advance(0.35);
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(Bombs, TheDuckAndTheBubblesUnderItSurvive) {
    startRound();
    BubbleSprite* bomb = bombInTheMiddle();
    BubbleSprite* duck = place(kDuckBubble, 5, 6);
    Cells under{{3, 6}, {4, 7}, {4, 5}};
    std::vector<BubbleSprite*> hidden;
    for (auto [column, row] : under) {
        hidden.push_back(place(2, column, row));
        hidden.back()->setDuckOver(true);
    }
    BubbleSprite* open = place(2, 2, 6);

    round->bombAroundBubble(bomb);

    // Only the bomb and the open bubble were caught.
    EXPECT_EQ(data()->getScoreValue(), 2 * 118);
    EXPECT_FALSE(onBoard(open));
    EXPECT_TRUE(onBoard(duck));
    EXPECT_FALSE(duck->getBlasting());
    for (BubbleSprite* bubble : hidden) {
        EXPECT_TRUE(onBoard(bubble));
        EXPECT_FALSE(bubble->getBlasting());
    }
}

TEST_F(Bombs, ABombBelowTheTopFlashesAndWhatItCutsOffFallsAsGold) {
    startRound();
    earnFever();
    clearBoard();
    anchorRight();
    // A chain down column 0 from the top; the bomb in (1, 11) catches (1, 12)
    // and the chain's top three links, while (0, 9), 123 away, falls with
    // everything under it.
    for (int r = 7; r <= 12; ++r) place(4, 0, r);
    place(4, 1, 12);
    const int scoreBefore = data()->getScoreValue();

    shootInto(1, 11);

    // Five at combo 3; gold only for the three that fell.
    EXPECT_EQ(data()->getScoreValue() - scoreBefore, 5 * 192);
    for (int r = 7; r <= 12; ++r) EXPECT_EQ(at(0, r), nullptr) << r;
    EXPECT_EQ(data()->getGoldValue(), 3 * 10);
    ASSERT_EQ(flashes().size(), 1u);
    tide::Sprite* light = flashes()[0];
    EXPECT_EQ(light->getAnchorPoint(), tide::Vec2(0, 0));
    EXPECT_EQ(light->getPosition(), tide::Vec2(0, 0));
    ASSERT_EQ(light->getChildrenCount(), 1u);
    tide::RefPtr<tide::Node> ring = light->getChildren()[0];
    EXPECT_EQ(ring->getPosition(),
              tide::Vec2(light->getContentSize().width / 2, light->getContentSize().height / 2));
    harness.advance(0.1);
    EXPECT_GT(ring->getScale(), 1.0f);
    harness.advance(0.12);
    EXPECT_TRUE(flashes().empty());
    // The fever goes on: the second bomb comes.
    ASSERT_NE(round->getFireSprite(), nullptr);
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), kBombBubble);
}

TEST_F(Bombs, ABombAtTheTopExplodesWithoutTheFlash) {
    startRound();
    earnFever();
    clearBoard();
    anchorRight();
    ASSERT_TRUE(flashes().empty());
    const int scoreBefore = data()->getScoreValue();

    shootAtTheTop(115);

    // Alone in the top row: a group of one at combo 3.
    EXPECT_EQ(data()->getScoreValue() - scoreBefore, 168);
    EXPECT_EQ(at(1, 12), nullptr);
    EXPECT_TRUE(flashes().empty());
    EXPECT_EQ(bombSounds(), 1);
}

TEST_F(Bombs, TheLastBombLostWithoutACellStillEndsTheFeverLook) {
    startRound();
    earnFever();
    clearBoard();
    anchorRight();
    waitReady();
    shootAtTheTop(115);  // the first bomb, alone in the top row
    waitReady();
    ASSERT_EQ(round->getFireSprite()->getBubbleType(), kBombBubble);
    // (4, 3) is closed in on all sides: the second bomb finds no cell.
    for (int c : {3, 4, 5}) place(2, c, 3);
    for (int c : {4, 5}) place(2, c, 4);
    for (int c : {4, 5}) place(2, c, 2);
    const size_t bubbles = round->getBubbleList().size();

    ASSERT_NE(launchFrom({300, 420}, {350, 600}), nullptr);
    harness.frames(1);

    EXPECT_EQ(round->getFlyingBubble(), nullptr);
    EXPECT_EQ(round->getBubbleList().size(), bubbles);
    EXPECT_FALSE(round->isFeverOn());
    EXPECT_EQ(round->getPopStreak(), 0);
    // A bomb is no miss: the combo stays.
    EXPECT_EQ(data()->getCombomValue(), 3);
    EXPECT_EQ(pictureOf(background()), "UIImage/gameBg.jpg");
    EXPECT_EQ(SoundMgr::createSoundMgr()->getFeverEffect(), -1);
    waitReady();
    ASSERT_NE(round->getFireSprite(), nullptr);
    EXPECT_LT(round->getFireSprite()->getBubbleType(), kFirstSpecialBubble);
}

struct KnockCase {
    int column;
    int row;
    tide::Vec2 push;
};

TEST_F(Bombs, ASettledBubbleKnocksEachNeighbourAwayAndBack) {
    startRound();
    clearBoard();
    anchorRight();
    // Around the plain (4, 6): right 0, right-top 60, left-top 120, left 180,
    // left-down 240, right-down 300 degrees.
    const float rise = 4 * std::tan(60 * 3.14159265f / 180);
    const KnockCase cases[] = {{5, 6, {4, 0}},  {4, 7, {4, rise}},   {3, 7, {-4, rise}},
                               {3, 6, {-4, 0}}, {3, 5, {-4, -rise}}, {4, 5, {4, -rise}}};
    BubbleSprite* settled = place(1, 4, 6);
    for (const KnockCase& k : cases) place(2, k.column, k.row);
    BubbleSprite* beyond = place(2, 6, 6);

    round->conectBubbleCrash(settled);

    for (const KnockCase& k : cases)
        EXPECT_NE(at(k.column, k.row)->getActionByTag(kKnockBackActionTag), nullptr);
    EXPECT_EQ(beyond->getActionByTag(kKnockBackActionTag), nullptr);
    EXPECT_EQ(settled->getActionByTag(kKnockBackActionTag), nullptr);
    // Near the far end of the push, along its direction.
    harness.advance(0.12);
    for (const KnockCase& k : cases) {
        BubbleSprite* neighbour = at(k.column, k.row);
        const tide::Vec2 moved = neighbour->getPosition() - neighbour->getPosInGame();
        const float share = moved.length() / k.push.length();
        EXPECT_GT(share, 0.75f) << k.column << "," << k.row;
        EXPECT_LE(share, 1.0001f) << k.column << "," << k.row;
        EXPECT_LT((moved - k.push * share).length(), 0.01f) << k.column << "," << k.row;
    }
    harness.advance(0.15);
    for (const KnockCase& k : cases) {
        BubbleSprite* neighbour = at(k.column, k.row);
        EXPECT_NEAR(neighbour->getPosition().distance(neighbour->getPosInGame()), 0, 1e-3f);
        EXPECT_EQ(neighbour->getActionByTag(kKnockBackActionTag), nullptr);
    }
}

}  // namespace
}  // namespace round_test
