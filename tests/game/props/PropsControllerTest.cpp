/*
 * Checks the props a player takes into a round: the loadout controller, the catalogue entries, the
 * random prop's draw and what that prop pays at the end of a round. For the loadout, a test stores
 * a bought flag in the settings, calls setPropsState with the drawn prop, and reads the flags and
 * counts back from the controller. The controller is reached through a static function and holds
 * its state between calls, so a case that must start fresh calls resetForTests first. The last
 * test drives the same controller through a built round, whose scene turns the drawn state into
 * score and gold.
 */
#include "props/PropsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "profile/PropPetKeyTables.h"
#include "props/PropsData.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "round/RoundFixture.h"
#include "support/GameHarness.h"

namespace {

// The texts differ from one another, so an entry that reads the wrong key shows up as a wrong
// description. The three coin entries share one text and so do the three score entries; type, name
// and icon tell those apart.
constexpr const char* kTexts = R"(<?xml version="1.0" encoding="UTF-8"?>
<userDefaultRoot>
    <revivePropDes>revive text</revivePropDes>
    <randomPropDes>random text</randomPropDes>
    <colorfullPropDes>colour text</colorfullPropDes>
    <bigDuckDes>duck text</bigDuckDes>
    <powerfullPropDes>power text</powerfullPropDes>
    <aimLineDes>aim text</aimLineDes>
    <slowPropDes>slow text</slowPropDes>
    <coinPropDes>coin text</coinPropDes>
    <scorePropDes>score text</scorePropDes>
</userDefaultRoot>
)";

class PropsControllerTest : public ::testing::Test {
  protected:
    // Registered before a test body runs, so an entry made anywhere in these tests finds its text.
    // MissingTextsLeaveTheDescriptionEmpty replaces it under the same name.
    PropsControllerTest() { harness_.assets().text("describle.xml", kTexts); }

    // Fetched anew on each use, so no test holds a reference across resetForTests.
    PropsController& props() { return *PropsController::createPropsController(); }
    // Writes the setting only. The tests call setPropsState afterwards to make the controller read
    // it.
    void store(propType kind, bool bought) {
        tide::Engine::get().settings().setBoolForKey(PropPetKeyTables::propKey(kind), bought);
    }

    zorpix::test::GameHarness harness_;
};

TEST_F(PropsControllerTest, NothingBoughtLoadsAnEmptyLoadout) {
    EXPECT_EQ(props().getRandomPropsState(), -1);  // before any round
    // -1 is the state for a round without a random prop.
    props().setPropsState(-1);
    EXPECT_FALSE(props().getSightLine());
    EXPECT_FALSE(props().getBigDuck());
    EXPECT_FALSE(props().getReviveProp());
    EXPECT_FALSE(props().getPowerBubbleProp());
    EXPECT_FALSE(props().getColorBubbleProp());
    EXPECT_EQ(props().getPowerBubbleCount(), 0);
    EXPECT_EQ(props().getBigDuckCount(), 0);
    EXPECT_EQ(props().getColorBubbleCount(), 0);
    EXPECT_EQ(props().getRandomPropsState(), -1);
    EXPECT_EQ(props().getRandomPropsSlowCount(), 0);
}

TEST_F(PropsControllerTest, EachStoredFlagTurnsOnOnlyItsOwnProp) {
    // Sight line and revive are plain flags, while the duck, power and colour props also come with
    // two uses each.
    struct Case {
        propType kind;
        bool sight, duck, revive, power, colour;
        int powerCount, duckCount, colourCount;
    };
    const Case cases[] = {
        {kPropAimLine, true, false, false, false, false, 0, 0, 0},
        {kPropBigDuck, false, true, false, false, false, 0, 2, 0},
        {kPropRevive, false, false, true, false, false, 0, 0, 0},
        {kPropPowerBubble, false, false, false, true, false, 2, 0, 0},
        {kPropColorBubble, false, false, false, false, true, 0, 0, 2},
        // The random prop's flag is the menu's business, not the loadout's.
        {kPropRandom, false, false, false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PropPetKeyTables::propKey(c.kind));
        // Without this, flags and counts loaded for the previous row would still be in the
        // controller.
        PropsController::resetForTests();
        // Stores false for the other kinds instead of leaving them out, because a flag stored as
        // true by an earlier row would otherwise be loaded again. Walking by number needs the
        // kinds under test to lie between kPropRevive and kPropAimLine; one outside would never be
        // switched on.
        for (int kind = kPropRevive; kind <= kPropAimLine; ++kind)
            store(static_cast<propType>(kind), kind == c.kind);
        props().setPropsState(-1);
        EXPECT_EQ(props().getSightLine(), c.sight);
        EXPECT_EQ(props().getBigDuck(), c.duck);
        EXPECT_EQ(props().getReviveProp(), c.revive);
        EXPECT_EQ(props().getPowerBubbleProp(), c.power);
        EXPECT_EQ(props().getColorBubbleProp(), c.colour);
        EXPECT_EQ(props().getPowerBubbleCount(), c.powerCount);
        EXPECT_EQ(props().getBigDuckCount(), c.duckCount);
        EXPECT_EQ(props().getColorBubbleCount(), c.colourCount);
    }
}

