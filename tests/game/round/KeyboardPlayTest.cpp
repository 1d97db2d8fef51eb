/*
 * Plays the round with keys instead of touches, both on the board and over the revive and pause
 * pop-ups. Key events go to a KeyboardControl, which acts on them when its frame is stepped, just
 * before the engine's frame. On the board the arrows turn the aim, Space shoots and Down swaps.
 * Over a pop-up the same keys move a focus ring among its buttons, and a button is pressed only
 * after the focus has rested for some frames.
 */
#include <gtest/gtest.h>

#include "engine/widgets/KeyboardControl.h"
#include "tests/game/round/FlowFixture.h"

namespace round_test {
namespace {

// The round played from the keyboard, as the desktop window hands the keys
// on: each frame the keyboard steps before the engine does.
class KeyboardPlay : public FlowTest {
  protected:
    // Keys step only here. harness.advance moves the engine alone, so the tests use it to let
    // animations finish without any keyboard step.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            keys.stepFrame();
            harness.frames(1);
        }
    }
    // Press and release both arrive before the single frame that follows, so a tap must work even
    // if the key is already up by then.
    void tap(tide::KeyCode key, bool shift = false) {
        keys.keyPressed(key, shift, false);
        keys.keyReleased(key);
        frames(1);
    }
    // No frame runs after the release, so a caller sees the state as the held key left it.
    void hold(tide::KeyCode key, int frameCount) {
        keys.keyPressed(key, false, false);
        frames(frameCount);
        keys.keyReleased(key);
    }
    // Whether every focus candidate lies inside `layer`.
    bool onlyInside(tide::Node* layer) const {
        // Climbs from each candidate to the root, and the layer itself counts as inside. With no
        // candidates the answer is true, so a caller who needs some must check for that
        // separately.
        for (const tide::FocusTarget& t : keys.focus().candidates()) {
            tide::Node* n = t.node;
            while (n && n != layer) n = n->getParent();
            if (!n) return false;
        }
        return true;
    }

    // A round that ends above the high score with rubies enough for a revive:
    // the revive panel waits for an answer. `rubies`: what the player holds.
    void openRevivePanel(int& rubies) {
        // The score of 10 against a high score of 0 and the three rubies meet the conditions for
        // the panel. The count is returned through a reference because the assertion needs a void
        // function, and callers wrap the call so that a failure here stops them too.
        profile()->updateRubyCount(3);
        startRound();
        profile()->setHightScore(0);
        data()->setScoreValue(10);
        pushIntoRowZero();
        ASSERT_NE(revivePanel(), nullptr);
        // Read once the panel is open, so that later comparisons show only what the keys spent.
        rubies = profile()->getRubyCount();
    }

    // Declared in the derived fixture, so it is built after the inherited harness and destroyed
    // before it.
    tide::KeyboardControl keys;
};

TEST_F(KeyboardPlay, LeftAndSpaceOverTheRevivePanelBuyNothing) {
    int rubies = 0;
    ASSERT_NO_FATAL_FAILURE(openRevivePanel(rubies));

    tap(tide::KeyCode::Left);
    // Space follows Left by a single frame, without the kSettleFrames that the tests let pass
    // before a press that should count.
    tap(tide::KeyCode::Space);
    harness.advance(0.5);
    EXPECT_EQ(profile()->getRubyCount(), rubies);
    EXPECT_NE(revivePanel(), nullptr) << "the panel still waits for an answer";
    EXPECT_FALSE(keys.isAimTouchDown()) << "no aim under a pop-up";
    // Needed beside the next check, which an empty list would pass.
    EXPECT_FALSE(keys.focus().candidates().empty());
    EXPECT_TRUE(onlyInside(revivePanel())) << "only the panel's buttons can be focused";

    // Focusing the close button and pressing it declines, as a tap does.
    for (int i = 0; i < 4 && keys.focus().focused() != revivePanel()->getCloseButton(); ++i)
        tap(tide::KeyCode::Tab);
    ASSERT_EQ(keys.focus().focused(), revivePanel()->getCloseButton());
    frames(tide::KeyboardFocus::kSettleFrames);
    tap(tide::KeyCode::Enter);
    harness.advance(0.5);
    EXPECT_EQ(revivePanel(), nullptr);
    EXPECT_EQ(profile()->getRubyCount(), rubies);
}

TEST_F(KeyboardPlay, SpaceOverThePauseLayerPressesOnlyTheFocusedButton) {
    startRound();
    round->pauseGame();
    ASSERT_NE(pauseLayer(), nullptr);
    // The first Space only brings up the focus ring. It takes another one, after the settle
    // frames, to press the button.
    tap(tide::KeyCode::Space);
    harness.advance(0.5);
    EXPECT_NE(pauseLayer(), nullptr) << "nothing was focused: continue stays unpressed";
    EXPECT_TRUE(onlyInside(pauseLayer()));

    for (int i = 0; i < 4; ++i) {
        tide::Node* f = keys.focus().focused();
        // The null check comes first because nothing may be focused yet.
        if (f && f->getTag() == PausePageLayer::kContinueTag) break;
        tap(tide::KeyCode::Tab);
    }
    ASSERT_NE(keys.focus().focused(), nullptr);
    ASSERT_EQ(keys.focus().focused()->getTag(), PausePageLayer::kContinueTag);
    frames(tide::KeyboardFocus::kSettleFrames);
    tap(tide::KeyCode::Space);
    harness.advance(0.5);
    EXPECT_EQ(pauseLayer(), nullptr) << "the focused continue went on with the round";
}

