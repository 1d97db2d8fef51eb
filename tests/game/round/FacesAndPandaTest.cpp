#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/CaseName.h"
#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

std::string pictureOf(const tide::Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
}

// ---- Idle faces ----

using IdleFace = RoundTest;

// Each bubble of the start fill waits its own whole number of seconds, from
// 3 to 11, before its face first shows; the face then stays 0.35 s, the
// bubble's own picture 0.35 s, and the same wait comes round again.
TEST_F(IdleFace, FirstShowsAfterAWholeNumberOfSecondsFromThreeToEleven) {
    buildRound();
    tide::FrameCache& frames = harness.engine().frames();
    const std::vector<tide::RefPtr<BubbleSprite>> fill = round->getBubbleList();
    ASSERT_EQ(fill.size(), 50u);
    std::vector<const tide::SpriteFrame*> faces;
    for (const auto& bubble : fill) {
        faces.push_back(
            frames.findSpriteFrame(numbered("biaoqing%d_2.png", bubble->getBubbleType())));
        ASSERT_NE(faces.back(), nullptr);
    }

    constexpr int kWindow = 12 * 60;
    // Per bubble: the frames in which its face began to show.
    std::vector<std::vector<int>> shown(fill.size());
    std::vector<std::map<int, std::string>> pictures(fill.size());
    std::vector<bool> showing(fill.size(), false);
    for (int frame = 1; frame <= kWindow; ++frame) {
        harness.frames(1);
        for (size_t i = 0; i < fill.size(); ++i) {
            const bool face = fill[i]->isFrameDisplayed(faces[i]);
            if (face && !showing[i]) shown[i].push_back(frame);
            showing[i] = face;
            pictures[i][frame] = face ? "face" : pictureOf(fill[i].get());
        }
    }

    std::set<int> waits;
    for (size_t i = 0; i < fill.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "bubble (" << fill[i]->getBubbleX() << ", "
                                        << fill[i]->getBubbleY() << ")");
        ASSERT_FALSE(shown[i].empty());
        const int first = shown[i].front();
        EXPECT_EQ(first % 60, 0) << "first shown in frame " << first;
        const int wait = first / 60;
        EXPECT_GE(wait, 3);
        EXPECT_LE(wait, 11);
        waits.insert(wait);
        const std::string own = BubbleSprite::imageForType(fill[i]->getBubbleType());
        EXPECT_EQ(pictures[i][first - 1], own);
        EXPECT_EQ(pictures[i][first + 10], "face");
        EXPECT_EQ(pictures[i][first + 30], own);
        // The next showing: 0.7 s of animation, then the same wait again.
        const int next = first + 42 + 60 * wait;
        if (next + 1 <= kWindow) {
            ASSERT_GE(shown[i].size(), 2u);
            EXPECT_NEAR(shown[i][1], next, 1);
        } else if (next - 1 > kWindow) {
            EXPECT_EQ(shown[i].size(), 1u);
        }
    }
    // The whole range is drawn, both ends included.
    EXPECT_EQ(waits.count(3), 1u);
    EXPECT_EQ(waits.count(11), 1u);
}

// ---- The panda's throw and catch ----

class PandaThrow : public RoundTest {
  protected:
    // A board that a shot of colour 5 can neither pop, clear nor end.
    void buildBoard() {
        clearBoard();
        fillRow(3, 12);
        holdRowTen(round);
        loadShooter(5);
    }

    // The panda's picture in each of the next `count` frames, as runs of
    // (picture, first frame), frame 1 being the first after now.
    std::vector<std::pair<std::string, int>> pandaRuns(int count) {
        std::vector<std::pair<std::string, int>> runs;
        for (int frame = 1; frame <= count; ++frame) {
            harness.frames(1);
            const std::string picture = pictureOf(round->getPandaSprite());
            if (runs.empty() || runs.back().first != picture) runs.emplace_back(picture, frame);
        }
        return runs;
    }
};

struct ThrowCase {
    const char* name;
    tide::Vec2 release;
    const char* animation;
};

class PandaThrowTable : public PandaThrow, public ::testing::WithParamInterface<ThrowCase> {};

// Four throw frames and the panda's own, 0.05 s each, a 0.2 s pause, then the
// catch: four frames of "catchBall/2" and four of "catchBall/1".
TEST_P(PandaThrowTable, AShotPlaysTheThrowForItsAngleThenTheCatch) {
    startRound();
    buildBoard();
    EXPECT_EQ(pictureOf(round->getPandaSprite()), "panda/1.png");
    harness.touchDown(GetParam().release);
    harness.frames(1);
    harness.touchUp(GetParam().release);
    ASSERT_NE(round->getFlyingBubble(), nullptr);

    // The catch begins 0.45 s after the release (frame 27); started from the
    // throw's own call-back, it takes its first step in the next frame.
    const std::string throwName = GetParam().animation;
    const std::vector<std::pair<std::string, int>> expected = {
        {throwName + "/4.png", 1},     {throwName + "/5.png", 3}, {throwName + "/6.png", 6},
        {throwName + "/7.png", 9},     {"panda/1.png", 12},       {"panda/catchBall/2.png", 28},
        {"panda/catchBall/1.png", 39},
    };
    EXPECT_EQ(pandaRuns(75), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, PandaThrowTable,
    ::testing::Values(ThrowCase{"StraightUp", {350, 600}, "panda/pandaThrowUp"},
                      ThrowCase{"Right", {600, 400}, "panda/pandaThrowRight"},
                      ThrowCase{"Left", {100, 400}, "panda/pandaThrowLeft"}),
    tide::test::NameMember());

TEST_F(PandaThrow, ASwapPlaysOnlyTheCatch) {
    startRound();
    buildBoard();
    BubbleSprite* bench = round->getBenchSprite();
    ASSERT_NE(bench, nullptr);
    harness.touchDown(bench->getPosition());
    harness.frames(1);
    harness.touchUp(bench->getPosition());
    EXPECT_EQ(round->getFireSprite(), bench);
    const std::vector<std::pair<std::string, int>> expected = {
        {"panda/catchBall/2.png", 1},
        {"panda/catchBall/1.png", 12},
    };
    EXPECT_EQ(pandaRuns(40), expected);
}

}  // namespace
}  // namespace round_test
