// The frame sheets across scene changes, on the real asset pack: every way out
// of a round leaves the next screen with the sheets it loaded, and a round
// played after another finds every frame it asks for.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/widgets/Menu.h"
#include "profile/GameGroup.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "round/PausePageLayer.h"
#include "tests/game/round/PackRoundFixture.h"

namespace round_test {
namespace {

// One frame of each of the round's sheets: a pop, an idle face, a crying
// face, both halves of the fireworks and of the bomb blast.
struct SheetFrame {
    const char* sheet;
    const char* frame;
};
constexpr SheetFrame kRoundFrames[] = {
    {"bubbleBlast/bubblepic.plist", "30.png"},   {"bubbleBlast/bubblepic.plist", "biaoqing1_2.png"},
    {"bubbleBlast/bubblepic.plist", "cry1.png"}, {"bomb/newBomb.plist", "10002.png"},
    {"bomb/newBomb1.plist", "10011.png"},        {"bomb/bomb_effect-1.plist", "b01.png"},
    {"bomb/bomb_effect-2.plist", "b09.png"},
};
const char* const kDigitSheet = "font/VERORFont.plist";
const char* const kDigitFrame = "font/y7.png";

// A screen that loads the digit-font sheet when it is built, as the menu and
// the result screens do, and holds it for as long as it lives.
class DigitSheetScreen : public tide::Layer {
  public:
    static tide::Scene* scene() {
        tide::Scene* scene = tide::Scene::create();
        scene->addChild(tide::createAutoreleased<DigitSheetScreen>());
        return scene;
    }
    bool init() override {
        if (!tide::Layer::init()) return false;
        digits_ = tide::Engine::get().frames().useSheet(kDigitSheet, "font/VERORFont.png");
        return static_cast<bool>(digits_);
    }

  private:
    tide::FrameSheetUse digits_;
};

class SceneChangeSheets : public PackRoundTest {
  protected:
    tide::FrameCache& frames() { return h.engine().frames(); }
    // A round on screen past its go sign, with its shooter ready.
    GameScene* startedRound() {
        GameScene* round = nullptr;
        const bool started = runUntil(
            [&] {
                round = roundOnScreen();
                return round && round->isRoundStarted() && round->isShooterReady() &&
                       round->getFireSprite();
            },
            5);
        EXPECT_TRUE(started);
        return started ? round : nullptr;
    }
    // Pauses the round and presses the pause layer's button `tag`.
    void leaveByPause(GameScene* round, int tag) {
        h.tap({600, 920});
        ASSERT_TRUE(h.engine().runner().isPaused());
        auto* pause =
            dynamic_cast<PausePageLayer*>(round->getChildByTag(GameScene::kPauseLayerTag));
        ASSERT_NE(pause, nullptr);
        tapCentreOf(pause->getMenu()->getChildByTag(tag));
    }
    void expectRoundSheets() {
        for (const SheetFrame& f : kRoundFrames) {
            SCOPED_TRACE(f.frame);
            EXPECT_TRUE(frames().isSheetLoaded(f.sheet)) << f.sheet;
            EXPECT_NE(frames().findSpriteFrame(f.frame), nullptr);
        }
    }
    // A shot of the fire colour straight up into a pair of it under the top:
    // a group of three pops.
    void popAGroup(GameScene* round) {
        round->removeAllBubbles();
        // Column 0 holds row 10, so the board does not count as cleared.
        for (int r = 12; r >= 10; --r) round->addBubbleToCell(8, 0, r, r % 2 == 1);
        const int colour = 3;
        round->addBubbleToCell(colour, 4, 12, false);
        round->addBubbleToCell(colour, 5, 12, false);
        BubbleSprite* fire = round->getFireSprite();
        ASSERT_NE(fire, nullptr);
        fire->setBubbleType(colour);
        fire->setImage(BubbleSprite::imageForType(colour));
        const size_t before = round->getBubbleList().size();
        h.touchDown({350, 700});
        h.frames(1);
        h.touchUp({350, 700});
        h.advance(2);
        EXPECT_EQ(round->getBubbleList().size(), before - 2) << "the pair and the shot popped";
    }
    // Every sheet of the round is there; a pop, a fever's fireworks, a bomb's
    // blast and the crying faces of the end find every frame they ask for.
    void playWithEverySheet(GameScene* round) {
        expectRoundSheets();
        popAGroup(round);
        round->setBgSpriteDisPlayFrame(true);
        round->addBombEffect(round->getBubbleList().back().get());
        round->setallBubbleCry();
        h.advance(1);
        EXPECT_EQ(frames().missingFrameCount(), 0u);
    }
};

class LeavingARound : public SceneChangeSheets,
                      public ::testing::WithParamInterface<std::pair<const char*, int>> {};

// Out of a round by the pause layer, into the menu, a new round started from
// there, and its end into the result screen.
TEST_P(LeavingARound, EveryScreenAfterItFindsEveryFrameItAsksFor) {
    h.engine().runner().runWithScene(GameScene::scene());
    GameScene* first = startedRound();
    ASSERT_NE(first, nullptr);
    h.advance(1);
    leaveByPause(first, GetParam().second);
    // The first round is freed from here on; its address may come back for
    // the next one, so only the screen tells the two apart.
    first = nullptr;
    ASSERT_EQ(roundOnScreen(), nullptr) << "the next screen follows at once";
    h.advance(1);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);

