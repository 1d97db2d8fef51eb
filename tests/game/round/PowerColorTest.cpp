// The power and colour buttons and their shots on small fixture boards.
#include <gtest/gtest.h>

#include <string>

#include "props/PropsController.h"
#include "round/ScoreFormula.h"
#include "support/CaseName.h"
#include "tests/game/round/RoundFixture.h"
#include "ui/VERORLabel.h"

namespace round_test {
namespace {

// The fixture for the power and colour button tests. Its helpers read a button's state from three
// things a player could notice: whether it takes a tap, which picture it wears and what its count
// label says.
class PowerColorTest : public FeverRoundTest {
  protected:
    // The base set-up runs first; the button art is then registered with fixed sizes before a test
    // starts its round, because the checks below read the names of these textures.
    void SetUp() override {
        FeverRoundTest::SetUp();
        // Gives z1 to z4 for the lit power button and c1 to c4 for the lit colour button, the
        // pictures their loops step through.
        for (int i = 1; i <= 4; ++i) {
            assets.picture(numbered("powerAndColor/z%d.png", i), 90, 100);
            assets.picture(numbered("powerAndColor/c%d.png", i), 90, 100);
        }
        assets.picture("powerAndColor/unpower.png", 90, 100);
        assets.picture("powerAndColor/countBg.png", 36, 30);
        assets.picture("powerAndColor/power.png", 60, 68);
        assets.picture("powerAndColor/color.png", 60, 68);
        // All ten digits are registered, so a count label can draw whatever number it shows.
        for (char digit = '0'; digit <= '9'; ++digit)
            assets.picture(VERORLabel::characterImage(digit, 0), 20, 46);
    }

    // Fetched afresh at each use. The tests rely on getting the same controller back, since a
    // count set through one call is read through another.
    PropsController* props() { return PropsController::createPropsController(); }

    // Both props bought: two uses of each, as the loadout gives them.
    void buyBoth() {
        // Tests call this before startRound, so that the buttons already have their uses when the
        // round sets them up.
        props()->setPowerBubbleProp(true);
        props()->setPowerBubbleCount(2);
        props()->setColorBubbleProp(true);
        props()->setColorBubbleCount(2);
    }

