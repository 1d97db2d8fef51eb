#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

// The shooter's refill after a shot: the bench bubble jumps up to the fire
// slot, and a new bench bubble rises from below the screen, over the bench
// and down onto it, turning as it goes.
struct Sample {
    tide::Vec2 position;
    float rotation;
    int tag;
    bool ready;
};

// Times from the shot's settling, counted in frames of 1/60 s; the frame in
// which the shot settles is the refill's first.
struct NewBenchCase {
    int frame;
    tide::Vec2 position;
    float rotation;
};

// 0.15 s wait; up to (60, 250) in 0.25 s turning 540; down to (60, 120) in
// 0.25 s turning 180 more.
constexpr NewBenchCase kNewBenchPath[] = {
    {1, {60, -120}, 0},   {9, {60, -120}, 0},   {18, {60, 102}, 324}, {24, {60, 250}, 540},
    {30, {60, 198}, 612}, {39, {60, 120}, 720}, {45, {60, 120}, 720},
};

class RefillPath : public RoundTest {
  protected:
    static Sample sample(const BubbleSprite* bubble, bool ready) {
        return {bubble->getPosition(), bubble->getRotation(), bubble->getTag(), ready};
    }
};

TEST_F(RefillPath, TheBenchJumpsUpAndANewBenchRisesTurnsAndSettles) {
    startRound();
    clearBoard();
    fillRow(3, 12);
    holdRowTen(round);
    tide::RefPtr<BubbleSprite> bench = round->getBenchSprite();
    ASSERT_NE(bench, nullptr);
    const float benchTurn = bench->getRotation();
    loadShooter(4);
    // Beside (5, 12): the shot settles in its first frame, without a group.
    ASSERT_NE(launchFrom(bubbleCentre(5, 11, true) + tide::Vec2(0, 20), {350, 600}), nullptr);

    std::vector<Sample> rising, fresh;
    tide::RefPtr<BubbleSprite> newBench;
    for (int frame = 1; frame <= 45; ++frame) {
        harness.frames(1);
        if (frame == 1) {
            ASSERT_FALSE(round->isShotInFlight());
            newBench = round->getBenchSprite();
            ASSERT_NE(newBench, nullptr);
            ASSERT_NE(newBench, bench);
            EXPECT_EQ(round->getFireSprite(), bench.get());
            EXPECT_TRUE(bench->isVisible());
            EXPECT_EQ(newBench->getParent(), round->getBoardLayer());
            EXPECT_EQ(newBench->getZOrder(), 1000);
            EXPECT_EQ(newBench->getScale(), 1.0f);
        }
        rising.push_back(sample(bench.get(), round->isShooterReady()));
        fresh.push_back(sample(newBench.get(), round->isShooterReady()));
    }

    // The old bench: still for 0.25 s, then a jump of height 50 to (350, 120)
    // in 0.15 s without turning; the shooter is ready when it lands (0.4 s).
    for (int frame = 1; frame <= 15; ++frame) {
        EXPECT_NEAR(rising[frame - 1].position.x, 60, 0.01) << "frame " << frame;
        EXPECT_NEAR(rising[frame - 1].position.y, 120, 0.01) << "frame " << frame;
    }
    float highest = 0;
    for (int frame = 16; frame < 24; ++frame) {
        const Sample& s = rising[frame - 1];
        EXPECT_GT(s.position.x, 60) << "frame " << frame;
        EXPECT_LT(s.position.x, 350) << "frame " << frame;
        EXPECT_FALSE(s.ready) << "frame " << frame;
        highest = std::max(highest, s.position.y);
    }
    EXPECT_NEAR(highest, 170, 1);
    EXPECT_NEAR(rising[23].position.x, 350, 0.01);
    EXPECT_NEAR(rising[23].position.y, 120, 0.01);
    EXPECT_TRUE(rising[23].ready);
    for (const Sample& s : rising) {
        EXPECT_EQ(s.rotation, benchTurn);
        EXPECT_EQ(s.tag, GameScene::kFireTag);
    }

    for (const NewBenchCase& k : kNewBenchPath) {
        const Sample& s = fresh[k.frame - 1];
        EXPECT_NEAR(s.position.x, k.position.x, 0.01) << "frame " << k.frame;
        EXPECT_NEAR(s.position.y, k.position.y, 0.01) << "frame " << k.frame;
        EXPECT_NEAR(s.rotation, k.rotation, 0.01) << "frame " << k.frame;
    }
    for (const Sample& s : fresh) {
        EXPECT_EQ(s.position.x, 60);
        EXPECT_EQ(s.tag, GameScene::kBenchTag);
    }
    EXPECT_EQ(round->getBenchSprite(), newBench.get());
}

}  // namespace
}  // namespace round_test
