#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "support/CaseName.h"
#include "tests/game/round/FlowFixture.h"

namespace round_test {
namespace {

// The checks that follow a resolved shot, in their order: all clear, the
// duck rule with the warning line, the row-1 tremble, the slow-down, and last
// the death row. A shot that reaches the top runs only the first two.
class ShotChecks : public FlowTest {
  public:
    static constexpr tide::Vec2 kStraightUp{350, 600};
    using FlowTest::profile;
    using FlowTest::revivePanel;
    using RoundTest::data;
    using RoundTest::round;

    PropsController* props() { return PropsController::createPropsController(); }

  protected:
    void giveSlowDowns() {
        props()->setRandomPropsState(6);
        props()->setRandomPropsSlowCount(2);
    }

    // Column 5 hangs from the top down to row 1: a shot straight up touches
    // its foot and settles below it, in the death row (5, 0).
    void hangColumnFiveToRowOne() {
        for (int r = 12; r >= 1; --r) place(2, 5, r);
    }

    // Column 0 hangs from the top down to `lowest`, far from a shot straight
    // up, which then reaches the top; it holds row 10, so nothing is cleared.
    void hangColumnZeroTo(int lowest) {
        for (int r = 12; r >= lowest; --r) place(8, 0, r);
    }

    void fire(int type) {
        loadShooter(type);
        shootAt(kStraightUp);
        flyUntilSettled();
    }

    void waitReady() {
        for (int i = 0; i < 60 && !round->isShooterReady(); ++i) harness.frames(1);
        ASSERT_TRUE(round->isShooterReady());
    }

    bool crying(const BubbleSprite* bubble) {
        tide::FrameCache& frames = harness.engine().frames();
        const int type = bubble->getBubbleType();
        return bubble->isFrameDisplayed(frames.findSpriteFrame(numbered("cry%d.png", type))) ||
               bubble->isFrameDisplayed(
                   frames.findSpriteFrame(numbered("cry%d%d.png", type, type)));
    }

    int trembling() const {
        int count = 0;
        for (const auto& bubble : round->getBubbleList())
            if (bubble->getActionByTag(kTrembleActionTag)) ++count;
        return count;
    }

    bool warningLoops() {
        const int handle = SoundMgr::createSoundMgr()->getCautionEffect();
        if (handle < 0) return false;
        const auto* loop = audio().effect(static_cast<unsigned>(handle));
        return loop && loop->loop &&
               audio().effectState(static_cast<unsigned>(handle)) == tide::PlaybackState::Playing;
    }

    int overlines() { return countPlayed("effect/android/bubble_overline.ogg"); }
};

struct DeathCase {
    const char* name;
    void (*arrange)(ShotChecks&);
    // What the game-over step leads to.
    bool lastCrazy;
    bool panel;
    bool angel;
};

class DeathByShot : public ShotChecks, public ::testing::WithParamInterface<DeathCase> {};

// The shot's own checks run before the game-over step: by the time it has
// run, nothing trembles, every bubble (the shot too) cries and the warning
// sound that the death-line step started has been stopped.
TEST_P(DeathByShot, ASettledShotInTheDeathRowEndsTheRoundAfterItsOtherChecks) {
    startRound();
    GetParam().arrange(*this);
    clearBoard();
    hangColumnFiveToRowOne();
    fire(3);
    BubbleSprite* shot = at(5, 0);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getBubbleType(), 3);

    // Shots pass through the board while the offer waits; last crazy and
    // the revive lift the block.
    EXPECT_EQ(round->isGameOverBlock(), GetParam().panel);
    EXPECT_EQ(overlines(), 1);
    EXPECT_EQ(trembling(), 0);
    for (const auto& bubble : round->getBubbleList()) {
        EXPECT_TRUE(crying(bubble.get())) << bubble->getBubbleX() << ", " << bubble->getBubbleY();
        EXPECT_FALSE(bubble->hasIdleFace());
    }
    EXPECT_NE(onBoard(GameScene::kWarningLineTag), nullptr);
    EXPECT_FALSE(warningLoops());
    EXPECT_EQ(SoundMgr::createSoundMgr()->getCautionEffect(), -1);

