/*
 * Checks that a sprite takes its size from the picture or sheet frame it shows, and that
 * animations change that picture on time. The tests write pictures of known sizes and then read
 * the content size back, so the size serves as the sign of which picture is showing.
 */
#include <gtest/gtest.h>

#include "engine/core/actions/CompositeActions.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/Sprite.h"
#include "support/EngineHarness.h"
#include "support/TempAssets.h"

namespace tide {
namespace {

class SpriteTest : public ::testing::Test {
  protected:
    test::EngineHarness h;
    test::TempAssets assets;
};

TEST_F(SpriteTest, ContentSizeComesFromThePictureInTheLogicBackend) {
    assets.picture("bubbleImage/3.png", 60, 60);
    assets.picture("splash/splash1.png", 640, 1136);
    Sprite* bubble = Sprite::create("bubbleImage/3.png");
    EXPECT_EQ(bubble->getContentSize(), Size(60, 60));
    EXPECT_EQ(bubble->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Sprite* splash = Sprite::create("splash/splash1.png");
    EXPECT_EQ(splash->getContentSize(), Size(640, 1136));
    // With a rectangle the sprite takes the size of the cut, not that of the 60 x 60 picture.
    Sprite* cut = Sprite::create("bubbleImage/3.png", Rect(0, 0, 30, 20));
    EXPECT_EQ(cut->getContentSize(), Size(30, 20));
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteAndIsCountedOnce) {
    Sprite* a = Sprite::create("nowhere.png");
    Sprite* b = Sprite::create("nowhere.png");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->hasTexture());
    EXPECT_EQ(b->getContentSize(), Size());
    Sprite* frame = Sprite::createWithSpriteFrameName("no_such_frame.png");
    EXPECT_FALSE(frame->hasTexture());
    // Two sprites asked for the same missing file, which counts once; the missing frame name is
    // the second.
    EXPECT_EQ(h.engine().missingResourceCount(), 2u);
}

TEST_F(SpriteTest, FramesFromASheetAndChangingTheDisplayedFrame) {
    assets.frameSheet("bomb/newBomb.plist", "bomb/newBomb.png",
                      {{"b01.png", Size(90, 100)}, {"b02.png", Size(80, 70)}});
    ASSERT_TRUE(
        h.engine().frames().addSpriteFramesWithFile("bomb/newBomb.plist", "bomb/newBomb.png"));
    Sprite* s = Sprite::createWithSpriteFrameName("b01.png");
    EXPECT_EQ(s->getContentSize(), Size(90, 100));
    // The same sprite goes from 90 x 100 to 80 x 70, so the size follows the new frame instead of
    // staying as created.
    s->setDisplayFrame(h.engine().frames().spriteFrameByName("b02.png"));
    EXPECT_EQ(s->getContentSize(), Size(80, 70));
    EXPECT_TRUE(s->isFrameDisplayed(h.engine().frames().spriteFrameByName("b02.png")));
}

TEST_F(SpriteTest, AnimationShowsEachFrameForItsDelayAndCanRestore) {
    // Widths of 10, 20 and 30, with 5 for the idle picture, make each one recognisable by width
    // alone.
    for (int i = 1; i <= 3; ++i)
        assets.picture("loading/f" + std::to_string(i) + ".png", 10 * i, 10);
    assets.picture("idle.png", 5, 5);
    Scene* scene = h.runNewScene();
    Sprite* s = Sprite::create("idle.png");
    scene->addChild(s);
    Animation* animation =
        Animation::createWithFiles({"loading/f1.png", "loading/f2.png", "loading/f3.png"}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    s->runAction(Animate::create(animation));
    // A frame is a sixtieth of a second. The steps add up to 1, 7, 13 and 18 frames, and 18 / 60 =
    // 0.3 s is the full length of three delays of 0.1 s.
    h.frames(1);
    EXPECT_EQ(s->getContentSize().width, 10);
    h.frames(6);  // 0.116 s: second frame
    EXPECT_EQ(s->getContentSize().width, 20);
    h.frames(6);  // 0.216 s: third
    EXPECT_EQ(s->getContentSize().width, 30);
    h.frames(5);  // 0.3 s: done, back to the picture it showed before
    EXPECT_EQ(s->getContentSize().width, 5);
}

TEST_F(SpriteTest, LoopingAnimationForever) {
    for (int i = 1; i <= 2; ++i) assets.picture("f" + std::to_string(i) + ".png", 10 * i, 10);
    Scene* scene = h.runNewScene();
    Sprite* s = Sprite::create("f1.png");
    scene->addChild(s);
    s->runAction(RepeatForever::create(
        Animate::create(Animation::createWithFiles({"f1.png", "f2.png"}, 0.12f))));
    // One loop lasts 2 x 0.12 = 0.24 s. The extra 0.13 s is just past the first delay, so timing
    // lost or gained at each restart could show the wrong width.
    h.advance(0.24 * 10 + 0.13);  // ten loops, then into the second frame
    EXPECT_EQ(s->getContentSize().width, 20);
}

}  // namespace
}  // namespace tide
