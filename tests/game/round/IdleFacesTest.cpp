#include "round/IdleFaces.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/actions/CompositeActions.h"
#include "engine/services/FrameCache.h"
#include "engine/services/TextureCache.h"
#include "engine/widgets/Animate.h"
#include "round/BubbleSprite.h"
#include "support/EngineHarness.h"
#include "support/TempAssets.h"
#include "ui/RandomHelpers.h"

namespace {

constexpr int kPairs = 40;

class IdleFacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        assets.picture("bubbleImage/1.png", 60, 60);
        assets.frameSheet("faces.plist", "faces.png", {{"biaoqing1_2.png", {60, 60}}});
        sheet = harness.engine().frames().useSheet("faces.plist", "faces.png");
        scene = harness.runNewScene();
    }
    BubbleSprite* bubble() {
        BubbleSprite* made = BubbleSprite::spriteWithFile("bubbleImage/1.png", 1, 0, 0);
        scene->addChild(made);
        return made;
    }
    // A wait and then the two frames, 0.35 s each, forever: the action each
    // bubble used to run for its face, with its wait drawn the same way.
    void runFaceAction(BubbleSprite* on) {
        tide::SpriteFrame* face = harness.engine().frames().spriteFrameByName("biaoqing1_2.png");
        tide::RefPtr<tide::SpriteFrame> own(
            new tide::SpriteFrame(harness.engine().textures().addImage("bubbleImage/1.png")));
        own->release();
        const int wait = randfromto(3, 12);
        waits.insert(wait);
        auto* animation = tide::Animation::create({face, own.get()}, 0.35f);
        on->runAction(tide::RepeatForever::create(
            tide::Sequence::create({tide::DelayTime::create(static_cast<float>(wait)),
                                    tide::Animate::create(animation)})));
    }
    static bool sameFrame(const tide::Sprite* a, const tide::Sprite* b) {
        const tide::SpriteFrame* fa = a->getDisplayFrame();
        const tide::SpriteFrame* fb = b->getDisplayFrame();
        return fa->texture() == fb->texture() && fa->rect() == fb->rect();
    }

    tide::test::EngineHarness harness;
    tide::test::TempAssets assets;
    tide::FrameSheetUse sheet;
    tide::Scene* scene = nullptr;
    IdleFaces faces;
    std::set<int> waits;
};

// The faces show the same frames in the same frames of the game as the
// per-bubble actions they replace, for every wait, through a pause, a spell
// off the scene and a restart.
TEST_F(IdleFacesTest, ShowTheFramesAWaitThenAnimateActionShows) {
    faces.runOn(*scene);
    std::vector<BubbleSprite*> driven, acting;
    for (int i = 0; i < kPairs; ++i) {
        driven.push_back(bubble());
        acting.push_back(bubble());
    }
    harness.engine().random().seed(17);
    for (BubbleSprite* b : driven) faces.start(b);
    harness.engine().random().seed(17);
    for (BubbleSprite* b : acting) runFaceAction(b);
    ASSERT_EQ(waits, (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));

    const tide::SpriteFrame* face = harness.engine().frames().spriteFrameByName("biaoqing1_2.png");
    int faceFrames = 0;
    for (int frame = 1; frame <= 60 * 60; ++frame) {
        if (frame == 700)
            for (int i : {0, 1})
                for (BubbleSprite* b : {driven[i], acting[i]}) b->pauseSchedulerAndActions();
        if (frame == 777)
            for (int i : {0, 1})
                for (BubbleSprite* b : {driven[i], acting[i]}) b->resumeSchedulerAndActions();
        if (frame == 900)
            for (BubbleSprite* b : {driven[2], acting[2]}) {
                tide::RefPtr<BubbleSprite> keep(b);
                b->removeFromParentAndCleanup(false);
                scene->addChild(b);
            }
        if (frame == 1000) {
            harness.engine().random().seed(3);
            faces.start(driven[3]);
            harness.engine().random().seed(3);
            acting[3]->stopAllActions();
            runFaceAction(acting[3]);
        }
        harness.frames(1);
        for (int i = 0; i < kPairs; ++i) {
            ASSERT_TRUE(sameFrame(driven[i], acting[i])) << "pair " << i << ", frame " << frame;
            if (driven[i]->isFrameDisplayed(face)) ++faceFrames;
        }
    }
    // A minute of 40 faces: each shows at least 5 times, 21 frames each.
    EXPECT_GE(faceFrames, kPairs * 5 * 21);
    EXPECT_EQ(faces.faceCount(), static_cast<size_t>(kPairs));
    EXPECT_TRUE(driven[0]->hasIdleFace());
}

TEST_F(IdleFacesTest, GoWithTheirBubbleAndLeaveTheShownFrameWhenStopped) {
    faces.runOn(*scene);
    BubbleSprite* stopped = bubble();
    BubbleSprite* removed = bubble();
    BubbleSprite* kept = bubble();
    for (BubbleSprite* b : {stopped, removed, kept}) faces.start(b);
    EXPECT_EQ(faces.faceCount(), 3u);

    harness.advance(12);  // every face has shown at least once
    tide::SpriteFrame* shown = stopped->getDisplayFrame();
    stopped->stopIdleFace();
    EXPECT_FALSE(stopped->hasIdleFace());
    harness.advance(12);
    EXPECT_EQ(stopped->getDisplayFrame(), shown);

    // Removal with clean-up stops the face as it stopped the bubble's actions.
    {
        tide::RefPtr<BubbleSprite> keep(removed);
        removed->removeFromParent();
        EXPECT_FALSE(removed->hasIdleFace());
    }
    EXPECT_EQ(faces.faceCount(), 1u);

    // A destroyed bubble is forgotten; gone faces leave their bubbles bare.
    {
        IdleFaces other;
        other.runOn(*scene);
        other.start(kept);
        EXPECT_EQ(faces.faceCount(), 0u) << "a restart elsewhere moves the face";
        EXPECT_EQ(other.faceCount(), 1u);
    }
    EXPECT_FALSE(kept->hasIdleFace());
    harness.frames(2);  // the gone faces' clock leaves its host
    kept->removeFromParent();
    harness.frames(1);
    EXPECT_EQ(scene->numberOfRunningActions(), 1u) << "only the clock of `faces` is left";
}

TEST_F(IdleFacesTest, TheBigDuckGetsNone) {
    BubbleSprite* duck = bubble();
    duck->setBubbleType(kDuckBubble);
    faces.start(duck);
    EXPECT_FALSE(duck->hasIdleFace());
    EXPECT_EQ(faces.faceCount(), 0u);
}

}  // namespace
