/*
 * Plays rounds with a chosen pet through touches and frames and checks what the pet changes: the
 * opening, the score, the shots in the shooter and the rescue near death. A test first writes the
 * pet and any props into the settings and controllers, then starts the round, which picks them up,
 * then lays out the board and shoots. Results are read from the round, the score data and the
 * props controller. The controllers outlive a round, so a test that starts a second one has to
 * reset them itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/services/SettingsStore.h"
#include "pets/GamePetController.h"
#include "profile/PropPetKeyTables.h"
#include "props/PropType.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "support/CaseName.h"
#include "tests/game/round/BoardHands.h"
#include "tests/game/round/PackRoundFixture.h"

namespace round_test {
namespace {

// Rounds with a chosen pet on the generated pack, played by touches: the
// pet's intro, its opening shots, its rules near death and at an all clear.
class PetRound : public PackRoundTest, protected BoardHands {
  protected:
    // Runs after each test and fails it if the engine could not find a resource. EXPECT is needed
    // because GoogleTest's ASSERT macros cannot be used in a destructor.
    ~PetRound() override { EXPECT_EQ(h.engine().missingResourceCount(), 0u); }

    // Owns and chooses pet `type` at `level`, as the pet screens leave it.
    void choosePet(int type, int level) {
        // The choice goes to the settings and to the controller, and both must agree. Undoing it
        // takes both as well, as the test with two rounds does.
        const PropPetKeyTables::PetKeys& keys = PropPetKeyTables::pets[type];
        tide::SettingsStore& store = h.engine().settings();
        store.setBoolForKey(keys.summonKey, true);
        store.setIntegerForKey(keys.levelKey, level);
        store.setBoolForKey(keys.selectKey, true);
        GamePetController::createPetController()->setSelectPet(type);
    }
    // Buys the power and colour props for the next round, as the menu's start loads them.
    void buyPowerAndColour() {
        // The flags have to be stored before the props controller loads them, and all of this
        // before the round starts. The round then has two bubbles of each kind.
        h.engine().settings().setBoolForKey(PropPetKeyTables::propKey(kPropPowerBubble), true);
        h.engine().settings().setBoolForKey(PropPetKeyTables::propKey(kPropColorBubble), true);
        PropsController::createPropsController()->setPropsState(-1);
    }

    // A round on screen, past its opening, ready to shoot.
    GameScene* startRound() {
        tide::Scene* scene = GameScene::scene();
        // The first round of a test starts the runner; a later one replaces the scene already
        // running.
        if (h.engine().runner().getRunningScene())
            h.engine().runner().replaceScene(scene);
        else
            h.engine().runner().runWithScene(scene);
        h.frames(1);
        // Looked up anew on each start, since after a second start the old pointer belongs to the
        // replaced scene.
        round = roundOnScreen();
        // ASSERT cannot be used in a function that returns a value, so callers assert on the
        // result.
        EXPECT_NE(round, nullptr);
        if (round) {
            // A pet's opening takes about 5 s (3.2 for the panel, 1.79 for the ready-go), longer
            // than the default wait of 3 s.
            EXPECT_TRUE(waitReady(8));
        }
        return round;
    }
    bool waitReady(double seconds = 3) {
        // The fire sprite is asked for too, because tests use it right after the wait. Running out
        // of time only returns false; the caller has to assert.
        return runUntil([&] { return round->takesShots() && round->getFireSprite(); }, seconds);
    }

    // Aims at `target`, releases, and lets the shot land.
    void shoot(tide::Vec2 target) {
        ASSERT_TRUE(waitReady());
        h.touchDown(target);
        h.frames(1);
        h.touchUp(target);
        // Waits for the end of the flight only. Rows may still be coming down afterwards, so tests
        // that need a settled board wait for that themselves.
        ASSERT_TRUE(runUntil([&] { return !round->isShotInFlight(); }, 2));
    }
    // A shot of `type` into the top-left corner, away from the fixtures.
    void shootAside(int type) {
        ASSERT_TRUE(waitReady());
        loadShooter(type);
        shoot(kAside);
    }
    // Fires the shooter's pet shots (bullets or pet bombs) straight up.
    void fireThePetShots() {
        // With no pet shots to fire the loop does nothing, so the helper can be called for any
        // pet. The limit of four ends it should the count never drop.
        for (int i = 0; i < 4 && (round->getPetBulletsLeft() > 0 || round->isPetFeverOn()); ++i)
            shoot(kStraightUp);
        ASSERT_EQ(round->getPetBulletsLeft(), 0);
        ASSERT_FALSE(round->isPetFeverOn());
        // A bullet makes the board fill anew; the board must have come to rest before a test lays
        // out its own.
        ASSERT_TRUE(
            runUntil([&] { return round->isBoardSettled() && round->isReviveSettled(); }, 3));
        ASSERT_TRUE(waitReady());
    }
    // A full row 12 and a column hanging from it down to `lowest` at the
    // right edge, in two colours no shot here matches: the board near death.
    void hangColumnDownTo(int lowest) {
        round->removeAllBubbles();
        for (int c = 0; c < kBoardColumns; ++c) place(5, c, 12);
        // The colours alternate by row so that no two neighbours in the column match: down to row
        // 1, row 11 gets 4, row 10 gets 3 and row 1 gets 4.
        for (int r = 11; r >= lowest; --r) place(r % 2 == 0 ? 3 : 4, 9, r);
    }
    void tapSwap() {
        ASSERT_TRUE(waitReady());
        h.tap(RoundLayout::kSwapButtonPosition);
        // Half a second for the swap to play out before the sprites are compared.
        h.frames(30);
    }

    static constexpr tide::Vec2 kStraightUp{350, 700};
    static constexpr tide::Vec2 kAside{120, 760};
};

TEST_F(PetRound, TheIntroPanelShowsThePetBeforeTheReadyGoAndThePetWalksOnceTheRoundRuns) {
    choosePet(4, 3);
    // Started by hand, because startRound would wait until the opening looked at here is over.
    h.engine().runner().runWithScene(GameScene::scene());
    h.frames(2);
    round = roundOnScreen();
    ASSERT_NE(round, nullptr);
    tide::Node* mask = round->getChildByTag(GameScene::kOpeningMaskTag);
    ASSERT_NE(mask, nullptr);
    EXPECT_NE(mask->getChildByTag(GameScene::kPetPanelTag), nullptr);
    // The panel stays 3.2 s; the ready-go takes 1.79 s after it.
    h.advance(3);
    EXPECT_FALSE(round->isRoundStarted());
    ASSERT_TRUE(runUntil([&] { return round->isRoundStarted(); }, 3));
    // Just under the sum of 4.99 s: a ready-go running alongside the panel would start the round
    // sooner and fail here.
    EXPECT_GT(h.engine().runner().gameTime(), 4.9);
    PetSprite* pet = round->getPetSprite();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->getPosition(), RoundLayout::kPetPosition);
    EXPECT_TRUE(pet->isVisible());
    EXPECT_NE(pet->getActionByTag(PetSprite::kWalkTag), nullptr);
}

TEST_F(PetRound, WithoutAPetTheRoundHasNoPetAndOpensAtOnce) {
    h.engine().runner().runWithScene(GameScene::scene());
    h.frames(2);
    round = roundOnScreen();
    ASSERT_NE(round, nullptr);
    // Shorter than the 3.2 s of the pet panel alone, so a panel shown by mistake would run out the
    // time.
    ASSERT_TRUE(runUntil([&] { return round->isRoundStarted(); }, 2.5));
    EXPECT_EQ(round->getPetType(), -1);
    EXPECT_EQ(round->getPetSprite(), nullptr);
    EXPECT_EQ(round->roundState().petBubbleColour, -1);
}

struct ColourCase {
    int level;
    int colour;
    // The whole score after the one shot, not a gain over an earlier value.
    int points;
};

class PetColourBonus : public PetRound, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(PetColourBonus, AGroupOfThePetsColourScoresByTheMultiple) {
    // Pet 0 favours colour 6; a group of three at combo 1 is worth 360.
    choosePet(0, GetParam().level);
    ASSERT_NE(startRound(), nullptr);
    // The opening rows go first, so the group is exactly the pair placed here and the shot.
    round->removeAllBubbles();
    for (int c = 0; c < kBoardColumns; ++c) place(5, c, 12);
    place(8, 0, 11);
    place(8, 0, 10);  // row 10 held: no all clear
    place(GetParam().colour, 4, 11);
    place(GetParam().colour, 5, 11);
    loadShooter(GetParam().colour);
    shoot({337, 600});
    EXPECT_EQ(at(4, 11), nullptr);
    EXPECT_EQ(GameData::createGameData()->getScoreValue(), GetParam().points);
}

// At level 10 the multiple is 12 (12 x 360 = 4320). Colour 2 is not the pet's, so the group keeps
// its plain 360.
INSTANTIATE_TEST_SUITE_P(Pet0, PetColourBonus,
                         ::testing::Values(ColourCase{1, 6, 2700},  // 7.5 x 360
                                           ColourCase{10, 6, 4320}, ColourCase{1, 2, 360}),
                         [](const auto& info) {
                             return tide::test::caseName("Level", info.param.level) +
                                    tide::test::caseName("Colour", info.param.colour);
                         });

struct RowClearCase {
    int type;
    int level;
    bool clears;
};

class PetRowClears : public PetRound, public ::testing::WithParamInterface<RowClearCase> {};

// The column reaches down to row 1. The first shot takes rows 1 and 2, the second rows 3 and 4,
// and the clears left go from 2 to 1 to 0. The shots have types 1, 2 and 8, so they never form a
// group in the corner.
TEST_P(PetRowClears, NearDeathTheTwoLowestRowsGoAtMostTwice) {
    const RowClearCase pet = GetParam();
    choosePet(pet.type, pet.level);
    ASSERT_NE(startRound(), nullptr);
    // Pet 6 opens with bullets, which would clear the column; the other pets have nothing to fire
    // here.
    fireThePetShots();

    hangColumnDownTo(1);
    shootAside(1);
    // Comparing with the flag checks both ways: the bubble goes for a pet that clears and stays
    // for one that does not.
    EXPECT_EQ(at(9, 1) == nullptr, pet.clears);
    EXPECT_EQ(at(9, 2) == nullptr, pet.clears);
    EXPECT_NE(at(9, 3), nullptr);
    if (!pet.clears) return;
    EXPECT_EQ(round->getPetRowClearsLeft(), 1);

    // Still near death: rows 3 and 4 go, and the clears are used up.
    shootAside(2);
    EXPECT_EQ(at(9, 3), nullptr);
    EXPECT_EQ(at(9, 4), nullptr);
    EXPECT_NE(at(9, 5), nullptr);
    EXPECT_EQ(round->getPetRowClearsLeft(), 0);

    // Rows 5 and up still hang, so three bubbles bring the column back near death. With no clears
    // left, row 2 must stay.
    for (int r = 4; r >= 2; --r) place(r % 2 == 0 ? 3 : 4, 9, r);
    shootAside(8);
    EXPECT_NE(at(9, 2), nullptr);
    EXPECT_EQ(round->getPetRowClearsLeft(), 0);
}

// Pet 0 clears from level 1 and pet 6 only at level 10, so level 9 tests the edge. Pet 1 does not
// clear even at level 10.
INSTANTIATE_TEST_SUITE_P(ByPet, PetRowClears,
                         ::testing::Values(RowClearCase{0, 1, true}, RowClearCase{6, 10, true},
                                           RowClearCase{6, 9, false}, RowClearCase{1, 10, false}),
                         [](const auto& info) {
                             return tide::test::caseName("Pet", info.param.type) +
                                    tide::test::caseName("Level", info.param.level);
                         });

TEST_F(PetRound, Pet8FiresThePetFeverOnceNearDeath) {
    choosePet(8, 1);
    ASSERT_NE(startRound(), nullptr);
    hangColumnDownTo(2);
    shootAside(1);
    EXPECT_TRUE(round->isPetRescueUsed());
    EXPECT_TRUE(round->isPetFeverOn());
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), kBombBubble);
    // The pet is hidden while its bombs are in the shooter and shows again once they are gone.
    EXPECT_FALSE(round->getPetSprite()->isVisible());

    // Two pet bombs into the corner; the column stays near death.
    shoot(kAside);
    shoot(kAside);
    EXPECT_FALSE(round->isPetFeverOn());
    // The column must still be near death, or the next shot would say nothing about the fever
    // coming only once.
    ASSERT_NE(at(9, 2), nullptr);
    shootAside(2);
    EXPECT_FALSE(round->isPetFeverOn());
    ASSERT_TRUE(waitReady());
    EXPECT_NE(round->getFireSprite()->getBubbleType(), kBombBubble);
    EXPECT_TRUE(round->getPetSprite()->isVisible());
}

class PetBullets : public PetRound, public ::testing::WithParamInterface<int> {};

TEST_P(PetBullets, TheRoundOpensWithTwoBoardClearBulletsAndRefusesTheSwapUntilBothAreFired) {
    choosePet(GetParam(), 1);
    ASSERT_NE(startRound(), nullptr);
    EXPECT_EQ(round->getPetBulletsLeft(), 2);
    ASSERT_NE(round->getBenchSprite(), nullptr);
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), kPetClearBubble);
    EXPECT_EQ(round->getBenchSprite()->getBubbleType(), kPetClearBubble);
    EXPECT_FALSE(round->getBenchSprite()->isVisible());
    EXPECT_FALSE(round->getPetSprite()->isVisible());

    // Shooter and bench both hold a bullet of the same type, so only the sprite's address can tell
    // whether a swap happened.
    BubbleSprite* fire = round->getFireSprite();
    tapSwap();
    EXPECT_EQ(round->getFireSprite(), fire);

    // The first bullet clears the board, which fills anew with five rows.
    shoot(kStraightUp);
    EXPECT_EQ(round->getPetBulletsLeft(), 1);
    ASSERT_TRUE(runUntil([&] { return round->isReviveSettled() && round->isShooterReady(); }, 3));
    // Five rows of ten columns, with nothing left over from the bullet or the old board.
    EXPECT_EQ(round->getBubbleList().size(), 50u);
    fire = round->getFireSprite();
    ASSERT_EQ(fire->getBubbleType(), kPetClearBubble);
    // One bullet is left, and that is enough to refuse the swap.
    tapSwap();
    EXPECT_EQ(round->getFireSprite(), fire);

    shoot(kStraightUp);
    EXPECT_EQ(round->getPetBulletsLeft(), 0);
    ASSERT_TRUE(waitReady());
    EXPECT_TRUE(round->getPetSprite()->isVisible());
    fire = round->getFireSprite();
    BubbleSprite* bench = round->getBenchSprite();
    // With both bullets gone the swap works again, and the two sprites trade places.
    tapSwap();
    EXPECT_EQ(round->getFireSprite(), bench);
    EXPECT_EQ(round->getBenchSprite(), fire);
}

INSTANTIATE_TEST_SUITE_P(Pets2And6, PetBullets, ::testing::Values(2, 6),
                         [](const auto& info) { return tide::test::caseName("Pet", info.param); });

TEST_F(PetRound, ABulletThatReachesTheTopWithoutTouchingClearsTheBoardAndCounts) {
    choosePet(2, 1);
    ASSERT_NE(startRound(), nullptr);
    // An empty board leaves the bullet nothing to touch on its way to the top.
    round->removeAllBubbles();
    shoot(kStraightUp);
    EXPECT_EQ(round->getPetBulletsLeft(), 1);
    ASSERT_TRUE(runUntil([&] { return round->isReviveSettled() && round->isShooterReady(); }, 3));
    // Only the five new rows: the bullet left no bubble of its own.
    EXPECT_EQ(round->getBubbleList().size(), 50u);
    for (const auto& bubble : round->getBubbleList())
        EXPECT_NE(bubble->getBubbleType(), kPetClearBubble);
}

TEST_F(PetRound, ABulletThatFindsNoCellIsFiredAllTheSame) {
    choosePet(6, 1);
    ASSERT_NE(startRound(), nullptr);
    round->removeAllBubbles();
    // (4, 3) is closed in on all sides: a shot that touches it first finds no cell.
    for (int c : {3, 4, 5}) place(2, c, 3);
    // A cell in row 3 touches its own column and the next one in the rows above and below. With
    // columns 3 and 5 beside it, these close the ring around (4, 3).
    for (int c : {4, 5}) place(2, c, 4);
    for (int c : {4, 5}) place(2, c, 2);
    ASSERT_TRUE(waitReady());
    h.touchDown({350, 600});
    h.frames(1);
    h.touchUp({350, 600});
    ASSERT_NE(round->getFlyingBubble(), nullptr);
    // Flown normally, the bullet would meet the outer bubbles first, so it is put next to the
    // middle one by hand. That is why this test does not use shoot, which runs until the landing.
    round->getFlyingBubble()->setPosition(300, 420);
    h.frames(1);
    EXPECT_FALSE(round->isShotInFlight());
    // The bullet counts as fired although it took no cell.
    EXPECT_EQ(round->getPetBulletsLeft(), 1);
    ASSERT_TRUE(runUntil([&] { return round->isReviveSettled() && round->isShooterReady(); }, 3));
    EXPECT_EQ(round->getBubbleList().size(), 50u);
}

TEST_F(PetRound, ThePowerAndColourButtonsRefuseThePetsBullets) {
    buyPowerAndColour();
    choosePet(6, 1);
    ASSERT_NE(startRound(), nullptr);
    PropsController* props = PropsController::createPropsController();
    // The casts give both buttons the same pointer type, which a braced list in a range-for needs.
    for (tide::Node* button : {static_cast<tide::Node*>(round->getPowerButton()),
                               static_cast<tide::Node*>(round->getColorButton())}) {
        ASSERT_TRUE(waitReady());
        tapCentreOf(button);
        h.frames(2);
        EXPECT_EQ(round->getFireSprite()->getBubbleType(), kPetClearBubble);
    }
    // A refused tap must not use up a prop.
    EXPECT_EQ(props->getPowerBubbleCount(), 2);
    EXPECT_EQ(props->getColorBubbleCount(), 2);

    fireThePetShots();
    // The same button works once the bullets are gone, and now the count drops from 2 to 1.
    tapCentreOf(round->getPowerButton());
    h.frames(2);
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), kPowerBubble);
    EXPECT_EQ(props->getPowerBubbleCount(), 1);
}

TEST_F(PetRound, Pet3sPowerButtonStaysInItsOwnRound) {
    PropsController* props = PropsController::createPropsController();
    // Loads the props with none bought, so the one power bubble found in the round can only come
    // from the pet.
    props->setPropsState(-1);
    choosePet(3, 10);
    ASSERT_NE(startRound(), nullptr);
    EXPECT_EQ(props->getPowerBubbleCount(), 1);
    // The pet's gift raises the count but leaves the flag of a bought prop unset.
    EXPECT_FALSE(props->getPowerBubbleProp());
    tapCentreOf(round->getPowerButton());
    h.frames(2);
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), kPowerBubble);

    // The next round, without a pet and without the prop, as the menu starts it.
    h.engine().settings().setBoolForKey(PropPetKeyTables::pets[3].selectKey, false);
    GamePetController::createPetController()->clearSelectPet();
    props->setPropsState(-1);
    ASSERT_NE(startRound(), nullptr);
    EXPECT_FALSE(props->getPowerBubbleProp());
    EXPECT_EQ(props->getPowerBubbleCount(), 0);
    // The colour in the shooter is not known beforehand, so the test only asks that the tap leaves
    // it as it was.
    const int before = round->getFireSprite()->getBubbleType();
    tapCentreOf(round->getPowerButton());
    h.frames(2);
    EXPECT_EQ(round->getFireSprite()->getBubbleType(), before);
}

struct AllClearCase {
    int type;
    // Points for the all clear alone, without the 360 of the group that causes it.
    int bonus;
};

class PetAllClear : public PetRound, public ::testing::WithParamInterface<AllClearCase> {};

TEST_P(PetAllClear, AtLevel10Pets3And5RaiseTheFirstAllClear) {
    choosePet(GetParam().type, 10);
    ASSERT_NE(startRound(), nullptr);
    // Pets that open with shots must use them up first, or a loaded bubble would not be an
    // ordinary one.
    fireThePetShots();
    round->removeAllBubbles();
    // The pair is all there is on the board, so popping it with the shot leaves nothing: an all
    // clear.
    place(2, 4, 12);
    place(2, 5, 12);
    loadShooter(2);
    // Read after the pet's shots, so whatever they scored stays out of the difference. Pet 3 then
    // gains 360 + 16500 = 16860.
    const int before = GameData::createGameData()->getScoreValue();
    shoot(kStraightUp);
    ASSERT_EQ(round->getAllClearCount(), 1);
    // 360 for the group of three, then the bonus.
    EXPECT_EQ(GameData::createGameData()->getScoreValue() - before, 360 + GetParam().bonus);
    // The all clear action replaces the walk; the two must not run together.
    EXPECT_NE(round->getPetSprite()->getActionByTag(PetSprite::kAllClearTag), nullptr);
    EXPECT_EQ(round->getPetSprite()->getActionByTag(PetSprite::kWalkTag), nullptr);
    // When the new rows have landed the pet walks again.
    ASSERT_TRUE(runUntil([&] { return round->isBoardSettled(); }, 4));
    EXPECT_NE(round->getPetSprite()->getActionByTag(PetSprite::kWalkTag), nullptr);
}

// Pet 4 gives the ordinary bonus of 10000 to compare with the raised 16500.
INSTANTIATE_TEST_SUITE_P(ByPet, PetAllClear,
                         ::testing::Values(AllClearCase{3, 16500}, AllClearCase{5, 16500},
                                           AllClearCase{4, 10000}),
                         [](const auto& info) {
                             return tide::test::caseName("Pet", info.param.type);
                         });

TEST_F(PetRound, AtGameOverThePetGrieves) {
    choosePet(1, 1);
    ASSERT_NE(startRound(), nullptr);
    // Called directly, so no round has to be played to its loss.
    round->gameOverUI();
    PetSprite* pet = round->getPetSprite();
    EXPECT_TRUE(pet->isVisible());
    EXPECT_NE(pet->getActionByTag(PetSprite::kLoseTag), nullptr);
    EXPECT_EQ(pet->getActionByTag(PetSprite::kWalkTag), nullptr);
}

}  // namespace
}  // namespace round_test
