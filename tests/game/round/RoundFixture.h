#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/SoundMgr.h"
#include "engine/services/RecordingAudioEngine.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "support/GameHarness.h"
#include "support/QuietLog.h"
#include "support/TempAssets.h"
#include "tests/game/round/BoardHands.h"

namespace round_test {

inline std::string numbered(const char* format, int a, int b = 0) {
    char name[64];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}

// The round's pictures and frame sheets as small fixture files: bubbles at
// their real 60 x 60 (the swap area and the snapping use their size), the
// rest tiny. Written before a round is built, since it loads its sheets then.
inline void writeRoundAssets(tide::test::TempAssets& assets) {
    for (int type = 1; type <= 14; ++type)
        assets.picture(numbered("bubbleImage/%d.png", type), 60, 60);
    assets.picture("bubbleImage/bomb.png", 60, 60);
    assets.picture("line.png", 14, 14);
    assets.picture("UIImage/swap.png", 60, 60);
    for (int i = 1; i <= 8; ++i) assets.picture(numbered("gold/gold%d.png", i), 37, 33);
    assets.picture("panda/1.png", 8, 8);
    for (int i = 1; i <= 18; ++i) assets.picture(numbered("panda/pandaJumpOut/%d.png", i), 8, 8);
    for (const char* pose : {"pandaThrowRight", "pandaThrowUp", "pandaThrowLeft"})
        for (int i = 4; i <= 7; ++i)
            assets.picture(std::string("panda/") + pose + numbered("/%d.png", i), 8, 8);
    for (int i = 1; i <= 2; ++i) assets.picture(numbered("panda/catchBall/%d.png", i), 8, 8);
    for (int i = 1; i <= 23; ++i) assets.picture(numbered("panda/failure/%d.png", i), 8, 8);

    std::vector<std::pair<std::string, tide::Size>> frames;
    for (int type = 1; type <= 14; ++type) {
        if (type == kDuckBubble) continue;
        for (int f = 0; f < 8; ++f) frames.push_back({numbered("%d%d.png", type, f), {6, 6}});
        frames.push_back({numbered("biaoqing%d_2.png", type), {6, 6}});
        frames.push_back({numbered("cry%d.png", type), {6, 6}});
        frames.push_back({numbered("cry%d%d.png", type, type), {6, 6}});
    }
    assets.frameSheet("bubbleBlast/bubblepic.plist", "bubbleBlast/bubblepic.png", frames);
    assets.frameSheet("bomb/newBomb.plist", "bomb/newBomb.png", {{"10001.png", {4, 4}}});
    assets.frameSheet("bomb/newBomb1.plist", "bomb/newBomb1.png", {{"10011.png", {4, 4}}});
    assets.frameSheet("bomb/bomb_effect-1.plist", "bomb/bomb_effect-1.png", {{"b01.png", {4, 4}}});
    assets.frameSheet("bomb/bomb_effect-2.plist", "bomb/bomb_effect-2.png", {{"b09.png", {4, 4}}});
}

// A game harness (a fresh engine and fresh game singletons) with the round's
// fixture assets and a clock that starts at a fixed time, so every fill, push
// and refill draws the same colours.
class RoundTest : public ::testing::Test, protected BoardHands {
  protected:
    static constexpr int64_t kClockStart = 1700000000;

    void SetUp() override {
        harness.engine().clock().startAt(kClockStart);
        harness.engine().random().seed(7);
        writeRoundAssets(assets);
    }

    // A running round, its opening not yet played.
    GameScene* buildRound() {
        tide::Scene* scene = GameScene::scene();
        EXPECT_NE(scene, nullptr) << "the round failed to build";
        if (!scene) return round = nullptr;
        harness.engine().runner().runWithScene(scene);
        for (const auto& child : scene->getChildren())
            if (auto* found = dynamic_cast<GameScene*>(child.get())) round = found;
        return round;
    }

    // A round past its opening: started, the panda in place, the shooter ready.
    GameScene* startRound() {
        buildRound();
        harness.advance(2.5);
        EXPECT_TRUE(round->isRoundStarted());
        EXPECT_TRUE(round->isShooterReady());
        EXPECT_NE(round->getFireSprite(), nullptr);
        return round;
    }

    // An empty board to place fixture bubbles on.
    void clearBoard() { round->removeAllBubbles(); }

    // Fills every cell of `row` with `type`.
    void fillRow(int type, int row) {
        for (int c = 0; c < kBoardColumns; ++c) place(type, c, row);
    }

    // Aims at `target` and releases there, as a finger would.
    void shootAt(tide::Vec2 target) {
        harness.touchDown(target);
        harness.frames(1);
        harness.touchUp(target);
    }

    // Runs frames until the shot has settled (at most two seconds).
    void flyUntilSettled() {
        for (int i = 0; i < 120 && round->isShotInFlight(); ++i) harness.frames(1);
        ASSERT_FALSE(round->isShotInFlight());
        expectModelFollowsSprites();
    }

    // Fires towards `target` and puts the shot at `where` before its first frame.
    BubbleSprite* launchFrom(tide::Vec2 where, tide::Vec2 target) {
        shootAt(target);
        BubbleSprite* flying = round->getFlyingBubble();
        if (flying) flying->setPosition(where);
        return flying;
    }

    tide::RecordingAudioEngine& audio() {
        return dynamic_cast<tide::RecordingAudioEngine&>(harness.engine().audio());
    }

    int countPlayed(const std::string& file) {
        int count = 0;
        for (const std::string& path : audio().playedEffects())
            if (path == file) ++count;
        return count;
    }

    GameData* data() { return GameData::createGameData(); }