TEST_F(PropsControllerTest, EveryRoundStartReloadsTheCountsAndFlags) {
    store(kPropPowerBubble, true);
    store(kPropBigDuck, true);
    store(kPropColorBubble, true);
    props().setPropsState(6);
    // Spent in the first round.
    props().setPowerBubbleCount(0);
    // One duck use is left over on purpose: once the flag is off, the next load must take the
    // count from 1 to 0, while the spent power and colour counts go from 0 back to 2.
    props().setBigDuckCount(1);
    props().setColorBubbleCount(0);
    props().setRandomPropsSlowCount(0);

    store(kPropBigDuck, false);  // dropped in the menu
    props().setPropsState(-1);
    EXPECT_EQ(props().getPowerBubbleCount(), 2);
    EXPECT_EQ(props().getColorBubbleCount(), 2);
    EXPECT_FALSE(props().getBigDuck());
    EXPECT_EQ(props().getBigDuckCount(), 0);
    EXPECT_EQ(props().getRandomPropsSlowCount(), 0);
}

TEST_F(PropsControllerTest, AFlagNeverStoredKeepsItsValueInMemory) {
    // Set in memory with nothing in the settings, so the load has no stored value to apply and
    // true survives. Once false is stored, the next load overrides it.
    props().setSightLine(true);
    props().setPropsState(-1);
    EXPECT_TRUE(props().getSightLine());
    store(kPropAimLine, false);
    props().setPropsState(-1);
    EXPECT_FALSE(props().getSightLine());
}

TEST_F(PropsControllerTest, OnlyTheSlowDownDrawGivesSlowDowns) {
    for (int state = -1; state <= 12; ++state) {
        // The slow-down count is rewritten on each load: the 2 given by kPropTime must be back at
        // 0 for the state after it.
        props().setPropsState(state);
        EXPECT_EQ(props().getRandomPropsState(), state);
        EXPECT_EQ(props().getRandomPropsSlowCount(), state == kPropTime ? 2 : 0) << state;
    }
}

TEST_F(PropsControllerTest, NegativeCountsAreIgnored) {
    store(kPropPowerBubble, true);
    store(kPropBigDuck, true);
    store(kPropColorBubble, true);
    // Starting from 2 tells an ignored write apart from one clamped to zero.
    props().setPropsState(-1);
    props().setPowerBubbleCount(-1);
    props().setBigDuckCount(-5);
    props().setColorBubbleCount(-1);
    EXPECT_EQ(props().getPowerBubbleCount(), 2);
    EXPECT_EQ(props().getBigDuckCount(), 2);
    EXPECT_EQ(props().getColorBubbleCount(), 2);
    props().setRandomPropsSlowCount(-1);  // no check on this one
    EXPECT_EQ(props().getRandomPropsSlowCount(), -1);
}

TEST_F(PropsControllerTest, ResetDropsTheLoadout) {
    store(kPropRevive, true);
    props().setPropsState(6);
    // The reset loads nothing: revive reads false although its flag was stored as true, and the
    // state goes from 6 back to -1.
    PropsController::resetForTests();
    EXPECT_FALSE(props().getReviveProp());
    EXPECT_EQ(props().getRandomPropsState(), -1);
    EXPECT_EQ(props().getRandomPropsSlowCount(), 0);
}

// The catalogue ---------------------------------------------------------------

struct CatalogueCase {
    // The factory hands over a new entry that the caller must delete; the tests wrap it in a
    // unique_ptr.
    PropsData* (*make)();
    propType type;
    const char* name;
    const char* icon;
    const char* description;
    int goldPrice;
    int rubyPrice;
};

