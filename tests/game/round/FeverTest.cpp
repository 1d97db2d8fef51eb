#include <gtest/gtest.h>

#include "engine/core/actions/CompositeActions.h"
#include "profile/GameLanguage.h"
#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

using tide::PlaybackState;

class Fever : public FeverRoundTest {
  protected:
    SoundMgr* sound() { return SoundMgr::createSoundMgr(); }

    PlaybackState feverLoopState() {
        const int handle = sound()->getFeverEffect();
        if (handle <= 0) return PlaybackState::Stopped;
        return audio().effectState(static_cast<unsigned>(handle));
    }

    bool hasFireWorks() const {
        tide::Sprite* bg = background();
        return bg && (bg->getChildByTag(GameScene::kLeftFireWorksTag) ||
                      bg->getChildByTag(GameScene::kRightFireWorksTag));
    }

    // The fever look and sound are all on, or all off; the round music
    // paused under the fever loop, or playing again.
    void expectFeverLook(bool on, bool checkMusic = true) {
        EXPECT_EQ(pictureOf(background()),
                  on ? "UIImage/gameBgWithBomb.jpg" : "UIImage/gameBg.jpg");
        EXPECT_EQ(hasFireWorks(), on);
        EXPECT_EQ(feverLoopState(), on ? PlaybackState::Playing : PlaybackState::Stopped);
        if (checkMusic) {
            EXPECT_EQ(audio().backgroundMusicState(),
                      on ? PlaybackState::Paused : PlaybackState::Playing);
        }
    }

    int feverVoices() { return countPlayed("effect/android/bubble_fever_start_vo.ogg"); }

    static bool isBomb(const BubbleSprite* bubble) {
        return bubble && bubble->getBubbleType() == kBombBubble &&
               bubble->getImage() == "bubbleImage/bomb.png";
    }
};

TEST_F(Fever, TheThirdPoppingShotStartsItAndTwoBombShotsEndIt) {
    startRound();
    buildPairs();
    expectFeverLook(false);

    // Streak, combo and score after each popping shot: the credit uses the
    // combo from before the shot's combo step.
    struct Step {
        int streak;
        int combo;
        int score;
    };
    const Step steps[] = {{1, 1, 360}, {2, 2, 720}, {3, 3, 1170}};
    for (int shot = 0; shot < 3; ++shot) {
        waitReady();
        popPair(shot);
        SCOPED_TRACE(shot);
        EXPECT_EQ(round->getPopStreak(), steps[shot].streak);
        EXPECT_EQ(data()->getCombomValue(), steps[shot].combo);
        EXPECT_EQ(data()->getScoreValue(), steps[shot].score);
        EXPECT_EQ(round->isFeverOn(), shot == 2);
    }

    // The bomb takes the empty fire slot instead of a refill; the bench bubble stays.
    tide::RefPtr<BubbleSprite> bomb = round->getFireSprite();
    ASSERT_TRUE(isBomb(bomb.get()));
    EXPECT_EQ(bomb->getTag(), GameScene::kFireTag);
    ASSERT_NE(round->getBenchSprite(), nullptr);
    EXPECT_LT(round->getBenchSprite()->getBubbleType(), kFirstSpecialBubble);
    EXPECT_FALSE(round->isShooterReady());
    expectFeverLook(true);
    EXPECT_EQ(flashes().size(), 1u);
    EXPECT_EQ(feverVoices(), 0);

    // First bomb: counted, the fever goes on and the next bomb comes.
    waitReady();
    shootInto(1, 11);
    EXPECT_EQ(feverVoices(), 1);
    EXPECT_TRUE(round->isFeverOn());
    EXPECT_EQ(round->getPopStreak(), 2);
    BubbleSprite* second = round->getFireSprite();
    ASSERT_TRUE(isBomb(second));
    EXPECT_NE(second, bomb.get());
    expectFeverLook(true);
    // Bomb and four top bubbles, at combo 3.
    EXPECT_EQ(data()->getScoreValue(), 1170 + 5 * 192);

    // Second bomb: the fever ends when it is fired, its look when it has settled.
    waitReady();
    shootInto(6, 11);
    EXPECT_EQ(feverVoices(), 2);
    EXPECT_FALSE(round->isFeverOn());
    EXPECT_EQ(round->getPopStreak(), 0);
    expectFeverLook(false);
    EXPECT_EQ(sound()->getFeverEffect(), -1);
    // The explosions changed neither streak nor combo.
    EXPECT_EQ(data()->getCombomValue(), 3);
    EXPECT_EQ(data()->getScoreValue(), 1170 + 2 * 5 * 192);

    // The shooter is refilled normally, and a new streak starts from one.
    waitReady();
    ASSERT_NE(round->getFireSprite(), nullptr);
    EXPECT_LT(round->getFireSprite()->getBubbleType(), kFirstSpecialBubble);
    place(1, 4, 11);
    place(1, 5, 11);
    shootInto(4, 10, 1);
    EXPECT_EQ(round->getPopStreak(), 1);
    EXPECT_FALSE(round->isFeverOn());
    expectFeverLook(false);
}

