/*
 * Pauses rounds in different states and checks what stands still, what comes back on continue and
 * what is torn down on leaving. A test brings the round into a state with the board helpers,
 * pauses by the button or the back key, and reads the outcome from the round, its layers and the
 * audio engine. In the music tests the sound manager's handles for the fever and caution loops are
 * read before the pause and looked at again afterwards, so the same loops must go quiet and
 * return.
 */
#include <gtest/gtest.h>

#include "engine/widgets/Menu.h"
#include "screens/MenuScene.h"
#include "support/CaseName.h"
#include "tests/game/round/FlowFixture.h"

namespace round_test {
namespace {

class Pause : public FlowTest {
  protected:
    tide::Menu* pauseMenu() const {
        // Null when the tagged node is absent or is no menu, so a test asserts on it before using
        // it.
        return dynamic_cast<tide::Menu*>(onBoard(GameScene::kPauseMenuTag));
    }

    // The sound manager's handles are signed and -1 means no loop. A plain cast would turn -1 into
    // a huge unsigned handle, so anything not above 0 is looked up as 0.
    tide::PlaybackState effectState(int handle) {
        return audio().effectState(handle > 0 ? static_cast<unsigned>(handle) : 0);
    }

    // Three popping shots in a row, straight up into a yellow pair each time:
    // the third starts the combo fever.
    void popThreeInARow() {
        holdRowTen(round);
        // Each pass lays a fresh pair in row 12, because the shot before popped the last one. Pair
        // and shot share type 1 and make a group of three.
        for (int i = 0; i < 3; ++i) {
            place(1, 5, 12);
            place(1, 6, 12);
            loadShooter(1);
            shootAt({350, 600});
            flyUntilSettled();
            harness.advance(0.5);
        }
    }
};

TEST_F(Pause, PausingFreezesTheRoundExactlyUntilContinue) {
    startRound();
    clearBoard();
    holdRowTen(round);
    ASSERT_NE(pauseMenu(), nullptr);
    EXPECT_EQ(pauseMenu()->getZOrder(), 2000);
    harness.advance(1);
    loadShooter(2);
    shootAt({350, 600});
    // Two frames put the shot in the air without landing it; the frozen position below needs a
    // bubble that is still flying.
    harness.frames(2);
    ASSERT_NE(round->getFlyingBubble(), nullptr);

    harness.tap(kPauseButton);
    EXPECT_TRUE(paused());
    ASSERT_NE(pauseLayer(), nullptr);
    EXPECT_EQ(pauseLayer()->getZOrder(), 10);
    EXPECT_FALSE(round->getBoardLayer()->isVisible());
    EXPECT_FALSE(pauseMenu()->isEnabled());
    EXPECT_EQ(audio().backgroundMusicState(), tide::PlaybackState::Paused);
    // Both values are read after the pause took hold, so movement before it cannot blur the
    // comparison.
    const tide::Vec2 shot = round->getFlyingBubble()->getPosition();
    const float seconds = round->getRoundSeconds();

    // Far past the first push: nothing moves, no second is counted.
    harness.advance(30);
    EXPECT_EQ(round->getFlyingBubble()->getPosition(), shot);
    EXPECT_FLOAT_EQ(round->getRoundSeconds(), seconds);
    EXPECT_EQ(round->getRowPushCount(), 0);
    // A pause holds the timer but leaves it scheduled; leaving the round is what removes it.
    EXPECT_TRUE(round->isScheduled(GameScene::kRowTimer));
    // Touches reach neither the board nor the pause button under the layer.
    harness.tap({100, 300});
    // A touch taken by the board would have set the aim line timer going.
    EXPECT_FALSE(round->isScheduled(GameScene::kAimLineTimer));
    harness.tap(kPauseButton);
    // A second pause layer would make this four.
    EXPECT_EQ(round->getChildrenCount(), 3u);  // background, board layer, pause layer

    harness.tap(kContinueButton);
    EXPECT_FALSE(paused());
    EXPECT_EQ(pauseLayer(), nullptr);
    EXPECT_TRUE(round->getBoardLayer()->isVisible());
    EXPECT_TRUE(pauseMenu()->isEnabled());
    EXPECT_EQ(audio().backgroundMusicState(), tide::PlaybackState::Playing);
    // The round goes on from where it stood.
    harness.frames(1);
    // One frame carries the shot 40 units straight up. A round that made up for the 30 paused
    // seconds would be somewhere else.
    EXPECT_EQ(round->getFlyingBubble()->getPosition(), shot + tide::Vec2(0, 40));
    harness.advance(1);
    // A second and one frame have run since continue, yet exactly 1 is expected: the count moves
    // in whole seconds, not by frame time.
    EXPECT_FLOAT_EQ(round->getRoundSeconds(), seconds + 1);
}

// The two flags are independent; the suite runs all four mixes.
struct MusicCase {
    bool fever;
    bool nearDeath;
};

class PauseMusic : public Pause, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(PauseMusic, ContinueResumesTheFeverOrTheRoundMusicAndTheWarning) {
    startRound();
    clearBoard();
    if (GetParam().fever) {
        popThreeInARow();
        ASSERT_TRUE(round->isFeverOn());
    }
    if (GetParam().nearDeath) {
        // One bubble in row 2 is low enough for the warning. The check is called by hand, so no
        // shot has to land first.
        place(2, 0, 2);
        round->deathLineLogic();
    }
    SoundMgr* sound = SoundMgr::createSoundMgr();
    const int fever = sound->getFeverEffect();
    const int caution = sound->getCautionEffect();
    // Proves that the wanted loops, and no others, run before the pause; the checks further down
    // rely on it.
    ASSERT_EQ(fever > 0, GetParam().fever);
    ASSERT_EQ(caution > 0, GetParam().nearDeath);

