/*
 * Pins down the rules of RecordingAudioEngine, which logs the calls made to it and keeps a
 * playback state for the music and the effects. The tests drive it through play, pause, resume and
 * stop, then read back the call log, the states and the handles. The engine looks for files
 * through the fixture's ResourceReader, and a missing file is counted there without keeping the
 * sound from playing. Two rules need most care when changing it: what may be forgotten once the
 * limits are reached, and who owns a pause, the game or pauseAll.
 */
#include "engine/services/RecordingAudioEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/services/ResourceReader.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace tide {
namespace {

using ::testing::ElementsAre;
using State = PlaybackState;

// A reader over a temporary folder holding two sound files; any other name
// is missing.
class RecordingAudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ::mkdir(folder_.file("music").c_str(), 0755);
        ::mkdir(folder_.file("effect").c_str(), 0755);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a test looks for it. "x" is not Ogg data, so these tests hold only
        // while the engine does not decode the files.
        std::ofstream(folder_.file("music/lobby.ogg")) << "x";
        std::ofstream(folder_.file("effect/pop.ogg")) << "x";
        reader_.addSearchPath(folder_.path());
    }

    test::TempFolder folder_{"recording_audio"};
    // The missing sounds the cases ask for are logged; nothing here reads it.
    test::LogCapture quiet_;
    ResourceReader reader_;
    // Works on the reader above, not on a copy: the search path added later in SetUp reaches it,
    // and its misses show up in reader_.missingCount(). The reader has to be declared first, since
    // members are built in that order.
    RecordingAudioEngine audio_{reader_};
};

TEST_F(RecordingAudioEngineTest, HandlesStartAtOneAndStayFreshEvenForMissingFiles) {
    unsigned first = audio_.playEffect("effect/pop.ogg", false);
    unsigned missing = audio_.playEffect("effect/none.ogg", false);
    unsigned again = audio_.playEffect("effect/pop.ogg", true);

    EXPECT_EQ(first, 1u);
    EXPECT_EQ(missing, 2u);
    EXPECT_EQ(again, 3u);
    // The miss is counted as on a device, but the game's handle still plays
    // so that its bookkeeping runs the same way.
    EXPECT_EQ(reader_.missingCount(), 1u);
    EXPECT_EQ(audio_.effectState(missing), State::Playing);
    // The number in each entry is the handle handed out, and the last flag tells whether the file
    // was found, so it is false for none.ogg alone.
    EXPECT_THAT(audio_.calls(),
                ElementsAre(AudioCall{AudioOp::PlayEffect, "effect/pop.ogg", false, 1, true},
                            AudioCall{AudioOp::PlayEffect, "effect/none.ogg", false, 2, false},
                            AudioCall{AudioOp::PlayEffect, "effect/pop.ogg", true, 3, true}));
}

TEST_F(RecordingAudioEngineTest, EffectFollowsPauseResumeAndStop) {
    unsigned handle = audio_.playEffect("effect/pop.ogg", true);
    ASSERT_NE(handle, 0u);

    // Resume acts on a paused effect only. Here it must neither restart the effect nor change its
    // state.
    audio_.resumeEffect(handle);  // not paused: no change
    EXPECT_EQ(audio_.effectState(handle), State::Playing);
    audio_.pauseEffect(handle);
    EXPECT_EQ(audio_.effectState(handle), State::Paused);
    audio_.pauseEffect(handle);
    EXPECT_EQ(audio_.effectState(handle), State::Paused);
    audio_.resumeEffect(handle);
    EXPECT_EQ(audio_.effectState(handle), State::Playing);
    audio_.stopEffect(handle);
    EXPECT_EQ(audio_.effectState(handle), State::Stopped);
    // A stopped handle cannot be brought back.
    audio_.resumeEffect(handle);
    audio_.pauseEffect(handle);
    EXPECT_EQ(audio_.effectState(handle), State::Stopped);
    // The record outlives the stop, so path and loop flag can still be read until clearCalls drops
    // it.
    ASSERT_NE(audio_.effect(handle), nullptr);
    EXPECT_EQ(audio_.effect(handle)->path, "effect/pop.ogg");
    EXPECT_TRUE(audio_.effect(handle)->loop);
}

TEST_F(RecordingAudioEngineTest, OneShotEffectPlaysUntilStopped) {
    unsigned handle = audio_.playEffect("effect/pop.ogg", false);
    EXPECT_EQ(audio_.effectState(handle), State::Playing);
    // A one-shot counts as live from its start. These tests see one end through a stop or through
    // the limit on kept effects, not by reaching the end of its sound.
    EXPECT_THAT(audio_.liveEffects(), ElementsAre(handle));
}