TEST_F(Fever, AMissBetweenPoppingShotsResetsStreakAndCombo) {
    startRound();
    buildPairs();
    for (int shot = 0; shot < 2; ++shot) {
        waitReady();
        popPair(shot);
    }
    ASSERT_EQ(round->getPopStreak(), 2);
    ASSERT_EQ(data()->getCombomValue(), 2);

    // A colour 4 beside the colour-3 pair pops nothing.
    waitReady();
    shootInto(8, 10, 4);
    EXPECT_EQ(round->getPopStreak(), 0);
    EXPECT_EQ(data()->getCombomValue(), 1);

    // So the next popping shot is the first of a new streak, not a fever.
    waitReady();
    const int before = data()->getScoreValue();
    popPair(2);
    EXPECT_EQ(round->getPopStreak(), 1);
    EXPECT_FALSE(round->isFeverOn());
    EXPECT_EQ(data()->getScoreValue() - before, 360);
    waitReady();
    EXPECT_LT(round->getFireSprite()->getBubbleType(), kFirstSpecialBubble);
    expectFeverLook(false);
}

TEST_F(Fever, NoFeverStartsDuringLastCrazy) {
    startRound();
    buildPairs();
    for (int shot = 0; shot < 2; ++shot) {
        waitReady();
        popPair(shot);
    }
    waitReady();
    // No power or colour uses: last crazy goes straight to the game-over overlay.
    round->startLastCrazy();
    ASSERT_TRUE(round->isLastCrazyOn());

    // A third popping group while it runs.
    BubbleSprite* last = place(3, 6, 10);
    round->findSameBubble(last);
    EXPECT_EQ(round->getMatchList().size(), 3u);
    EXPECT_EQ(round->getPopStreak(), 3);
    EXPECT_FALSE(round->isFeverOn());
    for (const BubbleSprite* slot : {round->getFireSprite(), round->getBenchSprite()})
        EXPECT_FALSE(slot && slot->getBubbleType() == kBombBubble);
    expectFeverLook(false, false);
    EXPECT_TRUE(flashes().empty());
}

TEST_F(Fever, LastCrazySwitchesARunningFeversLookAndMusicOff) {
    startRound();
    earnFever();
    expectFeverLook(true);
    round->startLastCrazy();
    expectFeverLook(false, false);
}

TEST_F(Fever, TheFeverLookShowsTwoMirroredLoopingFireworks) {
    startRound();
    round->setBgSpriteDisPlayFrame(true);
    // Switched on twice, it still shows one pair and plays one loop.
    round->setBgSpriteDisPlayFrame(true);
    tide::Sprite* bg = background();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(pictureOf(bg), "UIImage/gameBgWithBomb.jpg");
    EXPECT_EQ(bg->getContentSize(), tide::Size(640, 1136));
    EXPECT_EQ(bg->getChildrenCount(), 2u);
    auto* left = dynamic_cast<tide::Sprite*>(bg->getChildByTag(GameScene::kLeftFireWorksTag));
    auto* right = dynamic_cast<tide::Sprite*>(bg->getChildByTag(GameScene::kRightFireWorksTag));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->getAnchorPoint(), tide::Vec2(0, 0));
    EXPECT_EQ(left->getPosition(), tide::Vec2(0, 0));
    EXPECT_FALSE(left->isFlipX());
    EXPECT_EQ(right->getAnchorPoint(), tide::Vec2(1, 0));
    EXPECT_EQ(right->getPosition(), tide::Vec2(640, 0));
    EXPECT_TRUE(right->isFlipX());
    tide::FrameCache& frames = harness.engine().frames();
    for (tide::Sprite* fireWorks : {left, right}) {
        EXPECT_FLOAT_EQ(fireWorks->getScale(), 1.2f);
        EXPECT_EQ(fireWorks->getZOrder(), 0);
        // Made from the first frame; the loop takes over from the next frame on.
        EXPECT_TRUE(fireWorks->isFrameDisplayed(frames.spriteFrameByName("10001.png")));
        EXPECT_EQ(fireWorks->numberOfRunningActions(), 1u);
    }
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Paused);
    int loops = 0;
    for (const std::string& path : audio().playedEffects())
        if (path == "music/bubble_fever_fire.ogg") ++loops;
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(feverLoopState(), PlaybackState::Playing);

    // Frames 10002 to 10020, a tenth of a second each, round and round.
    harness.advance(0.35);
    EXPECT_TRUE(left->isFrameDisplayed(frames.spriteFrameByName("10005.png")));
    harness.advance(1.5);
    EXPECT_TRUE(left->isFrameDisplayed(frames.spriteFrameByName("10020.png")));
    harness.advance(0.1);
    for (tide::Sprite* fireWorks : {left, right})
        EXPECT_TRUE(fireWorks->isFrameDisplayed(frames.spriteFrameByName("10002.png")));

    tide::RefPtr<tide::Sprite> keepLeft = left;
    round->setBgSpriteDisPlayFrame(false);
    EXPECT_EQ(pictureOf(bg), "UIImage/gameBg.jpg");
    EXPECT_EQ(bg->getContentSize(), tide::Size(640, 1136));
    EXPECT_EQ(bg->getChildrenCount(), 0u);
    EXPECT_EQ(keepLeft->getParent(), nullptr);
    EXPECT_EQ(keepLeft->numberOfRunningActions(), 0u);
    EXPECT_EQ(feverLoopState(), PlaybackState::Stopped);
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Playing);
}

