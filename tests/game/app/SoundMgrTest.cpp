/*
 * Drives the sound manager against a recording audio engine and checks what reaches the engine:
 * file paths, handles, loop flags and playback states. A test calls the manager through sound(),
 * then reads the outcome back through audio(), and state() looks up a single effect by a handle
 * the manager returned or kept. The manager remembers its two switches and its caution, power and
 * fever handles between calls, so the order of calls within a test is part of what is checked.
 * Name mapping and coin grades are table driven.
 */
#include "app/SoundMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/RecordingAudioEngine.h"
#include "support/CaseName.h"
#include "support/GameHarness.h"

namespace {

using tide::PlaybackState;
using Paths = std::vector<std::string>;

// A fresh engine (its audio is the recorder) and a fresh sound manager per case.
class SoundMgrTest : public ::testing::Test {
  protected:
    // Asks for the manager on every use; the tests rely on getting the same object back, since a
    // switch set through one call must still hold in the next.
    SoundMgr& sound() { return *SoundMgr::createSoundMgr(); }
    // The cast is unchecked, so it holds only as long as the harness installs a
    // RecordingAudioEngine as the engine's audio.
    tide::RecordingAudioEngine& audio() {
        return static_cast<tide::RecordingAudioEngine&>(harness_.engine().audio());
    }
    // The manager keeps -1 for "no handle", which would turn into a huge unsigned number if cast
    // directly, so anything not above zero is looked up as 0.
    PlaybackState state(int handle) {
        return audio().effectState(handle > 0 ? static_cast<unsigned>(handle) : 0);
    }

    zorpix::test::GameHarness harness_;
};

// -1 means nothing was started. It differs from 0, which is what a play returns when effects are
// off.
TEST_F(SoundMgrTest, StartsWithBothSwitchesOnAndNoHandles) {
    EXPECT_FALSE(sound().getMusicPaused());
    EXPECT_FALSE(sound().getEffectPaused());
    EXPECT_EQ(sound().getCautionEffect(), -1);
    EXPECT_EQ(sound().getPowerEffect(), -1);
    EXPECT_EQ(sound().getFeverEffect(), -1);
}

// ---- effect names -------------------------------------------------------------------

struct NameCase {
    const char* logical;
    const char* file;
};

class EffectName : public SoundMgrTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(EffectName, PlaysTheShippedFile) {
    // Whatever the logical extension, the file played is an .ogg in the android folder:
    // effect/bubble_shoot.mp3 becomes effect/android/bubble_shoot.ogg.
    const int handle = sound().playEffectSound(GetParam().logical, false);
    EXPECT_EQ(audio().playedEffects(), Paths{GetParam().file});
    ASSERT_NE(audio().effect(handle), nullptr);
    EXPECT_FALSE(audio().effect(handle)->loop);
}

// GoogleTest allows only letters, digits and underscores in a case name, so the path has to go
// through caseName.
INSTANTIATE_TEST_SUITE_P(
    Table, EffectName,
    ::testing::Values(NameCase{"effect/bubble_gameover.wav", "effect/android/bubble_gameover.ogg"},
                      NameCase{"effect/bubble_shoot.mp3", "effect/android/bubble_shoot.ogg"},
                      NameCase{"effect/bubble_coindrop10_3.mp3",
                               "effect/android/bubble_coindrop10_3.ogg"},
                      NameCase{"effect/a.ogg", "effect/android/a.ogg"}),
    [](const auto& info) { return tide::test::caseName(info.param.logical); });

TEST_F(SoundMgrTest, ReturnsTheEngineHandleAndLoopsWhenAsked) {
    const int first = sound().playEffectSound("effect/bubble_btn.mp3");
    const int second = sound().playEffectSound("effect/bubble_caution.mp3", true);
    EXPECT_GT(first, 0);
    // The recorder numbers effects consecutively, so this also shows that nothing else was played
    // between the two calls.
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(audio().effect(second)->loop);
}

TEST_F(SoundMgrTest, NamesTooShortToMapPlayNothing) {
    // This name has 10 characters, one short of the "effect/" prefix plus a four-character
    // extension. The 11 characters of "effect/.mp3" are just enough to map, leaving an empty base
    // name.
    EXPECT_EQ(sound().playEffectSound("effect/.mp"), 0);
    EXPECT_EQ(sound().playEffectSound(""), 0);
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_EQ(SoundMgr::effectFilePath("effect/.mp3"), "effect/android/.ogg");
}

TEST_F(SoundMgrTest, EffectsOffPlayNothingAndReturnZero) {
    sound().setEffectPaused(true);
    EXPECT_EQ(sound().playEffectSound("effect/bubble_shoot.mp3", true), 0);
    sound().playGoldDropEffect(5);
    EXPECT_TRUE(audio().calls().empty());
}

// ---- coin grades --------------------------------------------------------------------

struct CoinCase {
    int n;
    // The largest of 1, 2, 3, 5, 7 and 10 that is not above n, so 6 coins give 5 and 1000 give 10.
    // Zero or fewer coins give 0, which means no sound.
    int grade;
};

class CoinGrade : public SoundMgrTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinGrade, EachStagePlaysTheGradedFile) {
    const int n = GetParam().n;
    const int g = GetParam().grade;
    sound().playGoldDropEffect(n);
    sound().playGoldOnGroundEffect(n);
    sound().playGoldChangeEffect(n);
    if (g == 0) {
        EXPECT_TRUE(audio().calls().empty());
        return;
    }
    const std::string stem = "effect/android/bubble_coindrop" + std::to_string(g) + "_";
    // The file suffix does not follow the order of the calls: drop plays _2, landing _3 and change
    // _1. For n = 6 the list is bubble_coindrop5_2, 5_3, 5_1.
    EXPECT_EQ(audio().playedEffects(), (Paths{stem + "2.ogg", stem + "3.ogg", stem + "1.ogg"}));
    for (unsigned handle : audio().liveEffects()) EXPECT_FALSE(audio().effect(handle)->loop);
}