    // A new round, as the menu's start brings it.
    h.engine().runner().replaceScene(GameScene::scene());
    GameScene* next = startedRound();
    ASSERT_NE(next, nullptr);
    playWithEverySheet(next);

    next->gameOverUI();
    h.advance(6);
    EXPECT_EQ(roundOnScreen(), nullptr);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(PauseButtons, LeavingARound,
                         ::testing::Values(std::make_pair("restart", PausePageLayer::kRestartTag),
                                           std::make_pair("main", PausePageLayer::kMainTag)),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(SceneChangeSheets, ARoundReplacedByANewRoundSharesNothingWithIt) {
    h.engine().runner().runWithScene(GameScene::scene());
    GameScene* first = startedRound();
    ASSERT_NE(first, nullptr);
    GameData::createGameData()->setScoreValue(500);
    h.engine().runner().replaceScene(GameScene::scene());
    GameScene* next = startedRound();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    // Well after the old round is gone.
    h.frames(3);
    GameData* data = GameData::createGameData();
    EXPECT_EQ(data->getScoreValue(), 0);
    EXPECT_TRUE(data->isDisplayedOn(next->getBoardLayer())) << "the old round took it away";
    EXPECT_EQ(dynamic_cast<tide::RecordingAudioEngine&>(h.engine().audio()).musicPath(),
              "music/bubble_bgm.ogg");
    playWithEverySheet(next);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(SceneChangeSheets, AScreenEnteredFromARoundKeepsItsSheetAndTheRoundsGo) {
    h.engine().runner().runWithScene(GameScene::scene());
    ASSERT_NE(startedRound(), nullptr);
    h.engine().runner().replaceScene(DigitSheetScreen::scene());
    h.frames(2);
    ASSERT_EQ(roundOnScreen(), nullptr);
    EXPECT_TRUE(frames().isSheetLoaded(kDigitSheet));
    EXPECT_NE(frames().findSpriteFrame(kDigitFrame), nullptr);
    // Nothing on screen uses the round's sheets any more.
    for (const SheetFrame& f : kRoundFrames)
        EXPECT_FALSE(frames().isSheetLoaded(f.sheet)) << f.sheet;

    // And back into a round: the screen's sheet goes with it, the round's come.
    h.engine().runner().replaceScene(GameScene::scene());
    GameScene* round = startedRound();
    ASSERT_NE(round, nullptr);
    EXPECT_FALSE(frames().isSheetLoaded(kDigitSheet));
    expectRoundSheets();
    popAGroup(round);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(SceneChangeSheets, TwoScreensOfOneSheetShareItUntilTheLastIsGone) {
    // Screen to screen directly: the new one loads the sheet before the old
    // one lets go of it.
    h.engine().runner().runWithScene(DigitSheetScreen::scene());
    h.frames(1);
    h.engine().runner().replaceScene(DigitSheetScreen::scene());
    h.frames(2);
    EXPECT_NE(frames().findSpriteFrame(kDigitFrame), nullptr);
    h.engine().runner().replaceScene(tide::Scene::create());
    h.frames(2);
    EXPECT_FALSE(frames().isSheetLoaded(kDigitSheet));
    EXPECT_EQ(frames().findSpriteFrame(kDigitFrame), nullptr);
}

}  // namespace
}  // namespace round_test
