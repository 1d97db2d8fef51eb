#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/GameApplication.h"
#include "app/ScreenDirectory.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "hosts/desktop/AutoPlayer.h"
#include "support/GameHarness.h"

namespace {

// A round played by the built-in player with the shipped pictures, drawn
// frame by frame in part (as the window draws) and whole: the two must be
// the same picture every frame, through the opening, the aim, the shots,
// the pops and the falling gold.
TEST(PartialRedrawRound, EveryFrameOfAPlayedRoundMatchesTheFrameDrawnWhole) {
    zorpix::test::GameHarness h;
    h.usePack();
    tide::Engine& engine = h.engine();
    engine.clock().startAt(1798000000);
    engine.runner().setDesignResolutionSize(GameApplication::kDesignSize);
    tide::Scene* round = ScreenDirectory::create("round");
    ASSERT_NE(round, nullptr);
    engine.runner().runWithScene(round);

    auto partial = tide::SdlOffscreen::create(640, 960);
    auto whole = tide::SdlOffscreen::create(640, 960);
    ASSERT_TRUE(partial && whole);
    whole->renderer().setPartialRedraw(false);
    AutoPlayer::Options options;
    options.seed = 1798000000;
    AutoPlayer player(engine, options);
    // The opening (2.5 s) and about five shots.
    for (int f = 0; f < 480 && !engine.runner().hasEnded(); ++f) {
        ASSERT_TRUE(player.beforeFrame());
        engine.runner().stepFrame(1.0 / 60);
        partial->render(engine);
        whole->render(engine);
        const tide::PixelBuffer a = partial->pixels(), b = whole->pixels();
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        ASSERT_EQ(std::memcmp(a.rgba.data(), b.rgba.data(), a.rgba.size()), 0) << "frame " << f;
    }
    EXPECT_GE(player.tally().shots, 3);
    EXPECT_GT(partial->renderer().stats().partialFrames, 100u);
    EXPECT_LT(partial->renderer().stats().redrawnPixels * 2,
              whole->renderer().stats().redrawnPixels);
    EXPECT_EQ(engine.missingResourceCount(), 0u);
}

}  // namespace
