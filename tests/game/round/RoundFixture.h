#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/SoundMgr.h"
#include "engine/base/Log.h"
#include "engine/services/RecordingAudioEngine.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "support/EngineHarness.h"
#include "support/TempAssets.h"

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

// A fresh engine with the round's fixture assets and a clock that starts at a
// fixed time, so every fill, push and refill draws the same colours. The
// process-wide round objects start afresh for every test.
class RoundTest : public ::testing::Test {
  protected:
    static constexpr int64_t kClockStart = 1700000000;

    void SetUp() override {
        previousSink = tide::setLogSink(
            [](tide::LogLevel level, const std::string& tag, const std::string& text) {
                // The fixture leaves out the pictures the board logic never looks at.
                if (level < tide::LogLevel::Warning) return;
                if (level == tide::LogLevel::Warning && tag == "RESOURCE") return;
                std::fprintf(stderr, "[%s] %s\n", tag.c_str(), text.c_str());
            });
        GameData::resetForTests();
        PropsController::resetForTests();
        SoundMgr::resetForTests();
        harness.engine().clock().startAt(kClockStart);
        harness.engine().random().seed(7);
        writeRoundAssets(assets);
    }

    void TearDown() override {
        GameData::resetForTests();
        PropsController::resetForTests();
        SoundMgr::resetForTests();
        tide::setLogSink(previousSink);
    }

    // A running round, its opening not yet played.
    GameScene* buildRound() {
        tide::Scene* scene = GameScene::scene();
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

    // A bubble in (column, row); rows alternate as in a fresh round, where
    // row 12 is plain, so odd rows are shifted.
    BubbleSprite* place(int type, int column, int row) {
        return round->addBubbleToCell(type, column, row, row % 2 == 1);
    }

    // Fills every cell of `row` with `type`.
    void fillRow(int type, int row) {
        for (int c = 0; c < kBoardColumns; ++c) place(type, c, row);
    }

    BubbleSprite* at(int column, int row) const {
        return round->getCellGrid()->getBubble(column, row);
    }

    // The bubble to fire becomes a bubble of `type`.
    void loadShooter(int type) {
        BubbleSprite* fire = round->getFireSprite();
        ASSERT_NE(fire, nullptr);
        fire->setBubbleType(type);
        fire->setImage(BubbleSprite::imageForType(type));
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

    tide::test::EngineHarness harness;
    tide::test::TempAssets assets;
    GameScene* round = nullptr;
    tide::LogSink previousSink;
};

}  // namespace round_test