TEST_F(KeyboardPlay, TheFirstArrowOverTheRevivePanelRestsOnCloseAndEnterDeclines) {
    int rubies = 0;
    ASSERT_NO_FATAL_FAILURE(openRevivePanel(rubies));

    // Buy comes first in screen order; the ring still starts on close.
    tap(tide::KeyCode::Left);
    EXPECT_EQ(keys.focus().focused(), revivePanel()->getCloseButton());
    EXPECT_NE(keys.focus().ring(), nullptr);
    frames(tide::KeyboardFocus::kSettleFrames);
    tap(tide::KeyCode::Enter);
    harness.advance(0.5);
    EXPECT_EQ(revivePanel(), nullptr) << "close answered the panel";
    EXPECT_EQ(profile()->getRubyCount(), rubies) << "and bought nothing";
}

TEST_F(KeyboardPlay, TheRingOverThePauseLayerStartsOnContinue) {
    const tide::KeyCode firstKeys[] = {tide::KeyCode::Tab, tide::KeyCode::Down,
                                       tide::KeyCode::Space};
    startRound();
    // Each pass has to close the pause layer again, since the next one pauses the same round once
    // more.
    for (tide::KeyCode key : firstKeys) {
        SCOPED_TRACE(static_cast<int>(key));
        round->pauseGame();
        ASSERT_NE(pauseLayer(), nullptr);
        tap(key);
        ASSERT_NE(keys.focus().focused(), nullptr);
        EXPECT_EQ(keys.focus().focused()->getTag(), PausePageLayer::kContinueTag);
        frames(tide::KeyboardFocus::kSettleFrames);
        tap(tide::KeyCode::Enter);
        harness.advance(0.5);
        EXPECT_EQ(pauseLayer(), nullptr) << "continue went on with the round";
    }
}

TEST_F(KeyboardPlay, TheAimTurnsDownToTheShallowestShotsAFingerCanGive) {
    const struct {
        const char* name;
        tide::KeyCode key;
        // The steps are 40 units long: 40 * cos 22 = 37.09 and 40 * sin 22 = 14.98. The right
        // corner is nearer to the shooter, 290 units against 350, so its limit is steeper.
        tide::Vec2 step;  // the shot's step per frame
    } cases[] = {
        // From the corner (0, 240): 18 degrees, mirrored to the left.
        {"left", tide::KeyCode::Left, {-38.04f, 12.36f}},
        // From the corner (640, 240): 22 degrees.
        {"right", tide::KeyCode::Right, {37.09f, 14.98f}},
    };
    startRound();
    clearBoard();
    holdRowTen(round);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frames(60);  // the shooter refills after the case before
        ASSERT_TRUE(round->isShooterReady());
        // Far longer than the turn needs, so the aim ends at its limit and not somewhere on the
        // way.
        hold(c.key, 200);
        // The arrow is up again, but the aim stays down until Space lets the shot go.
        EXPECT_TRUE(keys.isAimTouchDown());
        EXPECT_NE(round->getBoardLayer()->getChildByTag(GameScene::kAimLineTag), nullptr)
            << "the aim line shows while the key aims";
        tap(tide::KeyCode::Space);
        ASSERT_TRUE(round->isShotInFlight());
        EXPECT_NEAR(round->getFlightStep().x, c.step.x, 0.01);
        EXPECT_NEAR(round->getFlightStep().y, c.step.y, 0.01);
        flyUntilSettled();
    }
}

TEST_F(KeyboardPlay, SpaceAloneShootsStraightUpAndDownSwaps) {
    startRound();
    clearBoard();
    holdRowTen(round);
    const int fireType = round->getFireSprite()->getBubbleType();
    const int benchType = round->getBenchSprite()->getBubbleType();
    tap(tide::KeyCode::Down);
    // The swap takes up to 0.15 s, and Space would find the shooter not ready before that.
    harness.advance(0.3);
    ASSERT_TRUE(round->isShooterReady());
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), benchType);
    EXPECT_EQ(round->getBenchSprite()->getBubbleType(), fireType);

    tap(tide::KeyCode::Space);
    ASSERT_TRUE(round->isShotInFlight());
    EXPECT_NEAR(round->getFlightStep().x, 0, 0.01);
    EXPECT_NEAR(round->getFlightStep().y, 40, 0.01);
    // While it flies the keys still turn the aim, and Space does nothing.
    tap(tide::KeyCode::Right);
    // Straight up is 90 degrees, and one tap to the right takes off one degree.
    EXPECT_EQ(keys.aim().degrees(), 89);
    // Noted after the aim has turned, so an equal step afterwards means that the second Space
    // neither steered the flying bubble nor fired anew.
    const tide::Vec2 step = round->getFlightStep();
    tap(tide::KeyCode::Space);
    EXPECT_EQ(round->getFlightStep(), step);
}

}  // namespace
}  // namespace round_test
