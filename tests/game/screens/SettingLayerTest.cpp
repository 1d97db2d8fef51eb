/*
 * Drives the settings layer with simulated touches and checks the flags in SoundMgr, the state and
 * calls of the recording audio engine, and which nodes still hang on the screen. The Settings
 * fixture starts the lobby music but leaves opening the layer to each test, so the sound flags can
 * be set beforehand. Time passes by hand through the harness, so a check right after a tap sees
 * the state before the press effect has run. Two tables cover the switch positions at opening and
 * the music's history while it was off; the last test opens the layer from the real menu.
 */
#include "screens/SettingLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SoundMgr.h"
#include "engine/core/Broadcasts.h"
#include "engine/core/Engine.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/SlideSwitch.h"
#include "profile/GameEvents.h"
#include "screens/MenuFixture.h"
#include "screens/NewbieGuideLayer.h"
#include "screens/SettingLayout.h"
#include "support/ScreenBelowFixture.h"

namespace {

constexpr const char* kClick = "effect/android/bubble_btn.ogg";
constexpr const char* kLobby = "music/bubble_lobby.ogg";
constexpr const char* kRound = "music/bubble_bgm.ogg";
// Below the panel (which spans y 190 to 770 on the pack), where the screen
// below has a button.
constexpr tide::Vec2 kBelowButton{320, 120};

// The settings layer on the generated pack, opened over a screen that takes
// touches and has a button of its own, with the lobby music playing.
class Settings : public zorpix::test::ScreenBelowFixture {
  protected:
    Settings() : ScreenBelowFixture(kBelowButton) {
        screen = tide::Layer::create();
        scene->addChild(screen);
        // Started before any layer exists, so this call also stands in the audio record until a
        // test clears it.
        sound().startBgMusic();
    }

    // Fetched anew on each call instead of being kept, so a test may reset the manager halfway.
    SoundMgr& sound() { return *SoundMgr::createSoundMgr(); }
    // The cast is unchecked: it relies on the harness building its engine with the recording audio
    // engine.
    tide::RecordingAudioEngine& audio() {
        return static_cast<tide::RecordingAudioEngine&>(h.engine().audio());
    }
    int clicks() {
        int n = 0;
        for (const std::string& path : audio().playedEffects()) n += path == kClick ? 1 : 0;
        return n;
    }
    // Tells a fresh start from a resume. Both end in the Playing state, so the state alone can't
    // show which one happened.
    int musicStarts() {
        int n = 0;
        for (const auto& call : audio().calls()) n += call.op == tide::AudioOp::PlayMusic ? 1 : 0;
        return n;
    }

    // Opens a new settings layer as the carrot bar does, on its parent at 2000.
    SettingLayer* open() {
        // Replaces the pointer, so in a test that opens twice the helpers below work on the newer
        // layer.
        layer = SettingLayer::createLayer();
        screen->addChild(layer, 2000);
        h.frames(1);
        return layer;
    }
    // Takes a point in the node's own coordinates and converts it, because the harness taps in
    // world space.
    void tapAt(const tide::Node* node, tide::Vec2 local) {
        h.tap(node->convertToWorldSpace(local));
    }
    // Taps the middle: a node of 80 by 40 is touched at (40, 20) of its own space. No time passes
    // here, so whatever the tap sets off over several frames is still to come.
    void tapNode(const tide::Node* node) {
        const tide::Size size = node->getContentSize();
        tapAt(node, tide::Vec2(size.width / 2, size.height / 2));
    }
    // A tap, and time for the press effect or the thumb's glide.
    void press(const tide::Node* node) {
        tapNode(node);
        h.advance(0.3);
    }
    // Searches the menus that are direct children of the panel and gives the first item with the
    // tag, or null. The tap helpers need a node that is not null.
    tide::Node* button(int tag) {
        for (const auto& child : layer->getPanel()->getChildren())
            if (auto* menu = dynamic_cast<tide::Menu*>(child.get()))
                if (tide::Node* item = menu->getChildByTag(tag)) return item;
        return nullptr;
    }
    // Finds the guide by its type among the layer's direct children; null means that it is not
    // open.
    NewbieGuideLayer* guide() {
        for (const auto& child : layer->getChildren())
            if (auto* found = dynamic_cast<NewbieGuideLayer*>(child.get())) return found;
        return nullptr;
    }
    // Compares addresses without reading through the pointer, so it can be asked after the layer
    // has been removed and perhaps freed.
    bool layerShown() {
        for (const auto& child : screen->getChildren())
            if (child.get() == layer) return true;
        return false;
    }