    // Taps the middle of the button, wherever its parent has put it. A null button fails the test
    // but leaves only this helper, so the caller's next lines still run.
    void tapOn(tide::Node* button) {
        ASSERT_NE(button, nullptr);
        const tide::Size size = button->getContentSize();
        harness.tap(button->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
        // One frame lets the effects of the tap show before the caller checks them.
        harness.frames(1);
    }

    // A missing sprite or texture gives an empty name, so a comparison fails with a readable
    // message instead of a crash.
    static std::string pictureOf(const tide::Sprite* sprite) {
        return sprite && sprite->getTexture() ? sprite->getTexture()->name() : "";
    }
    // "none" stands apart from "0", so a missing label cannot pass for a button whose uses are
    // spent.
    static std::string countOf(PowerBubble* b) {
        return b && b->getCountLabel() ? b->getCountLabel()->getString() : "none";
    }
    static std::string countOf(ColorBubble* b) {
        return b && b->getCountLabel() ? b->getCountLabel()->getString() : "none";
    }
    // Lit: tappable and glowing through its loop (one loop, however often lit).
    bool powerLit() const {
        // The prefix accepts whichever picture the loop is showing at the moment. Exactly one
        // running action proves that lighting the button again did not stack a second loop on the
        // first.
        return round->getPowerButton()->getPowerCanClick() &&
               pictureOf(round->getPowerButton()).rfind("powerAndColor/z", 0) == 0 &&
               round->getPowerButton()->numberOfRunningActions() == 1;
    }
    // The loop is looked up by its tag here, so other actions running on the colour button do not
    // disturb the check.
    bool colorLit() const {
        return round->getColorButton()->getColorBubbleCanClick() &&
               pictureOf(round->getColorButton()).rfind("powerAndColor/c", 0) == 0 &&
               round->getColorButton()->getActionByTag(ColorBubble::kLoopActionTag);
    }
    // Both conditions must hold: a button that merely looks grey but still takes taps does not
    // count. The two buttons share one grey picture.
    bool powerGrey() const {
        return !round->getPowerButton()->getPowerCanClick() &&
               pictureOf(round->getPowerButton()) == "powerAndColor/unpower.png";
    }
    bool colorGrey() const {
        return !round->getColorButton()->getColorBubbleCanClick() &&
               pictureOf(round->getColorButton()) == "powerAndColor/unpower.png";
    }

    // Fires the bubble to fire straight up from the shooter (x 350) and lets it fly out.
    void shootStraightUp() {
        // The target has the same x as the shooter, so the bubble flies vertically and meets no
        // side wall.
        shootAt({350, 600});
        ASSERT_NE(round->getFlyingBubble(), nullptr);
        flyUntilSettled();
    }
};

// With no prop bought, the buttons are still created and placed, but they show a count of 0 and do
// nothing.
TEST_F(PowerColorTest, WithoutPropsBothButtonsAreGreyAndTapsFallThrough) {
    startRound();
    ASSERT_NE(round->getPowerButton(), nullptr);
    ASSERT_NE(round->getColorButton(), nullptr);
    EXPECT_EQ(round->getPowerButton()->getPosition(), tide::Vec2(580, 0));
    EXPECT_EQ(round->getColorButton()->getPosition(), tide::Vec2(480, 0));
    EXPECT_TRUE(powerGrey());
    EXPECT_TRUE(colorGrey());
    EXPECT_EQ(countOf(round->getPowerButton()), "0");
    EXPECT_EQ(countOf(round->getColorButton()), "0");

    // Lighting the buttons (the end of a fever) leaves buttons without uses grey.
    round->setColorAndPowerCanClick(true);
    EXPECT_TRUE(powerGrey());
    EXPECT_TRUE(colorGrey());

    // An unchanged fire type shows that no special was loaded, and the missing flying bubble shows
    // that the taps were not taken as aimed shots either.
    const int fireType = round->getFireSprite()->getBubbleType();
    tapOn(round->getPowerButton());
    tapOn(round->getColorButton());
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), fireType);
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
    EXPECT_EQ(countPlayed("effect/android/bubble_power_pass_rainbow.ogg"), 0);
}

// A tap on a lit button loads its special, greys both buttons and spends one
// use; the buttons then ignore taps and the special cannot be swapped away.
struct TapCase {
    // True taps the power button, false the colour button; the expected counts below are chosen by
    // it too.
    bool power;
    int type;
    const char* image;
    // How often the second loading sound is expected: not at all for power, once for colour.
    int magicSounds;
};

// Adds the parameter to the fixture, so one test body covers both buttons.
class PowerColorTapTest : public PowerColorTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(PowerColorTapTest, ATapLoadsTheSpecialGreysBothButtonsAndSpendsOneUse) {
    const TapCase c = GetParam();
    buyBoth();
    startRound();
    EXPECT_TRUE(powerLit());
    EXPECT_TRUE(colorLit());
    EXPECT_EQ(countOf(round->getPowerButton()), "2");
    EXPECT_EQ(countOf(round->getColorButton()), "2");