INSTANTIATE_TEST_SUITE_P(Table, CoinGrade,
                         ::testing::Values(CoinCase{-3, 0}, CoinCase{0, 0}, CoinCase{1, 1},
                                           CoinCase{2, 2}, CoinCase{3, 3}, CoinCase{4, 3},
                                           CoinCase{5, 5}, CoinCase{6, 5}, CoinCase{7, 7},
                                           CoinCase{9, 7}, CoinCase{10, 10}, CoinCase{12, 10},
                                           CoinCase{1000, 10}),
                         [](const auto& info) {
                             // The table holds both -3 and 3, and GoogleTest rejects duplicate
                             // names as well as a minus sign, so the two must come out legal and
                             // different.
                             return tide::test::caseName("Coins", info.param.n);
                         });

// ---- caution and power --------------------------------------------------------------

TEST_F(SoundMgrTest, CautionPlaysTheAlertOnceAndKeepsOneLoop) {
    sound().startCautionEffect();
    // The repeated start must add neither a second alert nor a second loop, because the first
    // loop's handle is still held.
    sound().startCautionEffect();
    EXPECT_EQ(audio().playedEffects(),
              (Paths{"effect/android/bubble_alert.ogg", "effect/android/bubble_caution.ogg"}));
    // Copied before the stop, since stopping sets the manager's handle back to -1 and the old loop
    // could no longer be looked up.
    const int loop = sound().getCautionEffect();
    ASSERT_GT(loop, 0);
    EXPECT_TRUE(audio().effect(loop)->loop);
    EXPECT_EQ(audio().effect(loop)->path, "effect/android/bubble_caution.ogg");

    sound().stopCautionEffect();
    EXPECT_EQ(state(loop), PlaybackState::Stopped);
    EXPECT_EQ(sound().getCautionEffect(), -1);

    // Empties the log so that the next check sees only the restart, which must sound the alert
    // again as well as the loop.
    audio().clearCalls();
    sound().startCautionEffect();
    EXPECT_EQ(audio().playedEffects(),
              (Paths{"effect/android/bubble_alert.ogg", "effect/android/bubble_caution.ogg"}));
}

TEST_F(SoundMgrTest, CautionPausesAndResumesItsLoop) {
    sound().startCautionEffect();
    const int loop = sound().getCautionEffect();
    sound().pauseCautionEffect();
    EXPECT_EQ(state(loop), PlaybackState::Paused);
    sound().resumeCautionEffect();
    EXPECT_EQ(state(loop), PlaybackState::Playing);
}

TEST_F(SoundMgrTest, CautionWithEffectsOffStaysUnstarted) {
    sound().setEffectPaused(true);
    sound().startCautionEffect();
    // The handle must stay -1 rather than take the 0 of a muted play; otherwise the later start
    // would look like a warning already running.
    EXPECT_EQ(sound().getCautionEffect(), -1);
    EXPECT_TRUE(audio().calls().empty());
    // Turned back on, the next death-line hit still sounds the warning.
    sound().setEffectPaused(false);
    sound().startCautionEffect();
    EXPECT_EQ(audio().playedEffects().size(), 2u);
}

TEST_F(SoundMgrTest, StoppingWithoutAWarningTouchesNothing) {
    sound().stopCautionEffect();
    sound().pauseCautionEffect();
    sound().stopFeverMusic();
    // Calls may reach the engine here, but only with handle 0. A -1 passed on as a handle would
    // fail, and an empty log passes too.
    for (const auto& call : audio().calls()) EXPECT_EQ(call.handle, 0u);
}

TEST_F(SoundMgrTest, PowerSoundPlaysOncePerPowerShot) {
    sound().startPowerEffect();
    sound().startPowerEffect();
    EXPECT_EQ(audio().playedEffects(), Paths{"effect/android/bubble_power_pop_iron.ogg"});
    // The power handle stays set after the sound is played, so without this reset the next start
    // would be silent.
    sound().resetPowerEffect();
    sound().startPowerEffect();
    EXPECT_EQ(audio().playedEffects().size(), 2u);
}