    tide::Layer* screen = nullptr;
    // Not owned. A test that reads the layer after closing it has to hold a RefPtr of its own.
    SettingLayer* layer = nullptr;
};

// ---- building -----------------------------------------------------------------------

struct OpenCase {
    const char* name;
    bool musicPaused;
    bool effectPaused;
};

class SettingsOpen : public Settings, public ::testing::WithParamInterface<OpenCase> {};

// Both switches report while they are set; neither may click, and the music
// must stay as it was.
TEST_P(SettingsOpen, ShowsTheSwitchesAsTheyAreWithoutASound) {
    const OpenCase& c = GetParam();
    if (c.musicPaused) {
        // The track is really paused, not just flagged, so that opening the layer is also tested
        // against waking a paused track.
        sound().pauseBgMusic();
        sound().setMusicPaused(true);
    }
    sound().setEffectPaused(c.effectPaused);
    // Read before opening, so the later check compares with whatever state the case has set up.
    const tide::PlaybackState music = audio().backgroundMusicState();
    // Drops the music start made by the fixture. Any start counted afterwards comes from opening
    // the layer.
    audio().clearCalls();

    open();
    EXPECT_FALSE(layer->isBuilding());
    EXPECT_EQ(layer->getMusicSwitch()->isOn(), !c.musicPaused);
    EXPECT_EQ(layer->getEffectSwitch()->isOn(), !c.effectPaused);
    EXPECT_EQ(sound().getMusicPaused(), c.musicPaused);
    EXPECT_EQ(sound().getEffectPaused(), c.effectPaused);
    EXPECT_TRUE(audio().playedEffects().empty());
    EXPECT_EQ(audio().backgroundMusicState(), music);
    EXPECT_EQ(musicStarts(), 0);
    // The streamed name is evaluated only when the check fails, so begin() is read when there is
    // at least one missing name.
    EXPECT_EQ(h.engine().resources().missingCount(), 0u)
        << *h.engine().resources().missingNames().begin();
}

// The four rows are all combinations of the two flags. Each name becomes part of a test name, so
// it must be unique in the table and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, SettingsOpen,
                         ::testing::Values(OpenCase{"BothOn", false, false},
                                           OpenCase{"MusicOff", true, false},
                                           OpenCase{"EffectsOff", false, true},
                                           OpenCase{"BothOff", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, ANewProcessStartsWithBothSwitchesOn) {
    // Both flags are set first, so the test fails if either of them outlives the reset.
    sound().setMusicPaused(true);
    sound().setEffectPaused(true);
    SoundMgr::resetForTests();  // as at the next process start
    open();
    EXPECT_TRUE(layer->getMusicSwitch()->isOn());
    EXPECT_TRUE(layer->getEffectSwitch()->isOn());
}

// ---- the switches, touched ------------------------------------------------------------

TEST_F(Settings, EffectsOffIsSilentAndOnAgainClicksOnce) {
    open();
    audio().clearCalls();
    // The flag has to change before the click is played. The other way round, switching off would
    // still sound and switching on would be silent.
    press(layer->getEffectSwitch());
    EXPECT_FALSE(layer->getEffectSwitch()->isOn());
    EXPECT_TRUE(sound().getEffectPaused());
    EXPECT_EQ(clicks(), 0);

    press(layer->getEffectSwitch());
    EXPECT_TRUE(layer->getEffectSwitch()->isOn());
    EXPECT_FALSE(sound().getEffectPaused());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(below->began, 0);
}

TEST_F(Settings, MusicOffPausesTheTrackAndOnResumesIt) {
    open();
    audio().clearCalls();
    press(layer->getMusicSwitch());
    EXPECT_TRUE(sound().getMusicPaused());
    EXPECT_EQ(audio().backgroundMusicState(), tide::PlaybackState::Paused);
    // Effects are on throughout this test, so both presses click: one after switching off, two
    // after switching on.
    EXPECT_EQ(clicks(), 1);

    press(layer->getMusicSwitch());
    EXPECT_FALSE(sound().getMusicPaused());
    EXPECT_EQ(audio().backgroundMusicState(), tide::PlaybackState::Playing);
    EXPECT_EQ(audio().musicPath(), kLobby);
    EXPECT_EQ(musicStarts(), 0);  // resumed, not started anew
    EXPECT_EQ(clicks(), 2);
}

// What the game did with the music while the switch was off; then the
// switch goes on in the settings.
struct SilenceCase {
    const char* name;
    // A plain function pointer, so the lambda of a row cannot capture and works on the manager it
    // is handed.
    void (*whileOff)(SoundMgr&);
    const char* heard;  // "" for silence
};

class MusicOnAfterSilence : public Settings, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(MusicOnAfterSilence, StartsTheScreensTrackWhenNothingIsPaused) {
    open();
    press(layer->getMusicSwitch());
    layer->closeBtnCall();
    GetParam().whileOff(sound());
    // A precondition, not the result. If the track were merely paused, the switch could resume it
    // and the choice of track would go untested.
    ASSERT_EQ(audio().backgroundMusicState(), tide::PlaybackState::Stopped);

    open();
    press(layer->getMusicSwitch());
    EXPECT_FALSE(sound().getMusicPaused());
    EXPECT_EQ(audio().musicPath(), GetParam().heard);
    // The row for silence has an empty string, whose first character is zero. The path check above
    // still applies to it, but state and looping are skipped.
    if (*GetParam().heard) {
        EXPECT_EQ(audio().backgroundMusicState(), tide::PlaybackState::Playing);
        EXPECT_TRUE(audio().musicLooping());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, MusicOnAfterSilence,
                         ::testing::Values(
                             // A round played with the music off, back on the menu.
                             SilenceCase{"RoundAndBackToTheMenu",
                                         [](SoundMgr& s) {
                                             s.stopBgMusic();
                                             s.startGameBgMusic(false);
                                             // The last start asked for decides what is heard
                                             // later: the lobby track here, the round track in the
                                             // next row, which lacks this call.
                                             s.startBgMusic();
                                         },
                                         kLobby},
                             SilenceCase{"InARound",
                                         [](SoundMgr& s) {
                                             s.stopBgMusic();
                                             s.startGameBgMusic(false);
                                         },
                                         kRound},
                             // The result screen stops the music and plays none of its own.
                             SilenceCase{"OnTheResultScreen",
                                         [](SoundMgr& s) {
                                             s.stopBgMusic();
                                             s.startGameBgMusic(false);
                                             s.startBgMusic();
                                             // This stop is the one difference from the first row.
                                             // It leaves no track for the switch to start.
                                             s.stopBgMusic();
                                         },
                                         ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- covering the screen ----------------------------------------------------------------

TEST_F(Settings, NothingBelowReactsInsideOrOutsideThePanel) {
    open();
    tide::Node* panel = layer->getPanel();
    tapAt(panel, tide::Vec2(10, 10));  // inside the panel, on no control
    h.tap(kBelowButton);               // outside it, over the screen's button
    // At y 20 this is below the panel's lower edge of 190 and well away from the button at (320,
    // 120).
    h.tap(tide::Vec2(600, 20));
    h.advance(0.3);
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(belowPresses, 0);
    EXPECT_TRUE(layerShown());
    EXPECT_TRUE(layer->getMusicSwitch()->isOn());
    EXPECT_TRUE(layer->getEffectSwitch()->isOn());
}

TEST_F(Settings, CloseRemovesTheLayerAndThenTellsTheMenu) {
    open();
    int posts = 0;
    bool closedWhenPosted = false;
    tide::Subscription menu =
        h.engine().broadcasts().observe(GameEvents::kMenuTableOn, [&](tide::Ref*) {
            ++posts;
            // Sampled at the moment of the post. Checked at the end of the test, the layer would
            // be closed in either order.
            closedWhenPosted = layer->isClosed();
        });
    // Keeps the layer alive past its removal, since the observer and the checks still refer to it.
    tide::RefPtr<SettingLayer> keep(layer);
    tapNode(button(SettingLayout::kCloseTag));
    EXPECT_EQ(posts, 0);  // the press plays first
    h.advance(0.3);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(closedWhenPosted);
    EXPECT_FALSE(layerShown());
    // The button below answers again, so the closed layer no longer takes touches.
    h.tap(kBelowButton);
    EXPECT_EQ(belowPresses, 1);
}

// ---- the guide ------------------------------------------------------------------------

TEST_F(Settings, GuideShowsPagesOneToEightClosesOnTheNinthTapAndReopensAtOne) {
    open();
    // The second visit shows that the guide does not carry its page over from the first.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        press(button(SettingLayout::kHowToPlayTag));
        NewbieGuideLayer* shown = guide();
        ASSERT_NE(shown, nullptr);
        // Held because isClosed() is asked after the guide has left the layer.
        tide::RefPtr<NewbieGuideLayer> keep(shown);
        // The press that opened the guide is the first of the nine taps. Eight follow here: seven
        // turn to pages 2 to 8, and the one on page 8 closes the guide.
        for (int page = 1; page <= 8; ++page) {
            EXPECT_EQ(shown->getPageNumber(), page);
            // A tap over the music switch turns the page, not the switch.
            tapNode(layer->getMusicSwitch());
            h.frames(2);
        }
        EXPECT_TRUE(shown->isClosed());
        EXPECT_EQ(guide(), nullptr);
        EXPECT_TRUE(layerShown());
        EXPECT_TRUE(layer->getMusicSwitch()->isOn());
    }
    // The settings work again under the closed guide.
    press(layer->getEffectSwitch());
    EXPECT_FALSE(layer->getEffectSwitch()->isOn());
    EXPECT_EQ(h.engine().resources().missingCount(), 0u)
        << *h.engine().resources().missingNames().begin();
}

// ---- from the carrot bar -----------------------------------------------------------------

class SettingsFromTheMenu : public zorpix::test::MenuFixture {};

TEST_F(SettingsFromTheMenu, TheBarsButtonOpensItOverTheMenuAndClosingTurnsTheListOnAgain) {
    openMenu();
    // The list must be on to begin with, or finding it off later would prove nothing.
    ASSERT_TRUE(tableOn());
    tapBarButton(GameTitle::kSettingsTag);
    tapBarButton(GameTitle::kSettingsTag);  // a second tap during the press
    h.advance(0.3);
    // Layers are counted, so a second tap that got through the press effect would show up as 2.
    int open = 0;
    SettingLayer* layer = nullptr;
    for (const auto& child : menu->getChildren())
        if (auto* found = dynamic_cast<SettingLayer*>(child.get())) {
            ++open;
            layer = found;
            EXPECT_EQ(found->getZOrder(), GameTitle::kSettingsZOrder);
        }
    ASSERT_EQ(open, 1);
    EXPECT_FALSE(tableOn());

    tide::Node* close = nullptr;
    // A later menu of the panel overwrites the result of an earlier one, so the button is expected
    // in the last menu.
    for (const auto& child : layer->getPanel()->getChildren())
        if (auto* buttons = dynamic_cast<tide::Menu*>(child.get()))
            close = buttons->getChildByTag(SettingLayout::kCloseTag);
    ASSERT_NE(close, nullptr);
    tapNode(close);
    h.advance(0.3);
    // The menu is searched again by type, because the layer pointer may be dangling after the
    // close.
    EXPECT_EQ(childOf<SettingLayer>(menu), nullptr);
    EXPECT_TRUE(tableOn());
}

}  // namespace