    // Noted before the tap, so the check at the end shows both that the special replaced only the
    // fire bubble and that tapping the bench swapped nothing.
    const int otherType = round->getBenchSprite()->getBubbleType();
    // The two buttons have different pointer types, and the cast gives the conditional expression
    // a common one.
    tapOn(c.power ? static_cast<tide::Node*>(round->getPowerButton()) : round->getColorButton());
    BubbleSprite* fire = round->getFireSprite();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getBubbleType(), c.type);
    EXPECT_EQ(fire->getImage(), c.image);
    EXPECT_EQ(pictureOf(fire), c.image);
    EXPECT_TRUE(powerGrey());
    EXPECT_TRUE(colorGrey());
    // Only the tapped button pays: the power case leaves 1 and 2 uses, the colour case 2 and 1.
    // The labels must follow the stored counts.
    EXPECT_EQ(props()->getPowerBubbleCount(), c.power ? 1 : 2);
    EXPECT_EQ(props()->getColorBubbleCount(), c.power ? 2 : 1);
    EXPECT_EQ(countOf(round->getPowerButton()), c.power ? "1" : "2");
    EXPECT_EQ(countOf(round->getColorButton()), c.power ? "2" : "1");
    EXPECT_EQ(countPlayed("effect/android/bubble_power_pass_rainbow.ogg"), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_magic_49_JP.ogg"), c.magicSounds);

    tapOn(round->getPowerButton());
    tapOn(round->getColorButton());
    // A tap on the bench would normally swap the two bubbles; 0.3 s leaves time for such a swap to
    // show.
    harness.tap(round->getBenchSprite()->getPosition());
    harness.advance(0.3);
    EXPECT_EQ(round->getFireSprite(), fire);
    EXPECT_EQ(round->getBenchSprite()->getBubbleType(), otherType);
    // One use of four is gone in either case, 1 + 2 or 2 + 1, so the taps on the grey buttons
    // spent nothing.
    EXPECT_EQ(props()->getPowerBubbleCount() + props()->getColorBubbleCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, PowerColorTapTest,
    ::testing::Values(TapCase{true, kPowerBubble, "powerAndColor/power.png", 0},
                      TapCase{false, kColorBubble, "powerAndColor/color.png", 1}),
    [](const auto& info) { return std::string(info.param.power ? "Power" : "Colour"); });

// A power bubble that hits nothing counts neither as a pop nor as a miss.
TEST_F(PowerColorTest, APowerBubbleThatTouchesNothingVanishesAtTheTopAndKeepsComboAndStreak) {
    buyBoth();
    startRound();
    clearBoard();
    holdRowTen(round);
    // Streak and combo are raised first, because a reset could not be noticed if they were still
    // at their starting values.
    round->setPopStreak(2);
    data()->setCombomValueAdd();
    const int combo = data()->getCombomValue();
    const int score = data()->getScoreValue();
    tapOn(round->getPowerButton());

    shootStraightUp();
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
    // The board keeps three bubbles and the top row stays empty from column 1 on, so the power
    // bubble did not settle there as an ordinary one would.
    EXPECT_EQ(round->getBubbleList().size(), 3u);
    for (int c = 1; c < kBoardColumns; ++c) EXPECT_EQ(at(c, kTopRow), nullptr);
    EXPECT_EQ(round->getPopStreak(), 2);
    EXPECT_EQ(data()->getCombomValue(), combo);
    EXPECT_EQ(data()->getScoreValue(), score);
    // Its sound played once and is forgotten, so the next power shot plays it again.
    EXPECT_EQ(countPlayed("effect/android/bubble_power_pop_iron.ogg"), 1);
    EXPECT_EQ(SoundMgr::createSoundMgr()->getPowerEffect(), -1);
    // The buttons light again: the power button for its last use.
    EXPECT_TRUE(powerLit());
    // The colour button was greyed by the power tap as well, but both its uses are left.
    EXPECT_TRUE(colorLit());
    EXPECT_EQ(countOf(round->getPowerButton()), "1");

    // The shooter is refilled with an ordinary bubble.
    waitReady();
    ASSERT_NE(round->getFireSprite(), nullptr);
    // Types below kFirstSpecialBubble are the ordinary colours, so the refill cannot be another
    // power bubble.
    EXPECT_LT(round->getFireSprite()->getBubbleType(), kFirstSpecialBubble);
    EXPECT_NE(round->getBenchSprite(), nullptr);
}

// The power bubble pops by distance from its path, whatever the colours, and flies on through what
// it hits.
TEST_F(PowerColorTest, APowerBubblePopsAndScoresEveryBubbleInItsPathAsGroupsOfOne) {
    buyBoth();
    startRound();
    clearBoard();
    holdRowTen(round);
    // Column 5 of the plain rows and columns 4 and 5 of the shifted ones lie
    // within 50 of x 350; column 4 of the plain rows does not.
    for (int r = 6; r <= 12; ++r) place(2 + r % 3, 5, r);
    place(3, 4, 11);
    // Same column and colour as the bubble placed just before, but row 12 is a plain row and row
    // 11 a shifted one, which puts this one out of reach.
    BubbleSprite* spared = place(3, 4, 12);
    const size_t before = round->getBubbleList().size();
    const int score = data()->getScoreValue();
    tapOn(round->getPowerButton());

    shootStraightUp();
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
    for (int r = 6; r <= 12; ++r) EXPECT_EQ(at(5, r), nullptr) << "row " << r;
    EXPECT_EQ(at(4, 11), nullptr);
    EXPECT_EQ(at(4, 12), spared);
    // Seven bubbles in column 5, rows 6 to 12, and the one at (4, 11).
    const int popped = 8;
    EXPECT_EQ(round->getBubbleList().size(), before - popped);
    // Each bubble earns the score of a group of one, so the gain is eight times calculateScore(1),
    // not calculateScore(8).
    EXPECT_EQ(data()->getScoreValue(), score + popped * calculateScore(1));
    EXPECT_EQ(countPlayed("effect/android/bubble_power_pop_iron.ogg"), 1);
    // The pops along the path do not build a streak, unlike the group popped by a settled colour
    // bubble.
    EXPECT_EQ(round->getPopStreak(), 0);
}

// Calls the recolouring directly on a placed bubble, so no shot or match changes the board before
// the checks.
TEST_F(PowerColorTest, TheColourBubbleTurnsItsSurroundingsYellowButNeverTheDuckOrWhatItHolds) {
    startRound();
    clearBoard();
    BubbleSprite* colour = place(kColorBubble, 4, 10);
    BubbleSprite* near = place(6, 3, 10);  // 55 away
    // This one and the next share colour and row, so only distance can explain their different
    // fates: the reach includes 110 and ends before 165.
    BubbleSprite* ring = place(2, 6, 10);  // 110 away
    BubbleSprite* far = place(2, 7, 10);   // 165 away
    BubbleSprite* duck = place(kDuckBubble, 4, 11);
    BubbleSprite* held = place(3, 5, 11);
    // Marks the bubble as held by the duck. It lies close to the colour bubble and is left out for
    // this mark alone.
    held->setDuckOver(true);
    BubbleSprite* bomb = place(kBombBubble, 5, 9);

    round->setAroundBubbleToYellow(colour);
    EXPECT_EQ(colour->getBubbleType(), kYellowBubble);
    EXPECT_EQ(near->getBubbleType(), kYellowBubble);
    EXPECT_EQ(ring->getBubbleType(), kYellowBubble);
    EXPECT_EQ(bomb->getBubbleType(), kYellowBubble);  // whatever its kind
    // The picture must change together with the type, or the board would show a colour that
    // matching no longer uses.
    EXPECT_EQ(pictureOf(near), "bubbleImage/1.png");
    EXPECT_EQ(pictureOf(colour), "bubbleImage/1.png");
    EXPECT_EQ(far->getBubbleType(), 2);
    EXPECT_EQ(duck->getBubbleType(), kDuckBubble);
    EXPECT_EQ(held->getBubbleType(), 3);
}

// The whole course of a colour shot: settle, recolour the surroundings, then match as yellow.
TEST_F(PowerColorTest, ASettledColourBubblePopsTheYellowGroupAndCountsTowardTheStreak) {
    buyBoth();
    startRound();
    buildPairs();  // row 12 colour 5, pairs in row 11
    tapOn(round->getColorButton());
    ASSERT_EQ(round->getFireSprite()->getBubbleType(), kColorBubble);
    const int score = data()->getScoreValue();

    // It settles in (4, 10), under the colour-2 pair (3, 11) and (4, 11).
    shootInto(4, 10);
    // The pair alone is too small to pop. Once recoloured, it forms a group of at least three with
    // the settled bubble.
    EXPECT_EQ(at(4, 10), nullptr);
    EXPECT_EQ(at(3, 11), nullptr);
    EXPECT_EQ(at(4, 11), nullptr);
    EXPECT_GT(data()->getScoreValue(), score);
    EXPECT_EQ(round->getPopStreak(), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_power_pop_rainbow.ogg"), 1);
    EXPECT_TRUE(powerLit());
    EXPECT_TRUE(colorLit());
    EXPECT_EQ(countOf(round->getColorButton()), "1");
    // The colour-3 pair at columns 6 and 7 lay out of reach.
    EXPECT_EQ(at(6, 11)->getBubbleType(), 3);
    EXPECT_EQ(at(7, 11)->getBubbleType(), 3);
    waitReady();
    EXPECT_LT(round->getFireSprite()->getBubbleType(), kFirstSpecialBubble);
}

// The recolouring does not happen when the shot stops at the top edge, even with a neighbour right
// beside it.
TEST_F(PowerColorTest, AColourBubbleAtTheTopSnapsAsItIsWithKnockBackAndLightsTheButtons) {
    buyBoth();
    startRound();
    clearBoard();
    holdRowTen(round);
    // Sits directly left of cell (5, kTopRow), where the straight shot ends, so it is well within
    // the recolouring distance.
    BubbleSprite* left = place(3, 4, kTopRow);
    round->setPopStreak(2);
    tapOn(round->getColorButton());

    shootStraightUp();
    BubbleSprite* settled = at(5, kTopRow);
    ASSERT_NE(settled, nullptr);
    EXPECT_EQ(settled->getBubbleType(), kColorBubble);
    // Still colour 3, and the settled bubble kept its special type, so nothing was turned yellow.
    EXPECT_EQ(left->getBubbleType(), 3);
    EXPECT_NE(left->getActionByTag(kKnockBackActionTag), nullptr);
    // Matched as an ordinary shot: a group of one ends the streak.
    EXPECT_EQ(round->getPopStreak(), 0);
    EXPECT_EQ(countPlayed("effect/android/bubble_power_pop_rainbow.ogg"), 0);
    EXPECT_TRUE(powerLit());
    EXPECT_TRUE(colorLit());
}

// Spends both power uses one after the other, then tries a third.
TEST_F(PowerColorTest, AfterTheSecondUseTheCountShowsZeroAndTheButtonStaysGrey) {
    buyBoth();
    startRound();
    clearBoard();
    holdRowTen(round);
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(use);
        // The shooter has to be refilled after the previous shot before the next tap can load a
        // special.
        waitReady();
        tapOn(round->getPowerButton());
        ASSERT_EQ(round->getFireSprite()->getBubbleType(), kPowerBubble);
        shootStraightUp();
    }
    EXPECT_EQ(props()->getPowerBubbleCount(), 0);
    EXPECT_EQ(countOf(round->getPowerButton()), "0");
    EXPECT_TRUE(powerGrey());
    // Each button lights by its own count, so the spent power button does not hold back the colour
    // button.
    EXPECT_TRUE(colorLit());
    waitReady();
    const int fireType = round->getFireSprite()->getBubbleType();
    tapOn(round->getPowerButton());
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), fireType);
    // The third tap must not take the count below zero.
    EXPECT_EQ(props()->getPowerBubbleCount(), 0);
}