    harness.pressBack();
    ASSERT_TRUE(paused());
    EXPECT_EQ(audio().backgroundMusicState(), tide::PlaybackState::Paused);
    if (GetParam().fever) {
        EXPECT_EQ(effectState(fever), tide::PlaybackState::Paused);
    }
    if (GetParam().nearDeath) {
        EXPECT_EQ(effectState(caution), tide::PlaybackState::Paused);
    }

    harness.tap(kContinueButton);
    ASSERT_FALSE(paused());
    if (GetParam().fever) {
        EXPECT_EQ(effectState(fever), tide::PlaybackState::Playing);
        // During the fever its loop takes the place of the round music, so continue must not wake
        // both.
        EXPECT_EQ(audio().backgroundMusicState(), tide::PlaybackState::Paused);
    } else {
        EXPECT_EQ(audio().backgroundMusicState(), tide::PlaybackState::Playing);
    }
    if (GetParam().nearDeath) {
        EXPECT_EQ(effectState(caution), tide::PlaybackState::Playing);
    }
}

INSTANTIATE_TEST_SUITE_P(Music, PauseMusic,
                         ::testing::Values(MusicCase{false, false}, MusicCase{false, true},
                                           MusicCase{true, false}, MusicCase{true, true}),
                         [](const auto& info) {
                             // GoogleTest needs a distinct name for each case, hence both flags go
                             // into it.
                             return tide::test::caseName(
                                 info.param.fever ? "Fever" : "NoFever",
                                 info.param.nearDeath ? "NearDeath" : "Safe");
                         });

struct FeverEndCase {
    const char* name;
    bool lastCrazy;  // else the second fever bomb is in the air
};

class PauseAtTheFeverEnd : public Pause, public ::testing::WithParamInterface<FeverEndCase> {};

// The fever's own flag and its music part at its end: the music that plays
// when the round is paused is the music that plays again on continue.
TEST_P(PauseAtTheFeverEnd, ContinueBringsBackTheMusicThatWasPlaying) {
    PropsController* props = PropsController::createPropsController();
    props->setColorBubbleProp(true);
    props->setColorBubbleCount(1);
    startRound();
    clearBoard();
    popThreeInARow();
    ASSERT_TRUE(round->isFeverOn());
    // Two ways to the fever's end: here the flag is still set while the last crazy waits, in the
    // other branch it is already off.
    if (GetParam().lastCrazy) {
        profile()->setHightScore(10000000);
        pushIntoRowZero();
        ASSERT_TRUE(round->isLastCrazyWaiting());
        ASSERT_TRUE(round->isFeverOn());
    } else {
        for (int shot = 0; shot < 2; ++shot) {
            // Waits for the last shot to land and the shooter to refill. The limit of 120 frames
            // lets a stuck round fail at the next assertion instead of hanging.
            for (int i = 0; i < 120 && (round->isShotInFlight() || !round->isShooterReady()); ++i)
                harness.frames(1);
            ASSERT_EQ(round->getFireSprite()->getBubbleType(), kBombBubble);
            shootAt({350, 600});
        }
        // The loop does not wait after its second shot, so that bomb is still flying here.
        harness.frames(2);
        ASSERT_TRUE(round->isShotInFlight());
        ASSERT_FALSE(round->isFeverOn());
    }
    SoundMgr* sound = SoundMgr::createSoundMgr();
    const int fever = sound->getFeverEffect();
    const tide::PlaybackState music = audio().backgroundMusicState();
    const tide::PlaybackState loop = effectState(fever);
    // One of them plays: the fever loop until the fever's look goes.
    ASSERT_NE(music == tide::PlaybackState::Playing, loop == tide::PlaybackState::Playing);

    harness.pressBack();
    ASSERT_TRUE(paused());
    // Only silence is asked for: whichever of the two was not playing before need not be in the
    // Paused state.
    EXPECT_NE(audio().backgroundMusicState(), tide::PlaybackState::Playing);
    EXPECT_NE(effectState(fever), tide::PlaybackState::Playing);

    harness.tap(kContinueButton);
    ASSERT_FALSE(paused());
    EXPECT_EQ(audio().backgroundMusicState(), music);
    EXPECT_EQ(effectState(fever), loop);
}

INSTANTIATE_TEST_SUITE_P(Ends, PauseAtTheFeverEnd,
                         ::testing::Values(FeverEndCase{"LastCrazy", true},
                                           FeverEndCase{"SecondBombInTheAir", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pause, TheBackKeyPausesOnlyARunningRoundWithNothingOverIt) {
    buildRound();
    // Half a second in, the opening still runs and the key must do nothing.
    harness.frames(30);
    harness.pressBack();
    EXPECT_FALSE(paused());
    EXPECT_EQ(pauseLayer(), nullptr);

    harness.advance(2.5);
    ASSERT_TRUE(round->isRoundStarted());
    harness.pressBack();
    EXPECT_TRUE(paused());
    PausePageLayer* first = pauseLayer();
    ASSERT_NE(first, nullptr);
    // A second press while the pause layer is shown changes nothing.
    harness.pressBack();
    EXPECT_TRUE(paused());
    // The same pointer rules out a layer closed and opened anew; the count of three rules out a
    // second one on top.
    EXPECT_EQ(pauseLayer(), first);
    EXPECT_EQ(round->getChildrenCount(), 3u);  // background, board layer, pause layer
}

TEST_F(Pause, TheBackKeyDoesNothingWhileTheRevivePanelIsShown) {
    startRound();
    data()->setScoreValue(10);
    pushIntoRowZero();
    ASSERT_NE(revivePanel(), nullptr);
    harness.pressBack();
    EXPECT_FALSE(paused());
    // The key must not close the panel either.
    EXPECT_NE(revivePanel(), nullptr);
    EXPECT_EQ(pauseLayer(), nullptr);
}

struct LeaveCase {
    const char* name;
    tide::Vec2 button;
};

class PauseLeave : public Pause, public ::testing::WithParamInterface<LeaveCase> {};

// Both buttons end on the main menu, the one named restart included.
TEST_P(PauseLeave, LeavesTheRoundForTheFrontScreen) {
    startRound();
    clearBoard();
    fillRow(3, 12);
    place(2, 0, 2);
    round->deathLineLogic();
    ASSERT_GT(SoundMgr::createSoundMgr()->getCautionEffect(), 0);
    harness.tap(kPauseButton);
    ASSERT_TRUE(paused());
    // Kept for comparing addresses only; the old scene may be gone after the next frame.
    tide::Scene* roundScene = running();

    harness.tap(GetParam().button);
    EXPECT_FALSE(paused());
    // The old round still exists until the next frame, so it has to be questioned here, before the
    // pointer is dropped.
    EXPECT_FALSE(harness.engine().touches().hasDelegate(round));
    EXPECT_FALSE(round->isScheduled(GameScene::kRowTimer));
    EXPECT_FALSE(round->isScheduled(GameScene::kSecondsTimer));
    EXPECT_EQ(audio().musicPath(), "music/bubble_lobby.ogg");
    EXPECT_EQ(SoundMgr::createSoundMgr()->getCautionEffect(), -1);
    EXPECT_EQ(SoundMgr::createSoundMgr()->getFeverEffect(), -1);
    // The main menu replaces the round at once, with nothing in between; the
    // old round is released with the frame.
    EXPECT_NE(running(), roundScene);
    // Searches the running scene anew on each call, so the second call shows that the same menu is
    // still up.
    auto menuOnScreen = [this]() -> MenuScene* {
        for (const auto& child : running()->getChildren())
            if (auto* found = dynamic_cast<MenuScene*>(child.get())) return found;
        return nullptr;
    };
    MenuScene* menu = menuOnScreen();
    ASSERT_NE(menu, nullptr);
    // The coming frames release the old round; the fixture must not keep a pointer to it.
    round = nullptr;
    harness.frames(2);
    EXPECT_EQ(menuOnScreen(), menu);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PauseLeave,
                         ::testing::Values(LeaveCase{"restart", {320, 480}},
                                           LeaveCase{"main", {320, 364}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace round_test