// Only revive costs 1000 gold or 2 rubies; the other twelve rows cost 500 and 1. Names do not
// always echo the type: kPropBigDuck is "BigSallyProp" and kPropPowerBubble is "FireBubbleProp".
const CatalogueCase kCatalogue[] = {
    {PropsData::getReviveProp, kPropRevive, "ReviveProp", "menu/revive_prop.png", "revive text",
     1000, 2},
    {PropsData::getRandomBubbleProp, kPropRandom, "RandomBubbleProp", "menu/random_prop.png",
     "random text", 500, 1},
    {PropsData::getColorBubbleProp, kPropColorBubble, "ColorBubbleProp",
     "menu/color_bubble_prop.png", "colour text", 500, 1},
    {PropsData::getBigSallyProp, kPropBigDuck, "BigSallyProp", "menu/big_sally_prop.png",
     "duck text", 500, 1},
    {PropsData::getFireBubbleProp, kPropPowerBubble, "FireBubbleProp", "menu/fire_bubble_prop.png",
     "power text", 500, 1},
    {PropsData::getAimLineProp, kPropAimLine, "AimLineProp", "menu/aim_line_prop.png", "aim text",
     500, 1},
    {PropsData::getTimeProp, kPropTime, "TimeProp", "menu/time_prop.png", "slow text", 500, 1},
    {PropsData::getCoin100Prop, kPropCoin100, "Coin100Prop", "menu/coin100_prop.png", "coin text",
     500, 1},
    {PropsData::getCoin200Prop, kPropCoin200, "Coin200Prop", "menu/coin200_prop.png", "coin text",
     500, 1},
    {PropsData::getCoin300Prop, kPropCoin300, "Coin300Prop", "menu/coin300_prop.png", "coin text",
     500, 1},
    {PropsData::getScore10Prop, kPropScore10, "Score10Prop", "menu/score10_prop.png", "score text",
     500, 1},
    {PropsData::getScore20Prop, kPropScore20, "Score20Prop", "menu/score20_prop.png", "score text",
     500, 1},
    {PropsData::getScore30Prop, kPropScore30, "Score30Prop", "menu/score30_prop.png", "score text",
     500, 1},
};

void expectEntry(const PropsData& data, const CatalogueCase& c) {
    EXPECT_EQ(data.getPropType(), c.type);
    EXPECT_EQ(data.getPropName(), c.name);
    EXPECT_EQ(data.getPropIconPth(), c.icon);
    EXPECT_EQ(data.getPropDescribe(), c.description);
    EXPECT_EQ(data.getPropPrice(), c.goldPrice);
    EXPECT_EQ(data.getRubyPrice(), c.rubyPrice);
}

TEST_F(PropsControllerTest, CatalogueEntriesCarryTheirTextsAndPrices) {
    for (const CatalogueCase& c : kCatalogue) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PropsData> named(c.make());
        expectEntry(*named, c);
        // The lookup by type must give the same entry as the named getter. A type without an entry
        // gives null, hence the assertion before the dereference.
        std::unique_ptr<PropsData> byType(PropsData::createByType(c.type));
        ASSERT_NE(byType, nullptr);
        expectEntry(*byType, c);
    }
    EXPECT_EQ(PropsData::createByType(-1), nullptr);
    EXPECT_EQ(PropsData::createByType(kPropNone), nullptr);
}

TEST_F(PropsControllerTest, CoinAndScoreEntriesOfAnotherTypeShowTheRandomPicture) {
    // A score type passed to the coin factory keeps its type, and only the picture falls back.
    std::unique_ptr<PropsData> coin(PropsData::createCoinData(kPropScore10));
    EXPECT_EQ(coin->getPropIconPth(), "menu/random_prop.png");
    EXPECT_EQ(coin->getPropType(), kPropScore10);
    std::unique_ptr<PropsData> score(PropsData::createScoreData(kPropRevive));
    EXPECT_EQ(score->getPropIconPth(), "menu/random_prop.png");
    EXPECT_EQ(score->getRubyPrice(), 2);  // the price follows the type
}

TEST_F(PropsControllerTest, MissingTextsLeaveTheDescriptionEmpty) {
    // Replaces the constructor's texts before the entry is made. The entry is still created with
    // its price; only the description depends on the file.
    harness_.assets().text("describle.xml", "<userDefaultRoot/>");
    std::unique_ptr<PropsData> data(PropsData::getReviveProp());
    EXPECT_EQ(data->getPropDescribe(), "");
    EXPECT_EQ(data->getPropPrice(), 1000);
}

