#pragma once

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "support/ClaimingLayer.h"
#include "support/GameHarness.h"

namespace zorpix::test {

// A running scene on the generated pack with a screen below the pop-up under
// test: a layer that claims every touch it is offered (priority 0) and a
// button at `belowButton` that counts its presses, so a test sees whether a
// touch went past the pop-up.
class ScreenBelowFixture : public ::testing::Test {
  protected:
    explicit ScreenBelowFixture(tide::Vec2 belowButton) {
        h.usePack();
        scene = h.runNewScene();
        below = tide::test::ClaimingLayer::create(0);
        scene->addChild(below);
        auto* button = tide::MenuItemImage::create("btn/close.png", "btn/close.png",
                                                   [this](tide::Ref*) { ++belowPresses; });
        button->setPosition(belowButton);
        scene->addChild(tide::Menu::create({button}));
    }

    GameHarness h;
    tide::Scene* scene = nullptr;
    tide::test::ClaimingLayer* below = nullptr;
    int belowPresses = 0;
};

}  // namespace zorpix::test
