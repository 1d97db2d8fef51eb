/*
 * Checks that the score, gold and combo counters and their on-screen labels change together. SetUp
 * zeroes the counters and builds the display on a new scene, so each test starts from score 0,
 * gold 0 and combo 1. The tests then credit points and read back both the number and the text.
 */
#include "round/GameData.h"

#include <gtest/gtest.h>

#include "engine/widgets/Sprite.h"
#include "support/GameHarness.h"
#include "ui/VERORLabel.h"

namespace {

class GameDataDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        layer = harness.runNewScene();
        data = GameData::createGameData();
        data->resetDate();
        data->initeSprite(layer);
    }
    zorpix::test::GameHarness harness;
    tide::Node* layer = nullptr;
    GameData* data = nullptr;
};

TEST_F(GameDataDisplay, ScoreShowsOneThousandsSeparatorAtMost) {
    const std::pair<int, const char*> table[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1234,567"}};
    for (const auto& [score, text] : table) {
        // Credits add up, so the reset keeps the rows apart: without it the row for 1000 would
        // read 1999.
        data->resetDate();
        data->setScoreValue(score);
        EXPECT_EQ(data->getScoreValue(), score);
        EXPECT_EQ(data->getScoreLabel()->getString(), text);
    }
}

TEST_F(GameDataDisplay, GoldAndScoreAddUpAndResetAtRoundSetUp) {
    data->setGoldValue(40);
    data->setGoldValue(10);
    data->setScoreValue(360);
    EXPECT_EQ(data->getGoldValue(), 50);
    EXPECT_EQ(data->getGoldLabel()->getString(), "50");
    EXPECT_EQ(data->getScoreLabel()->getString(), "360");
    data->setCombomValueAdd();
    data->resetDate();
    EXPECT_EQ(data->getGoldValue(), 0);
    EXPECT_EQ(data->getScoreValue(), 0);
    // The combo goes back to 1, not 0, as it multiplies nothing away at the start of a round.
    EXPECT_EQ(data->getCombomValue(), 1);
    EXPECT_EQ(data->getGoldLabel()->getString(), "0");
}

TEST_F(GameDataDisplay, ComboBadgeShowsFromComboTwoOn) {
    EXPECT_FALSE(data->getComboBadge()->isVisible());
    EXPECT_EQ(data->getComboLabel()->getString(), "");
    data->setCombomValueAdd();
    EXPECT_TRUE(data->getComboBadge()->isVisible());
    EXPECT_EQ(data->getComboLabel()->getString(), "2");
    data->setCombomValueAdd();
    EXPECT_EQ(data->getComboLabel()->getString(), "3");
    data->setCombomCountClear();
    EXPECT_FALSE(data->getComboBadge()->isVisible());
    EXPECT_EQ(data->getComboLabel()->getString(), "");
}

TEST_F(GameDataDisplay, RebuildingReplacesTheDisplayAndReleasingRemovesIt) {
    const size_t children = layer->getChildrenCount();
    data->initeSprite(layer);
    // A second build on the same layer must not stack another set of nodes over the first.
    EXPECT_EQ(layer->getChildrenCount(), children);
    EXPECT_TRUE(data->isDisplayedOn(layer));
    data->releaseSprite();
    EXPECT_EQ(layer->getChildrenCount(), children - 3);
    // The label getters give null once the display is released, so they need a check before use.
    EXPECT_EQ(data->getScoreLabel(), nullptr);
    // Crediting without a display still counts.
    data->setScoreValue(120);
    EXPECT_EQ(data->getScoreValue(), 120);
}

}  // namespace
