/*
 * Plays the shooter through the touch handler: aiming, firing, bouncing, swapping and drawing new
 * colours. A touch at a point starts the aim and its release fires, so the tests send touches, run
 * frames and then read the flying bubble, the fire and bench sprites and the aim line. Boards are
 * cleared and rebuilt from a few bubbles wherever a shot or a colour draw has to be predictable.
 * The last part plays one scripted round twice in separate harnesses and compares the results as
 * text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/widgets/LabelAtlas.h"
#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

using GameSceneShooter = RoundTest;

// Shots and the aim line start at the fire position. A tap on the bench position asks for a swap
// instead of a shot.
const tide::Vec2 kFirePosition(350, 120);
const tide::Vec2 kBenchPosition(60, 120);

TEST_F(GameSceneShooter, AScriptedShotThroughTheTouchHandlerPopsAGroup) {
    startRound();
    clearBoard();
    holdRowTen(round);
    place(1, 5, 12);
    place(1, 6, 12);
    loadShooter(1);
    // Kept so that the test can later tell that this very sprite moved up to the fire position,
    // not a new one of the same colour.
    BubbleSprite* bench = round->getBenchSprite();

    // The target lies straight above the fire position, so the whole step of 40 units a frame goes
    // into y.
    shootAt({350, 600});
    ASSERT_TRUE(round->isShotInFlight());
    ASSERT_NE(round->getFlyingBubble(), nullptr);
    // The fired bubble leaves its slot at once, and the slot stays empty until the bench bubble
    // comes up.
    EXPECT_EQ(round->getFireSprite(), nullptr);
    EXPECT_NEAR(round->getFlightStep().x, 0, 1e-4);
    EXPECT_FLOAT_EQ(round->getFlightStep().y, 40);
    EXPECT_EQ(countPlayed("effect/android/bubble_shoot.ogg"), 1);
    flyUntilSettled();

    // It touched (5, 12), went into the free cell below it, (5, 11), and the
    // three yellow bubbles popped.
    ASSERT_EQ(round->getMatchList().size(), 3u);
    // The match list starts with the bubble that was shot, here in its landing cell.
    EXPECT_EQ(round->getMatchList()[0]->getBubbleX(), 5);
    EXPECT_EQ(round->getMatchList()[0]->getBubbleY(), 11);
    EXPECT_EQ(round->getBubbleList().size(), 3u);  // the column holding row 10
    EXPECT_EQ(at(5, 12), nullptr);
    EXPECT_EQ(at(6, 12), nullptr);
    EXPECT_EQ(data()->getScoreValue(), 360);
    EXPECT_EQ(round->getPopStreak(), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_stick.ogg"), 1);
    EXPECT_EQ(countPlayed("effect/android/bubble_pop3.ogg"), 1);

    // The bench bubble comes up, a new one comes in, and the shooter is ready again.
    EXPECT_FALSE(round->isShooterReady());
    // The shooter is ready once the bench bubble has arrived, before the new bench bubble has
    // finished coming in.
    harness.advance(0.4);
    EXPECT_TRUE(round->isShooterReady());
    EXPECT_EQ(round->getFireSprite(), bench);
    EXPECT_EQ(bench->getPosition(), kFirePosition);
    harness.advance(0.3);
    ASSERT_NE(round->getBenchSprite(), nullptr);
    EXPECT_EQ(round->getBenchSprite()->getPosition(), kBenchPosition);
    // The popped bubbles leave the screen when their pops end.
    harness.advance(0.5);
    for (const auto& popped : round->getMatchList()) EXPECT_EQ(popped->getParent(), nullptr);
}

TEST_F(GameSceneShooter, AReleaseAtTheAimingAreasCornerFliesAtEighteenDegreesAndBounces) {
    startRound();
    clearBoard();
    holdRowTen(round);
    // From (350, 120) this is 350 to the left and 120 up, an angle of 18.9 degrees. The shot uses
    // the whole degrees, 18, which gives 40 * cos 18 = 38.04 and 40 * sin 18 = 12.36.
    shootAt({0, 240});
    ASSERT_NE(round->getFlyingBubble(), nullptr);
    EXPECT_NEAR(round->getFlightStep().x, -38.04, 0.01);
    EXPECT_NEAR(round->getFlightStep().y, 12.36, 0.01);

    std::vector<tide::Vec2> path;
    for (int i = 0; i < 200 && round->getFlyingBubble(); ++i) {
        // The position is read before the frame runs, so the path holds only points of the flight
        // and not the cell the bubble settles in. The limit of 200 ends the loop if the shot never
        // lands.
        path.push_back(round->getFlyingBubble()->getPosition());
        harness.frames(1);
    }
    ASSERT_GT(path.size(), 10u);
    // Every frame moves 40 units until the wall; the turn comes on the
    // first frame that starts at x 59 or less.
    size_t turn = 0;
    // Finds the first point after which x grows again. 0 means that no turn was found, which the
    // assertion below rules out.
    for (size_t i = 1; i + 1 < path.size() && !turn; ++i)
        if (path[i + 1].x > path[i].x) turn = i;
    ASSERT_GT(turn, 0u);
    // From x 350 seven steps of 38.04 reach 83.7 and the eighth 45.7, so the shot runs past 59
    // before it turns. The cast drops the fraction, so 59.9 would count as 59.
    EXPECT_LE(static_cast<int>(path[turn].x), 59);
    EXPECT_GT(static_cast<int>(path[turn - 1].x), 59);
    EXPECT_NEAR(path[1].distance(path[0]), 40, 0.01);
    // The bounce only reverses the x step, its size stays the same.
    EXPECT_NEAR(path[turn + 1].x - path[turn].x, 38.04, 0.01);
    // With nothing in its way it ends in the top row.
    EXPECT_FALSE(round->isShotInFlight());
    // Three bubbles from holdRowTen and the shot, which was added last and so is at the back.
    ASSERT_EQ(round->getBubbleList().size(), 4u);
    EXPECT_EQ(round->getBubbleList().back()->getBubbleY(), 12);
}

TEST_F(GameSceneShooter, TouchesAreIgnoredBeforeTheGoAndWhileAShotFlies) {
    buildRound();
    harness.touchDown({350, 600});
    harness.frames(1);
    EXPECT_FALSE(round->isScheduled(GameScene::kAimLineTimer));
    harness.touchUp({350, 600});
    EXPECT_EQ(round->getFlyingBubble(), nullptr);

    // Long enough for the go to pass, so the same touch that was ignored above now fires.
    harness.advance(2.5);
    clearBoard();
    shootAt({350, 600});
    BubbleSprite* first = round->getFlyingBubble();
    ASSERT_NE(first, nullptr);
    // A different target from the first shot, so a touch that was taken by mistake would show in
    // the aim timer or as another flying bubble.
    harness.touchDown({200, 600});
    harness.frames(1);
    EXPECT_FALSE(round->isScheduled(GameScene::kAimLineTimer));
    harness.touchUp({200, 600});
    EXPECT_EQ(round->getFlyingBubble(), first);
}

TEST_F(GameSceneShooter, TheAimLineFollowsTheFingerAndStaysWithin200) {
    startRound();
    clearBoard();
    harness.touchDown({100, 600});
    harness.frames(1);
    tide::Node* line = round->getBoardLayer()->getChildByTag(GameScene::kAimLineTag);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getPosition(), kFirePosition);
    ASSERT_EQ(line->getChildrenCount(), 11u);
    for (const auto& dot : line->getChildren()) {
        // Dots are placed relative to the line node, so they must be converted before their
        // distance to the shooter can be measured.
        const tide::Vec2 world = line->convertToWorldSpace(dot->getPosition());
        EXPECT_LE(world.distance(kFirePosition), 200.01f);
    }
    // Moving on rebuilds it towards the new point.
    harness.touchMove({600, 600});
    harness.frames(1);
    // The line has to be looked up again, because the rebuild makes the old pointer useless.
    line = round->getBoardLayer()->getChildByTag(GameScene::kAimLineTag);
    ASSERT_NE(line, nullptr);
    // Dots are ordered from the shooter outwards, so a last dot further right than the first means
    // that the line leans right.
    EXPECT_GT(line->getChildren().back()->getPositionX(),
              line->getChildren().front()->getPositionX());
    // Leaving the aiming area stops it and fades it out.
    harness.touchMove({600, 100});
    EXPECT_FALSE(round->isScheduled(GameScene::kAimLineTimer));
    harness.advance(0.6);
    EXPECT_EQ(round->getBoardLayer()->getChildByTag(GameScene::kAimLineTag), nullptr);
    // A release there fires nothing.
    harness.touchUp({600, 100});
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
}

TEST_F(GameSceneShooter, TheLongAimLineRunsOnUntilItMeetsABubble) {
    PropsController::createPropsController()->setSightLine(true);
    startRound();
    clearBoard();
    fillRow(2, 12);
    harness.touchDown({350, 600});
    harness.frames(1);
    tide::Node* line = round->getBoardLayer()->getChildByTag(GameScene::kAimLineTag);
    ASSERT_NE(line, nullptr);
    // Dots 18 apart straight up from y 120; the one at 840 would lie within
    // 50 of (5, 12) at (335, 870), so the last is at 822.
    const tide::Vec2 last = line->convertToWorldSpace(line->getChildren().back()->getPosition());
    // The first dot is at 120 + 18 = 138, so 39 dots end at 120 + 39 * 18 = 822. There the
    // distance to (335, 870) is 50.3, while at 840 it would be 33.5.
    EXPECT_EQ(line->getChildrenCount(), 39u);
    EXPECT_NEAR(last.y, 822, 0.01);
}

TEST_F(GameSceneShooter, ASwapExchangesTheTwoBubbles) {
    startRound();
    BubbleSprite* fire = round->getFireSprite();
    BubbleSprite* bench = round->getBenchSprite();
    ASSERT_TRUE(fire && bench);
    harness.touchDown(kBenchPosition);
    harness.touchUp(kBenchPosition);
    EXPECT_FALSE(round->isShooterReady());
    // The two slots are exchanged at once. The sprites need up to 0.15 s to trade places, and the
    // shooter is not ready until then.
    EXPECT_EQ(round->getFireSprite(), bench);
    EXPECT_EQ(round->getBenchSprite(), fire);
    EXPECT_EQ(countPlayed("effect/android/bubble_swap.ogg"), 1);
    harness.advance(0.15);
    EXPECT_TRUE(round->isShooterReady());
    EXPECT_EQ(bench->getPosition(), kFirePosition);
    EXPECT_EQ(fire->getPosition(), kBenchPosition);
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
}

TEST_F(GameSceneShooter, NoSwapAndNoShotWhileThePowerBubbleIsLoaded) {
    startRound();
    loadShooter(kPowerBubble);
    BubbleSprite* fire = round->getFireSprite();
    // The same tap that swaps the bubbles in the test above must change nothing here.
    harness.touchDown(kBenchPosition);
    harness.touchUp(kBenchPosition);
    EXPECT_EQ(round->getFireSprite(), fire);
    EXPECT_TRUE(round->isShooterReady());
    EXPECT_EQ(round->getFlyingBubble(), nullptr);
    EXPECT_EQ(countPlayed("effect/android/bubble_swap.ogg"), 0);
}

TEST_F(GameSceneShooter, TheSwapAreaReachesTwentyBeforeAndEightyBeyondBenchAndButton) {
    startRound();
    ASSERT_NE(round->getSwapButton(), nullptr);
    // The bench bubble covers (30..90, 90..150), the button (90..150, 70..130).
    const std::pair<tide::Vec2, bool> table[] = {
        {{10, 70}, true},    {{110, 170}, true}, {{9, 100}, false},
        {{60, 171}, false},  {{70, 50}, true},   {{170, 150}, true},
        {{171, 100}, false}, {{120, 49}, false}, {{350, 120}, false}};
    for (const auto& [point, inside] : table)
        EXPECT_EQ(round->inSwapArea(point), inside) << point.x << ", " << point.y;
}

TEST_F(GameSceneShooter, NewShooterBubblesTakeAColourFromTheBoard) {
    startRound();
    clearBoard();
    fillRow(4, 12);
    place(kBombBubble, 3, 11);
    // The bomb is on the board but is no colour, so 4 is the only choice. These draws also set the
    // last colour that the next two steps fall back on.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(round->getBulletType(), 4);
    // With no colour left on the board the shooter keeps the last one.
    clearBoard();
    place(kBombBubble, 3, 12);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(round->getBulletType(), 4);
    clearBoard();
    EXPECT_EQ(round->getBulletType(), 4);
}

TEST_F(GameSceneShooter, ColoursAreDrawnEvenlyFromThoseOnTheBoard) {
    startRound();
    clearBoard();
    place(5, 0, 12);
    place(2, 1, 12);
    place(kDuckBubble, 2, 12);
    place(5, 3, 12);
    std::map<int, int> counts;
    for (int i = 0; i < 400; ++i) counts[round->getBulletType()]++;
    ASSERT_EQ(counts.size(), 2u);
    // Each colour present counts once, however many bubbles have it. 400 draws should give about
    // 200 each. Drawing by bubble would give colour 2 only a third, about 133, and fail. The duck
    // adds no colour of its own.
    EXPECT_GT(counts[5], 150);
    EXPECT_GT(counts[2], 150);
}

}  // namespace
}  // namespace round_test

namespace round_test {
namespace {

// A few shots and a push, from the round's own fill, as text.
std::string playScriptedRound() {
    zorpix::test::GameHarness harness;
    // The fill is seeded from the clock's whole seconds, so both plays have to start at the same
    // one.
    harness.engine().clock().startAt(1700000000);
    writeRoundAssets(harness.assets());
    tide::Scene* scene = GameScene::scene();
    harness.engine().runner().runWithScene(scene);
    auto* round = dynamic_cast<GameScene*>(scene->getChildren().back().get());
    // Both plays would return this same text, so comparing them is not enough. The caller also
    // looks for the push count.
    if (!round) return "no round";
    harness.advance(2.5);
    for (tide::Vec2 target : {tide::Vec2(200, 600), tide::Vec2(500, 500), tide::Vec2(0, 240),
                              tide::Vec2(640, 300), tide::Vec2(350, 900)}) {
        harness.touchDown(target);
        harness.frames(3);
        harness.touchUp(target);
        harness.advance(1.5);
    }
    // The five shots take 7.75 s, and these 8 s more carry the round past its first push, nine
    // seconds after the go.
    harness.advance(8);
    std::string text;
    char line[96];
    // Bubbles are written in list order, so a round that adds the same bubbles in another order
    // also counts as different.
    for (const auto& b : round->getBubbleList()) {
        std::snprintf(line, sizeof line, "%d@%d,%d(%.2f,%.2f) ", b->getBubbleType(),
                      b->getBubbleX(), b->getBubbleY(), b->getPositionX(), b->getPositionY());
        text += line;
    }
    std::snprintf(line, sizeof line, "pushes %d score %d gold %d", round->getRowPushCount(),
                  GameData::createGameData()->getScoreValue(),
                  GameData::createGameData()->getGoldValue());
    text += line;
    return text;
}

TEST(GameSceneReplay, TheSameClockAndTouchesPlayTheSameRound) {
    const std::string first = playScriptedRound();
    const std::string second = playScriptedRound();
    // Shows that the round really ran as far as its first push before the two texts are compared.
    EXPECT_NE(first.find("pushes 1"), std::string::npos) << first;
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace round_test