TEST_F(SoundMgrTest, PowerSoundWithEffectsOffKeepsZeroUntilReset) {
    sound().setEffectPaused(true);
    sound().startPowerEffect();
    // Unlike the caution, the power sound stores the 0 of the muted play. That counts as started,
    // so turning effects back on is not enough and a reset is needed.
    EXPECT_EQ(sound().getPowerEffect(), 0);
    sound().setEffectPaused(false);
    sound().startPowerEffect();
    EXPECT_TRUE(audio().calls().empty());
    sound().resetPowerEffect();
    sound().startPowerEffect();
    EXPECT_EQ(audio().playedEffects().size(), 1u);
}

// ---- music and fever ----------------------------------------------------------------

TEST_F(SoundMgrTest, LobbyAndRoundMusicLoop) {
    sound().startBgMusic();
    EXPECT_EQ(audio().musicPath(), "music/bubble_lobby.ogg");
    EXPECT_TRUE(audio().musicLooping());
    sound().startGameBgMusic(false);
    EXPECT_EQ(audio().musicPath(), "music/bubble_bgm.ogg");
    EXPECT_TRUE(audio().musicLooping());
    sound().pauseBgMusic();
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Paused);
    sound().resumeBgMusic();
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Playing);
    sound().stopBgMusic();
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Stopped);
}

TEST_F(SoundMgrTest, MusicOffStartsPausesAndResumesNothingButStillStops) {
    sound().startBgMusic();
    sound().setMusicPaused(true);
    // Cleared after the switch is turned off, so that the lobby start and anything logged by the
    // switch itself stay out of the empty check below.
    audio().clearCalls();
    sound().startBgMusic();
    sound().startGameBgMusic(false);
    sound().pauseBgMusic();
    sound().resumeBgMusic();
    EXPECT_TRUE(audio().calls().empty());
    // Stopping ignores the switch, so music begun before it was turned off can still be ended.
    sound().stopBgMusic();
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Stopped);
}

TEST_F(SoundMgrTest, FeverLoopsUnmappedAndPausesTheMusic) {
    sound().startGameBgMusic(false);
    sound().startFeverMusic();
    const int fever = sound().getFeverEffect();
    ASSERT_GT(fever, 0);
    // The fever loop is played as an effect but keeps its path under music/, with no android
    // folder added. Having its own effect handle lets it sound while the background music is
    // paused.
    EXPECT_EQ(audio().effect(fever)->path, "music/bubble_fever_fire.ogg");
    EXPECT_TRUE(audio().effect(fever)->loop);
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Paused);

    sound().pauseFeverMusic();
    EXPECT_EQ(state(fever), PlaybackState::Paused);
    sound().resumeFeverMusic();
    EXPECT_EQ(state(fever), PlaybackState::Playing);

    // Passing true marks the end of a fever: the fever loop stops and the round music plays again.
    sound().startGameBgMusic(true);
    EXPECT_EQ(state(fever), PlaybackState::Stopped);
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Playing);
    EXPECT_EQ(audio().musicPath(), "music/bubble_bgm.ogg");
}

TEST_F(SoundMgrTest, FeverWithEffectsOffLeavesTheMusicPlaying) {
    sound().startGameBgMusic(false);
    sound().setEffectPaused(true);
    sound().startFeverMusic();
    EXPECT_EQ(sound().getFeverEffect(), -1);
    EXPECT_TRUE(audio().liveEffects().empty());
    // The music is paused only if the fever loop really starts; otherwise the round would go on in
    // silence.
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Playing);
}

TEST_F(SoundMgrTest, EndOfFeverWithMusicOffOnlyStopsTheFever) {
    sound().startGameBgMusic(false);
    sound().startFeverMusic();
    const int fever = sound().getFeverEffect();
    sound().setMusicPaused(true);
    sound().startGameBgMusic(true);
    EXPECT_EQ(state(fever), PlaybackState::Stopped);
    // Paused is left over from the fever start. With music off, ending the fever must not bring
    // the round music back.
    EXPECT_EQ(audio().backgroundMusicState(), PlaybackState::Paused);
}

TEST_F(SoundMgrTest, PausingTheFeverWithEffectsOffLeavesItPlaying) {
    sound().startFeverMusic();
    const int fever = sound().getFeverEffect();
    sound().setEffectPaused(true);
    // Pausing obeys the effects switch, so with effects off the loop that is already running is
    // left alone.
    sound().pauseFeverMusic();
    EXPECT_EQ(state(fever), PlaybackState::Playing);
    sound().stopFeverMusic();  // stops whatever the switch says
    EXPECT_EQ(state(fever), PlaybackState::Stopped);
}

TEST_F(SoundMgrTest, ASecondFeverStartLeavesOnlyOneLoop) {
    sound().startFeverMusic();
    sound().startFeverMusic();
    // If the second start merely overwrote the handle, the first loop would be out of reach and
    // the single stop below could not silence it.
    ASSERT_EQ(audio().liveEffects().size(), 1u);
    sound().stopFeverMusic();
    EXPECT_TRUE(audio().liveEffects().empty());
}

}  // namespace