TEST_F(PropsControllerTest, CreateDataTakesWhatItIsGiven) {
    std::unique_ptr<PropsData> data(
        PropsData::createData(kPropAimLine, "custom", 750, "menu/other.png"));
    EXPECT_EQ(data->getPropName(), "AimLineProp");
    EXPECT_EQ(data->getPropDescribe(), "custom");
    EXPECT_EQ(data->getPropPrice(), 750);
    EXPECT_EQ(data->getPropIconPth(), "menu/other.png");
    // Unlike createByType, this returns an object even for kPropNone, with an empty name.
    std::unique_ptr<PropsData> none(PropsData::createData(kPropNone, "", 0, ""));
    EXPECT_EQ(none->getPropName(), "");
}

// The random prop's draw ------------------------------------------------------

TEST_F(PropsControllerTest, RandomDrawMapsEachRemainderToOneKindAndNeverScore30) {
    // Indexed by the remainder of the number divided by 6.
    const propType byRemainder[] = {kPropTime,    kPropCoin100, kPropCoin200,
                                    kPropCoin300, kPropScore10, kPropScore20};
    for (long k = 0; k < 6; ++k) {
        EXPECT_EQ(PropsData::randomDrawType(k), byRemainder[k]) << k;
        // Adding 74070, a multiple of 6, must not change the kind: 3 and 74073 both give
        // kPropCoin300.
        EXPECT_EQ(PropsData::randomDrawType(k + 6 * 12345), byRemainder[k]) << k;
    }
    // 2147483647 % 6 is 1, so the largest 32-bit value gives kPropCoin100.
    EXPECT_EQ(PropsData::randomDrawType(2147483647L), byRemainder[2147483647L % 6]);
    // In C++ -1 % 6 is -1, which would index before the first kind; the expected result is that of
    // remainder 5.
    EXPECT_EQ(PropsData::randomDrawType(-1), kPropScore20);  // stays in range
}

TEST_F(PropsControllerTest, DrawnPropIsARandomOnlyKindWithItsEntry) {
    // The draw is not fixed here, so the loop checks only what holds for whichever kind comes up.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<PropsData> data(PropsData::drawRandomProp());
        ASSERT_NE(data, nullptr);
        EXPECT_GE(data->getPropType(), kPropTime);
        EXPECT_LE(data->getPropType(), kPropScore20);
        // Ties the catalogue to the key table: an entry's name is also the key its kind is stored
        // under.
        EXPECT_EQ(data->getPropName(), PropPetKeyTables::propKey(data->getPropType()));
        EXPECT_EQ(data->getPropPrice(), 500);
    }
}

// The end-of-round effects of the drawn prop ------------------------------------

class PropEffectsTest : public round_test::RoundTest {};

TEST_F(PropEffectsTest, TheDrawnCoinOrScorePropRaisesTheRoundsTotals) {
    struct Case {
        int state, score, gold;
        int bonus, finalScore, finalGold;
    };
    // States 10, 11 and 12 add 10, 20 and 30 percent of the score: 12345 at state 12 gives 3703.5,
    // cut to 3703, and 16048 in total. States 7, 8 and 9 multiply the gold by two, three and four,
    // so 70 becomes 140, 210 or 280, and zero gold stays zero.
    const Case cases[] = {
        {-1, 12345, 70, 0, 12345, 70},     // no random prop
        {6, 12345, 70, 0, 12345, 70},      // the slow-down pays nothing at the end
        {10, 12345, 70, 1234, 13579, 70},  // truncated toward zero
        {11, 12345, 70, 2469, 14814, 70},
        {12, 12345, 70, 3703, 16048, 70},
        {10, 0, 70, 0, 0, 70},
        {7, 500, 70, 0, 500, 140},
        {8, 500, 70, 0, 500, 210},
        {9, 500, 70, 0, 500, 280},
        {9, 500, 0, 0, 500, 0},
    };
    GameScene* scene = buildRound();
    ASSERT_NE(scene, nullptr);
    GameData* data = GameData::createGameData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // One scene and one data object serve all rows, so each row resets the data before its own
        // score and gold go in.
        data->resetDate();
        data->setPropBonusScore(99);  // a stale bonus from an earlier round
        data->setScoreValue(c.score);
        data->setGoldValue(c.gold);
        // Must come before the scene's call, since the controller is how the drawn prop reaches
        // it.
        PropsController::createPropsController()->setPropsState(c.state);
        scene->setScoreAndGoldByProps();
        // Rows without a score prop expect 0 here, so the scene has to overwrite the stale 99 even
        // when it pays no bonus.
        EXPECT_EQ(data->getPropBonusScore(), c.bonus);
        EXPECT_EQ(data->getScoreValue(), c.finalScore);
        EXPECT_EQ(data->getGoldValue(), c.finalGold);
    }
}

}  // namespace
