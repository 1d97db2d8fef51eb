#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "round/GameData.h"
#include "support/GameHarness.h"
#include "ui/VERORLabel.h"

namespace results_test {

// The screens after a round on the generated pack, with a driven clock and
// seeded dice: a profile and a finished round's record are set up, then the
// screens are played with real taps.
class ResultScreens : public ::testing::Test {
  protected:
    static constexpr int64_t kClockStart = 1798000000;

    ResultScreens() {
        h.usePack();
        h.engine().clock().startAt(kClockStart);
        h.engine().random().seed(11);
    }

    GameGroup* profile() { return GameGroup::createGameGroup(); }
    GameData* roundRecord() { return GameData::createGameData(); }
    tide::Scene* running() { return h.engine().runner().getRunningScene(); }

    // The stored profile before the round's screens, and the pending balance
    // equal to it, as it is after a round start.
    void setProfile(int level, int exp, int gold, int highScore) {
        tide::SettingsStore& store = h.engine().settings();
        store.setIntegerForKey(StoredKeys::kGameLevel, level);
        store.setIntegerForKey(StoredKeys::kExp, exp);
        store.setIntegerForKey(StoredKeys::kGold, gold);
        store.setIntegerForKey(StoredKeys::kHistoryHighScore, highScore);
        store.flush();
        GameGroup::totleGoldToBuyProps = gold;
    }
    // A finished round: its score and gold, and the high score held when it began.
    void playedRound(int score, int gold, int startHighScore) {
        GameData* data = roundRecord();
        data->resetDate();
        data->setScoreValue(score);
        data->setGoldValue(gold);
        data->setRoundStartHighScore(startHighScore);
    }

    // The first layer of type T on the running scene.
    template <class T>
    T* onScreen() {
        tide::Scene* scene = running();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }

    // Taps the middle of the button with `tag` and lets its press effect play.
    void press(tide::Menu* menu, int tag) {
        ASSERT_NE(menu, nullptr);
        tide::Node* button = menu->getChildByTag(tag);
        ASSERT_NE(button, nullptr) << "no button " << tag;
        const tide::Size size = button->getContentSize();
        h.tap(button->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
        h.advance(0.25);
    }

    // The texts of every digit label under `node`, depth first.
    static std::vector<std::string> labelsUnder(const tide::Node* node) {
        std::vector<std::string> texts;
        collectLabels(node, texts);
        return texts;
    }
    static bool showsLabel(const tide::Node* node, const std::string& text) {
        for (const std::string& t : labelsUnder(node))
            if (t == text) return true;
        return false;
    }

    zorpix::test::GameHarness h;

  private:
    static void collectLabels(const tide::Node* node, std::vector<std::string>& texts) {
        if (auto* label = dynamic_cast<const VERORLabel*>(node)) {
            texts.push_back(label->getString());
            return;
        }
        for (const auto& child : node->getChildren()) collectLabels(child.get(), texts);
    }
};

}  // namespace results_test