    EXPECT_EQ(round->isLastCrazyOn(), GetParam().lastCrazy);
    EXPECT_EQ(gameOverShown(), GetParam().lastCrazy);
    EXPECT_EQ(revivePanel() != nullptr, GetParam().panel);
    EXPECT_EQ(onBoard(GameScene::kReviveLayerTag) != nullptr, GetParam().angel);
    // Only last crazy keeps the death row counted; an offer or a revive clears it.
    EXPECT_EQ(round->isDeathRowReached(), GetParam().lastCrazy);
    // The rows stop; the free revive starts them again at once.
    EXPECT_EQ(round->isScheduled(GameScene::kRowTimer), GetParam().angel);
    // No further shot is taken.
    harness.advance(0.5);
    shootAt(kStraightUp);
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DeathByShot,
    ::testing::Values(DeathCase{"BelowTheHighScoreGoesToLastCrazy",
                                [](ShotChecks& t) { t.profile()->setHightScore(10000000); }, true,
                                false, false},
                      DeathCase{"AboveNinetyPercentOfTheHighScoreOffersARevive",
                                [](ShotChecks& t) {
                                    t.profile()->setHightScore(1000);
                                    t.data()->setScoreValue(901);
                                },
                                false, true, false},
                      DeathCase{"TheRevivePropRevivesAtOnce",
                                [](ShotChecks& t) { t.props()->setReviveProp(true); }, false, false,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// The death row is looked at last: a shot that settles there but pops with
// the two bubbles above it leaves the row empty, and the round goes on.
TEST_F(ShotChecks, AShotThatPopsItsGroupInTheDeathRowIsNoDeath) {
    startRound();
    profile()->setHightScore(10000000);
    clearBoard();
    for (int r = 12; r >= 2; --r) place(2, 5, r);
    // Shifted row 1: (4, 1) and (5, 1) sit over the death-row cell (5, 0).
    place(3, 4, 1);
    place(3, 5, 1);
    fire(3);

    for (auto [c, r] : std::initializer_list<std::pair<int, int>>{{5, 0}, {4, 1}, {5, 1}})
        EXPECT_EQ(at(c, r), nullptr);
    EXPECT_EQ(round->getPopStreak(), 1);
    EXPECT_FALSE(round->isDeathRowReached());
    EXPECT_FALSE(round->isGameOverBlock());
    EXPECT_FALSE(round->isLastCrazyOn());
    EXPECT_EQ(overlines(), 0);
    // Row 1 was emptied by the pop before the tremble check.
    EXPECT_EQ(trembling(), 0);
    EXPECT_TRUE(round->isScheduled(GameScene::kRowTimer));
    waitReady();
    shootAt(kStraightUp);
    EXPECT_NE(round->getFlyingBubble(), nullptr);
}

// A shot that reaches the top runs the all clear and the duck rule with the
// warning line, but not the tremble, the slow-down or the death row: the next
// shot that sticks does.
TEST_F(ShotChecks, AtTheTopOnlyTheWarningLineIsCheckedUntilTheNextShotSticks) {
    giveSlowDowns();
    startRound();
    clearBoard();
    hangColumnZeroTo(1);
    fire(3);
    ASSERT_NE(at(5, 12), nullptr);
    EXPECT_EQ(at(5, 12)->getBubbleType(), 3);
    EXPECT_NE(onBoard(GameScene::kWarningLineTag), nullptr);
    EXPECT_TRUE(warningLoops());
    EXPECT_EQ(trembling(), 0);
    EXPECT_FALSE(round->isSlowCountdownOn());
    EXPECT_EQ(props()->getRandomPropsSlowCount(), 2);
    EXPECT_TRUE(round->isScheduled(GameScene::kRowTimer));

    // The next shot touches (5, 12) and settles under it.
    waitReady();
    fire(4);
    ASSERT_NE(at(5, 11), nullptr);
    EXPECT_EQ(trembling(), static_cast<int>(round->getBubbleList().size()));
    EXPECT_TRUE(round->isSlowCountdownOn());
    EXPECT_EQ(props()->getRandomPropsSlowCount(), 1);
    EXPECT_FALSE(round->isScheduled(GameScene::kRowTimer));
    EXPECT_FALSE(round->isDeathRowReached());
}

TEST_F(ShotChecks, AtTheTopABubbleInTheDeathRowEndsNothingUntilTheNextShotSticks) {
    startRound();
    profile()->setHightScore(10000000);
    clearBoard();
    hangColumnZeroTo(0);
    fire(3);
    ASSERT_NE(at(5, 12), nullptr);
    EXPECT_FALSE(round->isDeathRowReached());
    EXPECT_FALSE(round->isGameOverBlock());
    EXPECT_EQ(overlines(), 0);

    waitReady();
    fire(4);
    EXPECT_TRUE(round->isDeathRowReached());
    EXPECT_TRUE(round->isLastCrazyOn());
    EXPECT_EQ(overlines(), 1);
}

}  // namespace
}  // namespace round_test