TEST_F(Fever, TouchesAreOffWhileTheBombJumpsIntoTheFireSlot) {
    startRound();
    buildPairs();
    for (int shot = 0; shot < 3; ++shot) {
        waitReady();
        popPair(shot);
    }
    BubbleSprite* bomb = round->getFireSprite();
    ASSERT_TRUE(isBomb(bomb));
    // It starts on the bench, with its fuse spark flickering on its corner.
    EXPECT_EQ(bomb->getPosition(), tide::Vec2(60, 120));
    EXPECT_EQ(bomb->getZOrder(), 1000);
    ASSERT_EQ(bomb->getChildrenCount(), 1u);
    auto* spark = dynamic_cast<tide::Sprite*>(bomb->getChildren()[0].get());
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getPosition(), tide::Vec2(60, 60));
    EXPECT_EQ(spark->numberOfRunningActions(), 1u);

    // Until it lands no touch aims or fires, whenever it comes.
    int frames = 0;
    while (!round->isShooterReady() && frames < 60) {
        EXPECT_NE(bomb->getPosition(), tide::Vec2(350, 120));
        shootAt({350, 600});
        ++frames;
        EXPECT_EQ(round->getFlyingBubble(), nullptr);
        EXPECT_FALSE(round->isShotInFlight());
        EXPECT_EQ(round->getFireSprite(), bomb);
    }
    // 0.15 s of wait and 0.15 s of jump.
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 19);
    EXPECT_EQ(bomb->getPosition(), tide::Vec2(350, 120));
    EXPECT_FLOAT_EQ(bomb->getRotation(), 360);

    shootAt({350, 600});
    ASSERT_NE(round->getFlyingBubble(), nullptr);
    EXPECT_EQ(round->getFlyingBubble()->getBubbleType(), kBombBubble);
}

TEST_F(Fever, APetFeverCountsItsOwnTwoShotsBeforeTheComboFever) {
    startRound();
    EXPECT_FALSE(round->isPetFeverOn());
    EXPECT_EQ(round->getPetFeverShotsLeft(), 0);
    earnFever();
    round->getFeverSata();
    EXPECT_TRUE(round->isPetFeverOn());
    EXPECT_EQ(round->getPetFeverShotsLeft(), 2);

    // Each shot is the pet fever's while it lasts: the combo fever waits.
    for (int left : {1, 0}) {
        round->feverShotFired();
        EXPECT_EQ(round->getPetFeverShotsLeft(), left);
        EXPECT_EQ(round->isPetFeverOn(), left > 0);
        EXPECT_EQ(round->getPopStreak(), 3);
        EXPECT_TRUE(round->isFeverOn());
    }
    EXPECT_EQ(feverVoices(), 2);
    // Then the combo fever counts again.
    round->feverShotFired();
    EXPECT_EQ(round->getPopStreak(), 2);
    EXPECT_EQ(feverVoices(), 3);

    round->getFeverSata();
    round->outFeverSata();
    EXPECT_FALSE(round->isPetFeverOn());
    EXPECT_EQ(round->getPetFeverShotsLeft(), 0);
}

TEST_F(Fever, WithoutAnyFeverAShotCountsNothing) {
    startRound();
    round->setPopStreak(2);
    round->feverShotFired();
    EXPECT_EQ(round->getPopStreak(), 2);
    EXPECT_EQ(feverVoices(), 0);
}

// The real asset pack has every picture, frame and sound a fever and its
// bombs ask for.
TEST_F(Fever, AFeverAndItsBombsFindEverythingInThePack) {
    harness.engine().resources().setSearchPaths({ZX_ASSET_DIR});
    harness.engine().resources().setLanguage(GameLanguage::kBase);
    startRound();
    harness.engine().resources().resetMissing();
    harness.engine().frames().resetMissingFrames();

    earnFever();
    shootInto(1, 11);
    waitReady();
    shootInto(6, 11);
    harness.advance(1.0);
    EXPECT_FALSE(round->isFeverOn());
    EXPECT_EQ(harness.engine().missingResourceCount(), 0u);
    for (const std::string& name : harness.engine().resources().missingNames())
        ADD_FAILURE() << "missing " << name;
    for (const std::string& name : harness.engine().frames().missingFrameNames())
        ADD_FAILURE() << "missing frame " << name;
}

}  // namespace
}  // namespace round_test
