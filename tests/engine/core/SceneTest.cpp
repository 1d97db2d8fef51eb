/*
 * Checks that a scene built around a layer holds it as a child with a matching parent link. A null
 * layer gives a null scene, and handing that to replaceScene leaves the running scene in place.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Layer.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

TEST(Scene, CreateWithHoldsTheLayerAsItsOnlyChild) {
    test::EngineHarness h;
    Layer* layer = Layer::create();
    Scene* scene = Scene::createWith(layer);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_EQ(scene->getChildren()[0].get(), layer);
    EXPECT_EQ(layer->getParent(), scene);
}

// A screen whose layer failed yields no scene, and the screen on show stays.
TEST(Scene, CreateWithAFailedLayerIsNoSceneAndReplacesNothing) {
    test::EngineHarness h;
    Scene* running = h.runNewScene();
    Scene* none = Scene::createWith(nullptr);
    EXPECT_EQ(none, nullptr);
    h.engine().runner().replaceScene(none);
    // One frame must pass first, so that a replacement put off until the next frame would show up
    // too.
    h.frames(1);
    EXPECT_EQ(h.engine().runner().getRunningScene(), running);
}

}  // namespace
}  // namespace tide