// Remaining uses do not keep the buttons lit during a fever.
TEST_F(PowerColorTest, AFeverGreysTheButtonsUntilItEnds) {
    buyBoth();
    startRound();
    earnFever();
    EXPECT_TRUE(powerGrey());
    EXPECT_TRUE(colorGrey());
    tapOn(round->getPowerButton());
    // The fever has loaded a bomb, and the tap must neither replace it nor spend a use.
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), kBombBubble);
    EXPECT_EQ(props()->getPowerBubbleCount(), 2);
    // The two bombs end the fever and light the buttons again.
    shootInto(1, 11);
    waitReady();
    shootInto(6, 11);
    EXPECT_FALSE(round->isFeverOn());
    EXPECT_TRUE(powerLit());
    EXPECT_TRUE(colorLit());
}

// Last crazy fires by itself, without a tap. The power use goes first, and its label drops from 2
// to 1 while the colour count still waits.
TEST_F(PowerColorTest, LastCrazySpendsItsUsesThroughTheButtons) {
    buyBoth();
    startRound();
    round->startLastCrazy();
    ASSERT_NE(round->getFlyingBubble(), nullptr);
    EXPECT_EQ(round->getFlyingBubble()->getBubbleType(), kPowerBubble);
    EXPECT_EQ(props()->getPowerBubbleCount(), 1);
    EXPECT_EQ(countOf(round->getPowerButton()), "1");
    EXPECT_EQ(countOf(round->getColorButton()), "2");
}

}  // namespace
}  // namespace round_test
