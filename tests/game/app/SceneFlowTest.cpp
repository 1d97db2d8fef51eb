/*
 * Runs the application from launch to the menu on a test harness and steps its frames by hand, so
 * scene changes are checked to the exact frame. The fixture installs a configuration first; each
 * test then launches the app and reads the running scene, the touch delegates or the recorded
 * audio. The parameterised test sends the app to the background and back, with the music switch on
 * and off.
 */
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "app/LogoScene.h"
#include "app/SoundMgr.h"
#include "app/SplashScene.h"
#include "engine/services/RecordingAudioEngine.h"
#include "platform/HostConfig.h"
#include "screens/MenuScene.h"
#include "support/CaseName.h"
#include "support/GameHarness.h"
#include "ui/LoadingLayer.h"

namespace {

// Looks at direct children only and returns the first that is a T or derives from it. A null scene
// gives null, so running() can be passed unchecked.
template <class T>
T* firstChildOf(tide::Node* scene) {
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* found = dynamic_cast<T*>(child.get())) return found;
    return nullptr;
}

class SceneFlow : public ::testing::Test {
  protected:
    // h and app are already built when this body runs, h first, so app is destroyed before the
    // harness.
    SceneFlow() {
        h.usePack();
        HostConfig config;
        config.displayVersion = "1.0.0";
        HostConfig::install(config);
    }
    tide::Scene* running() { return h.engine().runner().getRunningScene(); }
    zorpix::test::GameHarness h;
    GameApplication app;
};

TEST_F(SceneFlow, LogoOnWhiteUntilOneAndAHalfSecondsThenSplashUntilThreeAndAHalf) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(h.engine().runner().getVisibleSize(), tide::Size(640, 960));
    ASSERT_NE(firstChildOf<LogoScene>(running()), nullptr);
    LogoScene* logo = firstChildOf<LogoScene>(running());
    // White first, then the logo in the middle.
    auto* white = dynamic_cast<tide::ColorLayer*>(logo->getChildren()[0].get());
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getColor(), tide::Color3B::white());
    EXPECT_EQ(logo->getChildren()[1]->getPosition(), tide::Vec2(320, 480));

    // 60 frames make a second: 89 is one short of 1.5 s, so the logo must still be up, and the
    // next frame brings the splash. The 119 + 1 further down add 2 s, which makes 3.5 s.
    h.frames(89);
    EXPECT_NE(firstChildOf<LogoScene>(running()), nullptr);
    h.frames(1);  // 1.5 s
    SplashScene* splash = firstChildOf<SplashScene>(running());
    ASSERT_NE(splash, nullptr);
    // Holding a reference keeps the overlay alive after its splash has gone, so it can still be
    // asked about below.
    tide::RefPtr<LoadingLayer> loading = splash->getLoadingLayer();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->getPosition(), tide::Vec2(0, -200));

    h.frames(119);
    EXPECT_NE(firstChildOf<SplashScene>(running()), nullptr);
    h.frames(1);  // 3.5 s
    EXPECT_EQ(firstChildOf<SplashScene>(running()), nullptr);
    EXPECT_NE(firstChildOf<MenuScene>(running()), nullptr);
    // The loading overlay went with the splash: its touch claim is gone too.
    EXPECT_FALSE(loading->isRunning());
    EXPECT_FALSE(h.engine().touches().hasDelegate(loading.get()));
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(SceneFlow, LoadingOverlaySwallowsTouchesWhileTheSplashShows) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    h.advance(2);
    EXPECT_EQ(h.engine().touches().delegateCount(), 1u);
}

TEST_F(SceneFlow, LaunchStartsTheLobbyMusic) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto& audio = static_cast<tide::RecordingAudioEngine&>(h.engine().audio());
    EXPECT_EQ(audio.musicPath(), "music/bubble_lobby.ogg");
    EXPECT_EQ(audio.backgroundMusicState(), tide::PlaybackState::Playing);
}

struct BackgroundCase {
    bool musicOn;
    tide::PlaybackState inBackground;
};

class GoingToTheBackground : public SceneFlow,
                             public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(GoingToTheBackground, StopsTheFrameLoopAndPausesMusicOnlyWhenItsSwitchIsOn) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto& audio = static_cast<tide::RecordingAudioEngine&>(h.engine().audio());
    // The flag is the switch turned round: music on means not paused. It is set after launch, and
    // the state to return to is read after that, so coming back must restore what held with the
    // switch already in place.
    SoundMgr::createSoundMgr()->setMusicPaused(!GetParam().musicOn);
    const tide::PlaybackState before = audio.backgroundMusicState();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(h.engine().runner().isAnimating());
    EXPECT_EQ(audio.backgroundMusicState(), GetParam().inBackground);
    // Read after the loop has stopped: the 100 frames asked for next must add nothing to it.
    const uint64_t frames = h.engine().runner().frameCount();
    h.frames(100);
    EXPECT_EQ(h.engine().runner().frameCount(), frames);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(h.engine().runner().isAnimating());
    EXPECT_EQ(audio.backgroundMusicState(), before);
}

INSTANTIATE_TEST_SUITE_P(Switch, GoingToTheBackground,
                         ::testing::Values(BackgroundCase{true, tide::PlaybackState::Paused},
                                           BackgroundCase{false, tide::PlaybackState::Playing}),
                         [](const auto& info) {
                             return std::string(info.param.musicOn ? "MusicOn" : "MusicOff");
                         });

}  // namespace
