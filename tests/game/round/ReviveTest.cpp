/*
 * Drives a round to its death by pushing a bubble into row 0, then follows the ways it can go on.
 * A revive prop starts the angel at once; otherwise a good enough score opens the paid offer, and
 * declining it, or getting none, leads to last crazy and the game-over overlay. A bought revive
 * and a free one share the same path: the angel's flight, a sweep that scores and removes the old
 * bubbles, and five new rows. Props, gold and scores must be in place before the push, because the
 * push decides which way is taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/LabelAtlas.h"
#include "profile/GameEvents.h"
#include "support/CaseName.h"
#include "tests/game/round/FlowFixture.h"
#include "ui/NotifiLayer.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace round_test {
namespace {

// The first item tagged `tag` under `node`, depth first.
tide::MenuItem* findItem(tide::Node* node, int tag) {
    // A null root gives null, so a caller may search under a node that is not there. Each child is
    // tested before its own subtree, and the subtree before the next sibling.
    if (!node) return nullptr;
    for (const auto& child : node->getChildren()) {
        // The cast keeps out nodes that carry the same tag but are not menu items.
        if (auto* item = dynamic_cast<tide::MenuItem*>(child.get()); item && item->getTag() == tag)
            return item;
        if (tide::MenuItem* found = findItem(child.get(), tag)) return found;
    }
    return nullptr;
}

// Every digit label text under `node`.
void labelTexts(tide::Node* node, std::vector<std::string>& texts) {
    // Texts are appended in child order, a parent before its children, so a caller can compare the
    // whole list. Unlike findItem, this needs a node that exists.
    for (const auto& child : node->getChildren()) {
        if (auto* label = dynamic_cast<VERORLabel*>(child.get()))
            texts.push_back(label->getString());
        labelTexts(child.get(), texts);
    }
}

// Adds the revive's own lookups to the flow fixture. They search by tag on each call, so they
// return null as soon as the layer is gone.
class Revive : public FlowTest {
  protected:
    PropsController* props() { return PropsController::createPropsController(); }

    // A round whose score is `score` against the stored high score `high`.
    void startWithScores(int high, int score) {
        // The scores go in after the start, so they replace whatever the start has set. The high
        // score belongs to the profile, the current score to the round's data.
        startRound();
        profile()->setHightScore(high);
        data()->setScoreValue(score);
    }

    tide::Node* angelLayer() const { return onBoard(GameScene::kReviveLayerTag); }
    tide::Node* notice() { return running()->getChildByTag(UIManager::kNotifyTag); }
};

// Walks through both deaths of a round with the prop: the first is undone without any panel, the
// second is final.
TEST_F(Revive, WithTheRevivePropTheFirstDeathRevivesAtOnceAndTheSecondGoesToLastCrazy) {
    props()->setReviveProp(true);
    startRound();
    pushIntoRowZero();
    EXPECT_EQ(revivePanel(), nullptr);
    ASSERT_NE(angelLayer(), nullptr);
    // The death is held back while the angel flies: none of the end-of-round flags is set, yet the
    // revive does not count as settled either.
    EXPECT_FALSE(round->isDeathRowReached());
    EXPECT_FALSE(round->isReviveSettled());
    EXPECT_FALSE(round->isGameOverBlock());
    EXPECT_FALSE(round->isLastCrazyOn());
    EXPECT_TRUE(round->isScheduled(GameScene::kRowTimer));
    // No shot is taken while the angel flies.
    shootAt({350, 600});
    EXPECT_EQ(round->getFlyingBubble(), nullptr);

    // 2 s of rising and 1.5 s of light, then the sweep and five new rows.
    harness.advance(3.4);
    // The flight lasts 3.5 s in all. At 3.4 s the layer is still there, and at 3.6 s it has gone.
    EXPECT_NE(angelLayer(), nullptr);
    harness.advance(0.2);
    EXPECT_EQ(angelLayer(), nullptr);
    EXPECT_TRUE(round->isReviveSettled());
    EXPECT_EQ(round->getRevivesUsed(), 1);
    // Five new rows of ten, and nothing left of the old board.
    EXPECT_EQ(round->getBubbleList().size(), 50u);
    EXPECT_EQ(at(5, 0), nullptr);
    EXPECT_FALSE(gameOverShown());
    harness.advance(1);
    shootAt({350, 600});
    EXPECT_NE(round->getFlyingBubble(), nullptr);
    flyUntilSettled();

    // The prop's one revive is spent.
    pushIntoRowZero();
    EXPECT_EQ(angelLayer(), nullptr);
    // Still 1: the second death used no revive, so the round went straight to its end.
    EXPECT_EQ(round->getRevivesUsed(), 1);
    EXPECT_TRUE(round->isLastCrazyOn());
    EXPECT_TRUE(gameOverShown());
}

// A stored high score, the round's score and whether the offer should appear.
struct OfferCase {
    int high;
    int score;
    bool offered;
};

class ReviveOffer : public Revive, public ::testing::WithParamInterface<OfferCase> {};

// The limit itself does not qualify: against a high score of 1000, 900 gets no offer and 901 does.
// With both at 0 the score is not above the limit, so there is none either.
TEST_P(ReviveOffer, IsMadeOnlyAboveNinetyPercentOfTheHighScore) {
    startWithScores(GetParam().high, GetParam().score);
    pushIntoRowZero();
    ASSERT_EQ(revivePanel() != nullptr, GetParam().offered);
    EXPECT_EQ(round->isReviveOfferShown(), GetParam().offered);
    // Offer and death exclude each other: the round is not marked dead while the player still has
    // a choice.
    EXPECT_EQ(round->isDeathRowReached(), !GetParam().offered);
    EXPECT_EQ(gameOverShown(), !GetParam().offered);
    // Without an offer there is no panel to ask for its order.
    if (GetParam().offered) {
        EXPECT_EQ(revivePanel()->getZOrder(), 10);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ReviveOffer,
    ::testing::Values(OfferCase{0, 1, true},  // no high score yet: any points qualify
                      OfferCase{0, 0, false}, OfferCase{1000, 900, false},
                      OfferCase{1000, 901, true}, OfferCase{1000, 1000, true},
                      OfferCase{1000, 5000, true}, OfferCase{1000, 0, false}),
    [](const auto& info) {
        return tide::test::caseName("High", info.param.high, "Score", info.param.score);
    });

// Closing the panel takes up the death that the offer had put off.
TEST_F(Revive, DecliningTheOfferGoesToLastCrazyAndTheRoundEnds) {
    startWithScores(100, 1000);
    pushIntoRowZero();
    ASSERT_NE(revivePanel(), nullptr);
    press(revivePanel()->getCloseButton());
    EXPECT_EQ(revivePanel(), nullptr);
    // The round must stop listening for touches, or the player could still shoot after declining.
    EXPECT_FALSE(harness.engine().touches().hasDelegate(round));
    EXPECT_TRUE(round->isLastCrazyOn());
    EXPECT_TRUE(round->isDeathRowReached());
    EXPECT_TRUE(gameOverShown());
    // Closing the offer reports the end, and so does the game-over overlay.
    EXPECT_EQ(analyticsCount("onCompleted"), 2);
}

// Buys the first revive, then dies again with the same means at hand.
TEST_F(Revive, ThePaidOfferIsMadeOnceARound) {
    startWithScores(100, 1000);
    profile()->setTotleGold(1500);
    pushIntoRowZero();
    ASSERT_NE(revivePanel(), nullptr);
    press(revivePanel()->getBuyButton());
    // Long enough for the 3.5 s flight and the sweep, after which the revive is counted.
    harness.advance(4);
    ASSERT_EQ(round->getRevivesUsed(), 1);
    // The gold is filled up again, so a lack of money cannot be the reason for the missing second
    // offer.
    profile()->setTotleGold(1500);

    pushIntoRowZero();
    EXPECT_EQ(revivePanel(), nullptr);
    EXPECT_TRUE(gameOverShown());
}

// The gold owned and the tag the buy button should then carry.
struct GoldCase {
    int gold;
    int buyTag;
};

class ReviveButton : public Revive, public ::testing::WithParamInterface<GoldCase> {};

// The tag tells which currency the button will charge. 1500 is enough for gold, while 1499 falls
// back to rubies.
TEST_P(ReviveButton, PaysWithGoldFromFifteenHundredElseWithRubies) {
    // Set before the push, because the panel settles on its currency when it opens.
    profile()->setTotleGold(GetParam().gold);
    startWithScores(0, 10);
    pushIntoRowZero();
    ASSERT_NE(revivePanel(), nullptr);
    EXPECT_EQ(revivePanel()->getBuyButton()->getTag(), GetParam().buyTag);
    EXPECT_EQ(revivePanel()->getCloseButton()->getTag(), ReviveLayer::kCloseTag);
}

INSTANTIATE_TEST_SUITE_P(Gold, ReviveButton,
                         ::testing::Values(GoldCase{1499, ReviveLayer::kRubyBuyTag},
                                           GoldCase{1500, ReviveLayer::kGoldBuyTag},
                                           GoldCase{0, ReviveLayer::kRubyBuyTag}),
                         [](const auto& info) {
                             return tide::test::caseName("Gold", info.param.gold);
                         });

// The new high score is stored when the panel opens, not when it is answered, so closing the panel
// cannot lose it.
TEST_F(Revive, OpeningThePanelStoresAHigherScoreEvenWhenDeclined) {
    startWithScores(500, 1234);
    pushIntoRowZero();
    ASSERT_NE(revivePanel(), nullptr);
    EXPECT_EQ(profile()->getHighScore(), 1234);
    EXPECT_EQ(revivePanel()->getCurScore(), 1234);
    EXPECT_EQ(revivePanel()->getHighScore(), 1234);
    // The panel shows the high score as it stood before this round.
    std::vector<std::string> texts;
    // The labels come in the order high score, then current score. The first still reads 500
    // although the profile already holds 1234, and the second has its thousands separated.
    labelTexts(revivePanel(), texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"500", "1,234"}));
    press(revivePanel()->getCloseButton());
    EXPECT_EQ(profile()->getHighScore(), 1234);
}

// 950 is above 90 percent of 1000, so the offer appears, but it is no new record and must not
// overwrite the old one.
TEST_F(Revive, ALowerScoreLeavesTheStoredHighScore) {
    startWithScores(1000, 950);
    pushIntoRowZero();
    ASSERT_NE(revivePanel(), nullptr);
    EXPECT_EQ(profile()->getHighScore(), 1000);
    EXPECT_EQ(revivePanel()->getHighScore(), 1000);
}

// A failed purchase must leave everything as it was: the panel open, the rubies unspent and no
// angel on its way.
TEST_F(Revive, TooFewRubiesShowsTheNoticeAndThePanelWaitsForAnotherAnswer) {
    profile()->updateRubyCount(2);
    startWithScores(0, 10);
    pushIntoRowZero();
    ASSERT_NE(revivePanel(), nullptr);
    press(revivePanel()->getBuyButton());
    ASSERT_NE(dynamic_cast<NotifiLayer*>(notice()), nullptr);
    EXPECT_NE(revivePanel(), nullptr);
    EXPECT_EQ(profile()->getRubyCount(), 2);
    EXPECT_EQ(angelLayer(), nullptr);

    // Its OK leads to the ruby shop and takes the notice away.
    int heard = 0;
    // Counts the request for the ruby shop. The subscription is dropped once the notice has been
    // answered, so later broadcasts do not count.
    tide::Subscription listening = harness.engine().broadcasts().observe(
        GameEvents::kRubyNotEnough, [&heard](tide::Ref*) { ++heard; });
    press(findItem(notice(), NotifiLayer::kOkTag));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(notice(), nullptr);
    listening.reset();

    // With three rubies the revive is bought.
    profile()->updateRubyCount(1);
    press(revivePanel()->getBuyButton());
    EXPECT_EQ(revivePanel(), nullptr);
    EXPECT_EQ(profile()->getRubyCount(), 0);
    EXPECT_NE(angelLayer(), nullptr);
    EXPECT_EQ(analyticsCount("onPurchase"), 1);
    // Both texts have to stand in the same recorded line, so the price is known to belong to the
    // purchase and not to another event.
    bool pricedThree = false;
    for (const std::string& line : AnalyticsRecorder::getInstance().lines())
        if (line.find("\"call\":\"onPurchase\"") != std::string::npos &&
            line.find("\"price\":3") != std::string::npos)
            pricedThree = true;
    EXPECT_TRUE(pricedThree);
}

// 1600 less the price of 1500 leaves 100, and the gold total kept by GameGroup must agree with the
// profile.
TEST_F(Revive, FifteenHundredGoldBuyTheRevive) {
    profile()->setTotleGold(1600);
    startWithScores(0, 10);
    pushIntoRowZero();
    press(revivePanel()->getBuyButton());
    EXPECT_EQ(revivePanel(), nullptr);
    EXPECT_EQ(profile()->getTotleGold(), 100);
    EXPECT_EQ(GameGroup::totleGoldToBuyProps, 100);
    EXPECT_NE(angelLayer(), nullptr);
    EXPECT_EQ(analyticsCount("onPurchase"), 1);
}

// A revived round continues at an easier stage, and that easing is done at the start of the
// flight, not at its end.
TEST_F(Revive, TheAngelRisesAndTheRoundIsEasedBack) {
    props()->setReviveProp(true);
    startRound();
    // Runs up twenty row pushes, ending each one before the next begins, so that there is a count
    // to ease back.
    for (int i = 0; i < 20; ++i) {
        round->addBubbleSchedular(0);
        round->stopAddBubblerFromTop();
    }
    ASSERT_EQ(round->getRowPushCount(), 20);
    round->setRoundSeconds(100);
    pushIntoRowZero();
    // Both values drop as soon as the angel appears: the pushes from 20 to 14 and the clock from
    // 100 to 31 seconds.
    EXPECT_EQ(round->getRowPushCount(), 14);
    EXPECT_FLOAT_EQ(round->getRoundSeconds(), 31);

    tide::Node* layer = angelLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getZOrder(), 3000);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    tide::Node* angel = layer->getChildren()[0].get();
    // The angel starts low on the screen and fully transparent, then rises and fades in together.
    EXPECT_EQ(angel->getPosition(), tide::Vec2(320, 200));
    EXPECT_EQ(angel->getOpacity(), 0);
    // Wings and glow behind it.
    ASSERT_EQ(angel->getChildrenCount(), 2u);
    EXPECT_EQ(angel->getChildren()[0]->getZOrder(), -2);
    EXPECT_EQ(angel->getChildren()[1]->getZOrder(), -1);
    EXPECT_EQ(angel->getChildren()[1]->getPosition(), tide::Vec2(0, 105));

    // Just past the 2 s rise, which carries the angel 350 up to y 550, and already within the 1.5
    // s of light.
    harness.advance(2.05);
    EXPECT_EQ(angel->getPosition(), tide::Vec2(320, 550));
    EXPECT_EQ(angel->getOpacity(), 255);
    // The turning light joins behind both.
    ASSERT_EQ(angel->getChildrenCount(), 3u);
    // The children are kept in drawing order, so the light with the lowest order comes first
    // although it was added last.
    EXPECT_EQ(angel->getChildren()[0]->getZOrder(), -3);
}

// The round's seconds at the sweep and the points each bubble then earns.
struct SweepCase {
    float seconds;
    int points;
};

class ReviveSweep : public Revive, public ::testing::WithParamInterface<SweepCase> {};

// Calls the sweep directly, without a death or an angel, on two full rows.
TEST_P(ReviveSweep, EveryBubbleScoresLightsUpAlongItsRowAndGoes) {
    startRound();
    clearBoard();
    fillRow(3, 12);
    fillRow(4, 11);
    // A copy of the list with its own references: the bubbles can still be examined after the
    // board has let go of them.
    const std::vector<tide::RefPtr<BubbleSprite>> old = round->getBubbleList();
    round->setRoundSeconds(GetParam().seconds);
    const int before = data()->getScoreValue();
    round->removeAllBubbleByRevive();

    // Two rows of ten: at 684 points each the sweep adds 13680, at 154 it adds 3080. One label
    // must show this sum.
    const int total = 20 * GetParam().points;
    EXPECT_EQ(data()->getScoreValue() - before, total);
    EXPECT_EQ(countPlayed("effect/android/bubble_revival_fx.ogg"), 1);
    bool groupNumber = false;
    for (const auto& child : round->getBoardLayer()->getChildren())
        if (auto* label = dynamic_cast<tide::LabelAtlas*>(child.get()))
            groupNumber = groupNumber || label->getString() == std::to_string(total);
    EXPECT_TRUE(groupNumber);
    // The old cells hold the five new rows at once.
    EXPECT_EQ(round->getBubbleList().size(), 50u);
    for (const auto& bubble : old) {
        // An old bubble still knows its cell, but the cell already belongs to a new one. The old
        // one lives on only for its animation.
        EXPECT_NE(at(bubble->getBubbleX(), bubble->getBubbleY()), bubble.get());
        ASSERT_EQ(bubble->getChildrenCount(), 1u);
        // The glow is already attached to every old bubble but stays invisible until that bubble's
        // turn comes.
        EXPECT_EQ(bubble->getChildren()[0]->getOpacity(), 0);
        EXPECT_FLOAT_EQ(bubble->getChildren()[0]->getScale(), 1.5f);
    }
    // Row 12 lights from the left, row 11 from the right: (0, 12) and (9, 11)
    // first, 0.03 s a column later for the others.
    BubbleSprite* first = old[0].get();  // (0, 12)
    BubbleSprite* last = old[9].get();   // (9, 12)
    harness.frames(1);
    // After one frame only the first bubble has begun to glow. The one in column 9 waits 9 times
    // 0.03 s, which is 0.27 s.
    EXPECT_EQ(first->getChildren()[0]->getOpacity(), 110);
    EXPECT_EQ(last->getChildren()[0]->getOpacity(), 0);
    harness.advance(0.35);
    // That delay also staggers the removal: the first bubble is gone by now, the last needs a
    // little longer.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(last->getParent(), nullptr);
    harness.advance(0.3);
    for (const auto& bubble : old) EXPECT_EQ(bubble->getParent(), nullptr);
    int sweepNumbers = 0;
    // Counts one number per bubble. The label with the sum has a different text and is not
    // included.
    for (const auto& child : round->getBoardLayer()->getChildren())
        if (auto* label = dynamic_cast<tide::LabelAtlas*>(child.get()))
            if (label->getString() == std::to_string(GetParam().points)) ++sweepNumbers;
    EXPECT_EQ(sweepNumbers, 20);
}

INSTANTIATE_TEST_SUITE_P(Seconds, ReviveSweep,
                         ::testing::Values(SweepCase{100, 684}, SweepCase{120, 154}),
                         [](const auto& info) {
                             return tide::test::caseName("Second", info.param.seconds);
                         });

// The board can still move while the angel flies, and bubbles in row 0 must not start a second
// death.
TEST_F(Revive, APushDuringTheAngelsFlightIsNoSecondDeath) {
    props()->setReviveProp(true);
    startRound();
    pushIntoRowZero();
    ASSERT_NE(angelLayer(), nullptr);
    // One second in, the angel is still rising and the old bubbles are still on the board.
    harness.advance(1);
    // The push brings (4, 1) into row 0, where (5, 0) still sits.
    place(2, 4, 1);
    round->bubbleShakeCall();
    EXPECT_FALSE(round->isDeathRowReached());
    // Counted over all children, because a lookup by tag could not tell one layer from two.
    int angels = 0;
    for (const auto& child : round->getBoardLayer()->getChildren())
        if (child->getTag() == GameScene::kReviveLayerTag) ++angels;
    EXPECT_EQ(angels, 1);

    // Four seconds in all take the round past the flight. One revive and one sweep sound show that
    // the extra push started nothing of its own.
    harness.advance(3);
    EXPECT_EQ(round->getRevivesUsed(), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_revival_fx.ogg"), 1);
    EXPECT_FALSE(gameOverShown());
    EXPECT_FALSE(round->isLastCrazyOn());
}

}  // namespace
}  // namespace round_test
