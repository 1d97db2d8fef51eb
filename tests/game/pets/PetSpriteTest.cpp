/*
 * Loads pet pictures, star rows and bonus panels through a harness that uses the resource pack.
 * The picture test puts four loops for types 0 to 8 and a panel for each type into one scene, then
 * asks the engine how many resources it missed. The panel test sets stored values between panels
 * and compares their text.
 */
#include "pets/PetSprite.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "pets/PetBonusPanel.h"
#include "pets/PetStarSprite.h"
#include "support/GameHarness.h"

namespace {

TEST(PetPictures, EveryPetsFourLoopsAndBonusPanelAreInThePack) {
    zorpix::test::GameHarness h;
    h.usePack();
    tide::Scene* scene = h.runNewScene();
    for (int type = 0; type < 9; ++type) {
        for (void (PetSprite::*loop)() : {&PetSprite::normalAciton, &PetSprite::walkAciton,
                                          &PetSprite::allclearAciton, &PetSprite::loseAciton}) {
            PetSprite* pet = PetSprite::createPetSprite(type);
            ASSERT_NE(pet, nullptr);
            (pet->*loop)();
            scene->addChild(pet);
        }
        scene->addChild(PetBonusPanel::create(PetData::createPetData(type), 0));
    }
    // Lets the loops play first, so a picture asked for only during play is counted too.
    h.advance(4);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST(PetPictures, AStarRowHoldsTheRankAndNothingElse) {
    zorpix::test::GameHarness h;
    h.usePack();
    // 7 is outside the listed ranks and must act like kPetStarNone: no children and zero width.
    for (auto [stars, count] : {std::pair{kPetStarThree, 3},
                                {kPetStarFour, 4},
                                {kPetStarFive, 5},
                                {kPetStarNone, 0},
                                {static_cast<PetStarType>(7), 0}}) {
        PetStarSprite* row = PetStarSprite::create(stars);
        EXPECT_EQ(static_cast<int>(row->getChildren().size()), count);
        EXPECT_EQ(row->getContentSize().width == 0, count == 0);
    }
}

TEST(PetPictures, ThePanelShowsTheMultipleOnlyForAnOwnedPet) {
    zorpix::test::GameHarness h;
    h.usePack();
    h.engine().settings().setIntegerForKey("NedLEVEL", 1);
    const PetData ned = PetData::createPetData(0);
    const std::string label = PetBonusPanel::create(ned, 0)->getMultiplierText();
    EXPECT_EQ(label.find(" X "), std::string::npos);
    // ned was built before this flag was set, yet the next panel shows it as owned, so ownership
    // is read after createPetData.
    h.engine().settings().setBoolForKey("NedSummon", true);
    EXPECT_EQ(PetBonusPanel::create(ned, 0)->getMultiplierText(), label + " X 6.5");
    EXPECT_EQ(PetBonusPanel::create(ned, ned.getNextLevelBonus())->getMultiplierText(),
              label + " X 7.0");
}

}  // namespace