    // The fixture leaves out the pictures the board logic never looks at.
    tide::test::QuietLog quietLog{{"RESOURCE"}};
    zorpix::test::GameHarness harness;
    tide::test::TempAssets& assets = harness.assets();
};

// Holds row 10 with a column of bubbles at the left edge (rows 12 to 10 of
// column 0, colour `type`), so that a small test board does not count as
// cleared: a shot that leaves row 10 empty pays the all clear and brings five
// new rows. `topShifted`: whether row 12 is a shifted row. Taken cells stay.
inline void holdRowTen(GameScene* round, bool topShifted = false, int type = 8) {
    for (int r = 12; r >= 10; --r)
        if (!round->getCellGrid()->getBubble(0, r))
            round->addBubbleToCell(type, 0, r, (r % 2 == 0) == topShifted);
}

}  // namespace round_test

// ---- Fever and bombs (FeverTest.cpp, BombTest.cpp) ----
namespace round_test {

// The fever's and the bombs' pictures and frame sheets: both backgrounds at
// their real size, the fireworks 10001 to 10020, the blasts b01 to b15, the
// fuse spark, the flash with its ring and the fever badge. Replaces the
// round's bomb sheets, so it is written before the round is built.
inline void writeFeverAssets(tide::test::TempAssets& assets) {
    assets.picture("UIImage/gameBg.jpg", 640, 1136, {90, 160, 220, 255});
    assets.picture("UIImage/gameBgWithBomb.jpg", 640, 1136, {80, 30, 120, 255});
    for (int i = 1; i <= 2; ++i)
        assets.picture(numbered("bubbleImage/bomb_effect%d.png", i), 32, 32);
    assets.picture("UIImage/bomb_light.png", 64, 96);
    assets.picture("UIImage/bomb_circle.png", 40, 40);
    assets.picture("UIImage/fever.png", 150, 50);
    auto frames = [](const char* format, int first, int last) {
        std::vector<std::pair<std::string, tide::Size>> list;
        for (int i = first; i <= last; ++i) list.push_back({numbered(format, i), {4, 4}});
        return list;
    };
    assets.frameSheet("bomb/newBomb.plist", "bomb/newBomb.png", frames("100%02d.png", 1, 10));
    assets.frameSheet("bomb/newBomb1.plist", "bomb/newBomb1.png", frames("100%02d.png", 11, 20));
    assets.frameSheet("bomb/bomb_effect-1.plist", "bomb/bomb_effect-1.png",
                      frames("b%02d.png", 1, 8));
    assets.frameSheet("bomb/bomb_effect-2.plist", "bomb/bomb_effect-2.png",
                      frames("b%02d.png", 9, 15));
}

// A round that plays fevers and bombs on small fixture boards.
class FeverRoundTest : public RoundTest {
  protected:
    void SetUp() override {
        RoundTest::SetUp();
        writeFeverAssets(assets);
    }

    // Column 9 of rows 10 to 12: row 10 never empties, so no shot pays an all
    // clear, and it stays clear of every shot and blast on the left.
    void anchorRight() {
        for (int r = 10; r <= 12; ++r) place(5, 9, r);
    }

    // Fires the bubble to fire (made of `type` first, unless 0) so that it
    // settles in the free cell (column, row) under a bubble of the row above.
    void shootInto(int column, int row, int type = 0) {
        if (type) loadShooter(type);
        const tide::Vec2 where = bubbleCentre(column, row, row % 2 == 1) + tide::Vec2(0, 20);
        ASSERT_NE(launchFrom(where, {350, 600}), nullptr);
        harness.frames(1);
        ASSERT_FALSE(round->isShotInFlight());
        expectModelFollowsSprites();
    }

    // Runs frames until the shooter is ready again (at most a second).
    void waitReady() {
        for (int i = 0; i < 60 && !round->isShooterReady(); ++i) harness.frames(1);
        ASSERT_TRUE(round->isShooterReady());
        expectModelFollowsSprites();
    }

    // A board of three pairs in row 11 (yellow at columns 0-1, colour 2 at
    // 3-4, colour 3 at 6-7) under a top row of colour 5, with the right-hand
    // anchor; each shot completes one pair into a group of three.
    void buildPairs() {
        clearBoard();
        for (int c = 0; c <= 8; ++c) place(5, c, 12);
        anchorRight();
        for (auto [type, c] : std::initializer_list<std::pair<int, int>>{{1, 0}, {2, 3}, {3, 6}}) {
            place(type, c, 11);
            place(type, c + 1, 11);
        }
    }

    // The `shot`-th popping shot (0 to 2) on the pairs board.
    void popPair(int shot) { shootInto(3 * shot, 10, shot + 1); }

    // Three popping shots in a row: the fever runs and its first bomb has
    // landed in the fire slot.
    void earnFever() {
        buildPairs();
        for (int shot = 0; shot < 3; ++shot) {
            waitReady();
            popPair(shot);
        }
        ASSERT_TRUE(round->isFeverOn());
        waitReady();
    }

    tide::Sprite* background() const {
        return dynamic_cast<tide::Sprite*>(round->getChildByTag(GameScene::kBackgroundTag));
    }

    static std::string pictureOf(const tide::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
    }

    // The bomb flashes on the board layer.
    std::vector<tide::Sprite*> flashes() const {
        std::vector<tide::Sprite*> found;
        for (const auto& child : round->getBoardLayer()->getChildren())
            if (auto* sprite = dynamic_cast<tide::Sprite*>(child.get()))
                if (pictureOf(sprite) == "UIImage/bomb_light.png") found.push_back(sprite);
        return found;
    }

    bool onBoard(const BubbleSprite* bubble) const {
        for (const auto& listed : round->getBubbleList())
            if (listed.get() == bubble)
                return at(bubble->getBubbleX(), bubble->getBubbleY()) == bubble;
        return false;
    }
};

}  // namespace round_test