// A headless game plays effects for hours on this engine: what it keeps stays
// bounded, and what still plays in a loop is never forgotten.
TEST_F(RecordingAudioEngineTest, ALongRunKeepsTheLatestCallsAndEveryLoopStillPlaying) {
    const unsigned loop = audio_.playEffect("effect/pop.ogg", true);
    const unsigned paused = audio_.playEffect("effect/pop.ogg", true);
    audio_.pauseEffect(paused);
    // Three times the call limit, so that old entries have to be dropped along the way. The
    // one-shots take the handles from paused + 1 on.
    constexpr unsigned kPlays = 3 * RecordingAudioEngine::kMaxCalls;
    unsigned last = 0;
    for (unsigned i = 0; i < kPlays; ++i) last = audio_.playEffect("effect/pop.ogg", false);

    EXPECT_LE(audio_.calls().size(), RecordingAudioEngine::kMaxCalls);
    // Old calls may be dropped in batches, so the size is pinned only to the range from half the
    // limit up to the limit.
    EXPECT_GE(audio_.calls().size(), RecordingAudioEngine::kMaxCalls / 2);
    EXPECT_EQ(audio_.calls().back(),
              (AudioCall{AudioOp::PlayEffect, "effect/pop.ogg", false, last, true}));
    EXPECT_LE(audio_.liveEffects().size(), RecordingAudioEngine::kMaxEffects);
    EXPECT_EQ(audio_.effectState(loop), State::Playing);
    // A paused loop has to survive the trimming as well, or the game could no longer resume it by
    // its handle.
    EXPECT_EQ(audio_.effectState(paused), State::Paused);
    EXPECT_EQ(audio_.effectState(last), State::Playing);
    EXPECT_EQ(audio_.effectState(paused + 1), State::Stopped) << "the oldest one-shot has ended";
    // A forgotten effect looks just like a handle that was never handed out: its state reads
    // Stopped and its record is null.
    EXPECT_EQ(audio_.effect(paused + 1), nullptr);
    // After all the trimming the engine still has to know which loop was paused by handle, so this
    // pair brings back the other one only.
    audio_.pauseAll();
    audio_.resumeAll();
    EXPECT_EQ(audio_.effectState(paused), State::Paused);
    EXPECT_EQ(audio_.effectState(loop), State::Playing);
}

TEST_F(RecordingAudioEngineTest, ZeroAndUnknownHandlesAreRecordedButChangeNothing) {
    unsigned live = audio_.playEffect("effect/pop.ogg", true);
    // Three handles that name nothing: 0, which is not handed out because numbering starts at one,
    // the very next handle to come, and a distant one.
    for (unsigned handle : {0u, live + 1, 999u}) {
        audio_.pauseEffect(handle);
        audio_.stopEffect(handle);
        audio_.resumeEffect(handle);
        EXPECT_EQ(audio_.effectState(handle), State::Stopped) << handle;
        EXPECT_EQ(audio_.effect(handle), nullptr) << handle;
    }
    EXPECT_EQ(audio_.effectState(live), State::Playing);
    // One play plus three calls on each of three handles, 1 + 9 = 10: calls without effect are
    // logged too.
    EXPECT_EQ(audio_.calls().size(), 1u + 3 * 3);
    // A handle asked about before it existed is not handed out stopped.
    EXPECT_EQ(audio_.playEffect("effect/pop.ogg", false), live + 1);
    EXPECT_EQ(audio_.effectState(live + 1), State::Playing);
}

TEST_F(RecordingAudioEngineTest, StopAllEffectsEndsPlayingAndPausedOnesAndLeavesMusic) {
    audio_.playBackgroundMusic("music/lobby.ogg", true);
    unsigned a = audio_.playEffect("effect/pop.ogg", true);
    unsigned b = audio_.playEffect("effect/pop.ogg", false);
    audio_.pauseEffect(b);

    audio_.stopAllEffects();

    EXPECT_EQ(audio_.effectState(a), State::Stopped);
    EXPECT_EQ(audio_.effectState(b), State::Stopped);
    EXPECT_TRUE(audio_.liveEffects().empty());
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    unsigned c = audio_.playEffect("effect/pop.ogg", false);
    // Numbering goes on after stopAllEffects, so an old handle kept by the game cannot come to
    // mean a new effect.
    EXPECT_GT(c, b);
    EXPECT_THAT(audio_.liveEffects(), ElementsAre(c));
}

