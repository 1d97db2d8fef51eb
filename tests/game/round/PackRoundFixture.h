#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "round/GameScene.h"
#include "support/GameHarness.h"

namespace round_test {

// Whole rounds on the generated asset pack at a driven clock, played as a
// player plays them: by frames and taps.
class PackRoundTest : public ::testing::Test {
  protected:
    PackRoundTest() {
        h.usePack();
        h.engine().clock().startAt(1700000000);
    }

    // The round layer of the running scene, or null.
    GameScene* roundOnScreen() {
        tide::Scene* scene = h.engine().runner().getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* round = dynamic_cast<GameScene*>(child.get())) return round;
        return nullptr;
    }
    // Runs until `done` or `seconds` have passed; whether `done` came.
    template <class Done>
    bool runUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            h.frames(1);
        }
        return done();
    }
    void tapCentreOf(tide::Node* node) {
        ASSERT_NE(node, nullptr);
        const tide::Size size = node->getContentSize();
        h.tap(node->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
    }

    zorpix::test::GameHarness h;
};

}  // namespace round_test
