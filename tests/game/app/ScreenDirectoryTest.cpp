/*
 * Checks that the screen directory's list, look-up and factory agree: listed names are known, an
 * unknown one creates nothing, and "round" creates a scene that can be run and has a GameScene
 * among its children.
 */
#include "app/ScreenDirectory.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "round/GameScene.h"
#include "support/GameHarness.h"

namespace {

TEST(ScreenDirectory, KnowsEveryListedNameAndNoOther) {
    const std::vector<std::string> names = ScreenDirectory::names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "round");
    for (const std::string& name : names) EXPECT_TRUE(ScreenDirectory::has(name)) << name;
    // Near misses: the look-up must be exact, so a capital or a trailing space is enough to refuse
    // a name.
    for (const char* unknown : {"", "Round", "round ", "menu-x"})
        EXPECT_FALSE(ScreenDirectory::has(unknown)) << '"' << unknown << '"';
}

TEST(ScreenDirectory, CreatesTheNamedScreenOrNothing) {
    zorpix::test::GameHarness h;
    h.usePack();
    EXPECT_EQ(ScreenDirectory::create("no-such-screen"), nullptr);
    tide::Scene* scene = ScreenDirectory::create("round");
    ASSERT_NE(scene, nullptr);
    h.engine().runner().runWithScene(scene);
    bool hasRound = false;
    for (const auto& child : scene->getChildren())
        hasRound = hasRound || dynamic_cast<GameScene*>(child.get()) != nullptr;
    EXPECT_TRUE(hasRound);
}

}  // namespace