TEST_F(RecordingAudioEngineTest, MusicPausesResumesAndIsReplacedEvenWhenPaused) {
    EXPECT_EQ(audio_.backgroundMusicState(), State::Stopped);
    audio_.resumeBackgroundMusic();  // nothing to resume
    EXPECT_EQ(audio_.backgroundMusicState(), State::Stopped);

    audio_.playBackgroundMusic("music/lobby.ogg", true);
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    EXPECT_EQ(audio_.musicPath(), "music/lobby.ogg");
    EXPECT_TRUE(audio_.musicLooping());

    audio_.pauseBackgroundMusic();
    EXPECT_EQ(audio_.backgroundMusicState(), State::Paused);
    EXPECT_FALSE(audio_.isBackgroundMusicPlaying());
    audio_.resumeBackgroundMusic();
    EXPECT_EQ(audio_.backgroundMusicState(), State::Playing);

    audio_.pauseBackgroundMusic();
    // SetUp does not create round.ogg, so this counts as the one miss checked below, yet it still
    // replaces the paused track and plays.
    audio_.playBackgroundMusic("music/round.ogg", false);
    EXPECT_EQ(audio_.backgroundMusicState(), State::Playing);
    EXPECT_EQ(audio_.musicPath(), "music/round.ogg");
    EXPECT_FALSE(audio_.musicLooping());
    EXPECT_EQ(reader_.missingCount(), 1u);

    audio_.stopBackgroundMusic();
    EXPECT_EQ(audio_.backgroundMusicState(), State::Stopped);
    // Stopping the music forgets its path, while a stopped effect keeps its record. The resume
    // below then has nothing to bring back.
    EXPECT_EQ(audio_.musicPath(), "");
    audio_.resumeBackgroundMusic();
    audio_.pauseBackgroundMusic();
    EXPECT_EQ(audio_.backgroundMusicState(), State::Stopped);
}

TEST_F(RecordingAudioEngineTest, ResumeAllBringsBackOnlyWhatPauseAllPaused) {
    audio_.playBackgroundMusic("music/lobby.ogg", true);
    unsigned fever = audio_.playEffect("effect/pop.ogg", true);
    unsigned pausedByGame = audio_.playEffect("effect/pop.ogg", true);
    unsigned stoppedInBackground = audio_.playEffect("effect/pop.ogg", true);
    // Paused before pauseAll runs, so the later resumeAll must not count it among its own.
    audio_.pauseEffect(pausedByGame);

    audio_.pauseAll();
    EXPECT_EQ(audio_.backgroundMusicState(), State::Paused);
    EXPECT_EQ(audio_.effectState(fever), State::Paused);
    EXPECT_EQ(audio_.effectState(stoppedInBackground), State::Paused);
    // A stop during the suspension has to take the effect off the list to bring back. Otherwise
    // resumeAll would restart a loop that the game has already ended.
    audio_.stopEffect(stoppedInBackground);
    audio_.resumeAll();

    EXPECT_EQ(audio_.backgroundMusicState(), State::Playing);
    EXPECT_EQ(audio_.effectState(fever), State::Playing);
    EXPECT_EQ(audio_.effectState(pausedByGame), State::Paused);
    EXPECT_EQ(audio_.effectState(stoppedInBackground), State::Stopped);
}

TEST_F(RecordingAudioEngineTest, MusicTheGamePausedStaysPausedThroughPauseAll) {
    audio_.playBackgroundMusic("music/lobby.ogg", true);
    audio_.pauseBackgroundMusic();
    audio_.pauseAll();
    audio_.resumeAll();
    EXPECT_EQ(audio_.backgroundMusicState(), State::Paused);

    // Paused by pauseAll, then paused again by the game's own pause menu: the
    // game now owns the pause.
    audio_.resumeBackgroundMusic();
    audio_.pauseAll();
    // The state is Paused before and after this call. What changes is that resumeAll no longer
    // restarts the music.
    audio_.pauseBackgroundMusic();
    audio_.resumeAll();
    EXPECT_EQ(audio_.backgroundMusicState(), State::Paused);
}

TEST_F(RecordingAudioEngineTest, ClearCallsForgetsCallsAndStoppedEffectsOnly) {
    audio_.playBackgroundMusic("music/lobby.ogg", true);
    unsigned stopped = audio_.playEffect("effect/pop.ogg", false);
    unsigned live = audio_.playEffect("effect/pop.ogg", true);
    audio_.stopEffect(stopped);

    audio_.clearCalls();

    EXPECT_TRUE(audio_.calls().empty());
    EXPECT_EQ(audio_.effect(stopped), nullptr);
    // With the record gone the state falls back to Stopped, so a caller that checks only the state
    // notices no difference.
    EXPECT_EQ(audio_.effectState(stopped), State::Stopped);
    EXPECT_EQ(audio_.effectState(live), State::Playing);
    EXPECT_TRUE(audio_.isBackgroundMusicPlaying());
    // Clearing does not reset the numbering: the live effect holds handle 2, so the next one gets
    // 3.
    EXPECT_EQ(audio_.playEffect("effect/pop.ogg", false), live + 1);
    // One entry, although three effects were played in all: this list starts over at clearCalls
    // too, even for an effect that is still playing.
    EXPECT_THAT(audio_.playedEffects(), ElementsAre("effect/pop.ogg"));
}

}  // namespace
}  // namespace tide
