/*
 * Runs SdlAudioEngine against SDL audio drivers that need no sound card, with sound files
 * generated when the suite starts. Suite setup writes the WAV and Ogg files once into a shared
 * folder; each test then gets its own engine, which reads them through the test's ResourceReader
 * and is driven by effect handles and music calls. Warnings are captured, so tests can count
 * complaints as well as read states. SDL picks its driver from SDL_AUDIODRIVER while an engine is
 * created, so a test that wants another driver must drop its engine, change the variable and
 * create again.
 */
#include "engine/backend/sdl/SdlAudioEngine.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/ResourceReader.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace tide {
namespace {

using State = PlaybackState;

// Both writers and tone() use this rate, so a frame index means the same moment in either format.
// One 440 Hz cycle lasts about 100 frames.
constexpr int kRate = 44100;

// The amplitude of 0.2 is also the level the volume test multiplies by the mixer's volumes, so the
// two must change together. Frame 0 is silent and the first crest comes near frame 25.
float tone(int frame) {
    return 0.2f * std::sin(2.0f * 3.14159265f * 440.0f * frame / kRate);
}

// Low byte first whatever the host's byte order, as WAV wants it: 0x1234 is written as 34 12.
void put16(std::ofstream& out, uint16_t v) {
    out.put(char(v & 0xFF)).put(char(v >> 8));
}
// Low half first, which together with put16 makes the whole value little-endian: 44100 (0xAC44) is
// written as 44 AC 00 00.
void put32(std::ofstream& out, uint32_t v) {
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

// A 16-bit stereo PCM WAV file of `ms` milliseconds.
void writeWav(const std::string& path, int ms) {
    // Integer arithmetic: 20 ms gives 882 frames. The product is an int, so `ms` has to stay below
    // about 48 seconds' worth.
    const uint32_t frames = kRate * ms / 1000;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // This size counts what follows the field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header, then 4 bytes a frame. For 882 frames that is 3564.
    put32(out, 36 + frames * 4);
    out.write("WAVEfmt ", 8);
    // The length of the format chunk's body, which is the six fields written next: 2 + 2 + 4 + 4 +
    // 2 + 2 bytes.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 2);
    put32(out, kRate);
    // Bytes a second, then bytes a frame: two channels of two bytes make 4. Both must agree with
    // the channel count, the rate and the 16 bits given around them.
    put32(out, kRate * 4);
    put16(out, 4);
    put16(out, 16);
    out.write("data", 4);
    put32(out, frames * 4);
    for (uint32_t i = 0; i < frames; ++i) {
        // At an amplitude of 0.2 the samples stay within about 6553 either way, far from the
        // 16-bit limits. The cast to uint16_t below keeps the bits of a negative sample as they
        // are.
        auto sample = static_cast<int16_t>(tone(int(i)) * 32767);
        put16(out, uint16_t(sample));
        put16(out, uint16_t(sample));
    }
}

// The page only points into the ogg stream's own memory, so it has to be written out before the
// next call on that stream.
void writePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// An Ogg Vorbis file of `ms` milliseconds, like the ones the game ships.
bool writeOgg(const std::string& path, int ms) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Nothing but `info` exists yet when this fails, so it is all there is to clear.
    if (vorbis_encode_init_vbr(&info, 2, kRate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number tells apart streams that share a file; with a single stream, one fixed
    // value will do.
    ogg_stream_init(&stream, 1);

    std::ofstream out(path, std::ios::binary);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // Vorbis fixes this order: identification, comment, then codebooks. A decoder refuses the
    // stream otherwise.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the headers out even though they do not fill a page, because the audio has
    // to begin on a page of its own.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) writePage(out, page);

    const int frames = kRate * ms / 1000;
    // The whole sound is handed over in one go: 3000 ms asks for 132300 frames in each channel.
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i) buffer[0][i] = buffer[1][i] = tone(i);
    vorbis_analysis_wrote(&dsp, frames);
    // Writing zero frames marks the end of the sound. Without it the encoder would hold back the
    // tail, waiting for more samples.
    vorbis_analysis_wrote(&dsp, 0);

    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // Without a packet to fill, the analysis leaves its result in the block. The bitrate
        // manager takes it from there and gives out the finished packets in the loop below.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) writePage(out, page);
        }
    }
    while (ogg_stream_flush(&stream, &page)) writePage(out, page);

    // `info` is cleared last because the dsp state was built on it and still refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // False if the file could not be opened or a write has failed by now; the suite's setup turns
    // that into a failure.
    return bool(out);
}

// Runs on SDL's "dummy" audio driver, which mixes without a sound card (and
// faster than real time, so one-shot effects end within milliseconds).
class SdlAudioEngineTest : public ::testing::Test {
  protected:
    // The tests share these files, so a test may add its own but must not change them. An ASSERT
    // that fails returns from here at once and leaves the later files unwritten.
    static void SetUpTestSuite() {
        // The driver is chosen through the environment; put it back afterwards.
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = driver;
        folder_ = std::make_unique<test::TempFolder>("sdl_audio");
        ASSERT_TRUE(folder_->ok());
        dir_ = folder_->path();
        ::mkdir((dir_ + "/effect").c_str(), 0755);
        ::mkdir((dir_ + "/music").c_str(), 0755);
        writeWav(dir_ + "/effect/beep.wav", 20);
        ASSERT_TRUE(writeOgg(dir_ + "/effect/chime.ogg", 200));
        ASSERT_TRUE(writeOgg(dir_ + "/effect/long.ogg", 3000));
        ASSERT_TRUE(writeOgg(dir_ + "/music/theme.ogg", 500));
        // This file exists but cannot be decoded, so the reader finds it and the failure comes
        // later. That makes it a different case from none.ogg, which is never written.
        std::ofstream(dir_ + "/effect/broken.ogg") << "this is not a sound file";
    }
    static void TearDownTestSuite() {
        folder_.reset();
        if (savedDriver_) {
            ::setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }

    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The sounds are asked for by paths relative to this folder, such as "effect/beep.wav".
        reader_.addSearchPath(dir_);
        audio_ = SdlAudioEngine::create(reader_);
        if (!audio_) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        // Drops whatever was logged while the engine opened, so a test counts only the problems it
        // causes itself.
        problems_.clear();
    }
    // The mixer belongs to one engine at a time, so it has to be free before the next test's SetUp
    // asks for it.
    void TearDown() override { audio_.reset(); }

    // One-shot effects end on the mixer's thread; wait for that (the dummy
    // driver takes milliseconds; the limit only keeps a fault from hanging).
    bool waitUntilStopped(unsigned handle) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // A handle whose sound never started reads as Stopped too, so for such a handle this
        // returns true at once.
        while (audio_->effectState(handle) != State::Stopped) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static std::unique_ptr<test::TempFolder> folder_;
    static std::string dir_;
    // Empty when the variable was not set at all, which is why teardown then removes it instead of
    // giving it a value.
    static std::optional<std::string> savedDriver_;
    // Declared before audio_, so it outlives the engine that was created with it.
    ResourceReader reader_;
    std::unique_ptr<SdlAudioEngine> audio_;
    test::LogCapture problems_{LogLevel::Warning};
};

std::unique_ptr<test::TempFolder> SdlAudioEngineTest::folder_;
std::string SdlAudioEngineTest::dir_;
std::optional<std::string> SdlAudioEngineTest::savedDriver_;

// Each call uses up a number even when nothing can be played, so the handles run 1, 2, 3, 4. A
// caller may pass a failed one on without checking it.
TEST_F(SdlAudioEngineTest, HandlesStayFreshWhenAFileIsMissingOrUndecodable) {
    unsigned playing = audio_->playEffect("effect/chime.ogg", true);
    unsigned missing = audio_->playEffect("effect/none.ogg", false);
    unsigned broken = audio_->playEffect("effect/broken.ogg", false);
    unsigned brokenAgain = audio_->playEffect("effect/broken.ogg", true);

    EXPECT_EQ(playing, 1u);
    EXPECT_EQ(missing, 2u);
    EXPECT_EQ(broken, 3u);
    EXPECT_EQ(brokenAgain, 4u);
    EXPECT_EQ(audio_->effectState(playing), State::Playing);
    EXPECT_EQ(audio_->effectState(missing), State::Stopped);
    EXPECT_EQ(audio_->effectState(broken), State::Stopped);
    EXPECT_EQ(audio_->effectState(brokenAgain), State::Stopped);
    // Only none.ogg counts as missing: broken.ogg was found, twice, and failed in decoding.
    EXPECT_EQ(reader_.missingCount(), 1u);
    // The missing name (reader) and the undecodable file (engine), each once.
    EXPECT_EQ(problems_.size(), 2u);
    // None of these handles stands for a sound, so pausing or stopping them must reach no channel.
    // The looping chime would show it if one did.
    for (unsigned handle : {0u, missing, broken}) {
        audio_->pauseEffect(handle);
        audio_->stopEffect(handle);
    }
    EXPECT_EQ(audio_->effectState(playing), State::Playing);
}

// Runs once for each file format. The sounds loop because a one-shot beep of 20 ms could end
// before its state is read.
TEST_F(SdlAudioEngineTest, LoopingEffectPausesResumesAndStops) {
    for (const char* path : {"effect/beep.wav", "effect/chime.ogg"}) {
        unsigned handle = audio_->playEffect(path, true);
        ASSERT_EQ(audio_->effectState(handle), State::Playing) << path;
        audio_->pauseEffect(handle);
        EXPECT_EQ(audio_->effectState(handle), State::Paused) << path;
        audio_->resumeEffect(handle);
        EXPECT_EQ(audio_->effectState(handle), State::Playing) << path;
        audio_->stopEffect(handle);
        EXPECT_EQ(audio_->effectState(handle), State::Stopped) << path;
        // Resuming must not bring a stopped effect back to life.
        audio_->resumeEffect(handle);
        EXPECT_EQ(audio_->effectState(handle), State::Stopped) << path;
    }
}

TEST_F(SdlAudioEngineTest, OneShotEffectEndsOnItsOwn) {
    unsigned handle = audio_->playEffect("effect/beep.wav", false);
    // Nothing stops the beep here: the state has to change because the mixer reached the end of
    // the sound.
    EXPECT_TRUE(waitUntilStopped(handle));
}

TEST_F(SdlAudioEngineTest, StaleHandleNeverTouchesTheEffectThatReusedItsChannel) {
    // The ended one-shot's channel is the first free one, so the next effect
    // (the same sound, even) gets it.
    unsigned ended = audio_->playEffect("effect/beep.wav", false);
    ASSERT_TRUE(waitUntilStopped(ended));
    unsigned loop = audio_->playEffect("effect/beep.wav", true);
    ASSERT_EQ(audio_->effectState(loop), State::Playing);

    audio_->pauseEffect(ended);
    EXPECT_EQ(audio_->effectState(loop), State::Playing);
    audio_->stopEffect(ended);
    EXPECT_EQ(audio_->effectState(loop), State::Playing);
    // The loop is paused first, since a resume that wrongly reached it would change nothing
    // visible while it plays.
    audio_->pauseEffect(loop);
    audio_->resumeEffect(ended);
    EXPECT_EQ(audio_->effectState(loop), State::Paused);
    EXPECT_EQ(audio_->effectState(ended), State::Stopped);
}

// One effect is playing and the other paused, so stopping has to cover both kinds, while the music
// must go on.
TEST_F(SdlAudioEngineTest, StopAllEffectsLeavesEveryOldHandleStale) {
    unsigned a = audio_->playEffect("effect/chime.ogg", true);
    unsigned b = audio_->playEffect("effect/beep.wav", true);
    audio_->pauseEffect(b);
    audio_->playBackgroundMusic("music/theme.ogg", true);

    audio_->stopAllEffects();
    EXPECT_EQ(audio_->effectState(a), State::Stopped);
    EXPECT_EQ(audio_->effectState(b), State::Stopped);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

    // The new effects can land on the channels the old ones had. One plays and one is paused, so a
    // stale stop or a stale resume would each show in a state.
    unsigned c = audio_->playEffect("effect/chime.ogg", true);
    unsigned d = audio_->playEffect("effect/beep.wav", true);
    audio_->pauseEffect(d);
    audio_->stopEffect(a);
    audio_->resumeEffect(b);
    EXPECT_EQ(audio_->effectState(c), State::Playing);
    EXPECT_EQ(audio_->effectState(d), State::Paused);
}

// Copies of one sound started together would only add up to a louder one
// (and past full scale): the repeat is not heard, and its handle is stopped.
// A looping effect, another file, or the same one a moment later still plays.
// Each first start is paused at once so that it is still there to be seen.
TEST_F(SdlAudioEngineTest, ARepeatOfAOneShotInTheSameInstantIsNotStartedTwice) {
    unsigned first = audio_->playEffect("effect/long.ogg", false);
    audio_->pauseEffect(first);
    unsigned repeat = audio_->playEffect("effect/long.ogg", false);
    unsigned other = audio_->playEffect("effect/chime.ogg", false);
    audio_->pauseEffect(other);
    // The same file within the same instant, yet it is started: only one-shots are merged.
    unsigned looping = audio_->playEffect("effect/long.ogg", true);
    EXPECT_EQ(audio_->effectState(first), State::Paused);
    EXPECT_EQ(audio_->effectState(repeat), State::Stopped);
    EXPECT_EQ(audio_->effectState(other), State::Paused);
    EXPECT_EQ(audio_->effectState(looping), State::Playing);
    // The merged repeat still gets a number of its own rather than the first one's handle.
    EXPECT_GT(repeat, first);

    // Sleeps 20 ms past the merge window. The first copy is still there, paused, so it is the time
    // since its start that counts, not whether it has ended.
    std::this_thread::sleep_for(
        std::chrono::duration<double>(SdlAudioEngine::kRepeatMergeSeconds + 0.02));
    unsigned later = audio_->playEffect("effect/long.ogg", false);
    audio_->pauseEffect(later);
    EXPECT_EQ(audio_->effectState(later), State::Paused);
    EXPECT_EQ(audio_->effectState(first), State::Paused);
}

// The largest |sample| SDL's disk driver wrote, as a share of full scale (the
// device's 16-bit stereo samples).
float peakOfDiskOutput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    int peak = 0;
    char bytes[2];
    // Reads one sample at a time. A lone last byte fails the read and is dropped, and a file that
    // is absent or empty gives a peak of 0.
    while (in.read(bytes, 2)) {
        // The low byte comes first. Each byte passes through uint8_t so that a negative char does
        // not spill ones into the other half: FF FF becomes -1.
        const auto sample =
            static_cast<int16_t>(uint16_t(uint8_t(bytes[0])) | uint16_t(uint8_t(bytes[1])) << 8);
        // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(int(sample)));
    }
    return peak / 32768.0f;
}

// The mixer plays effects and music at its own volumes, not at full scale:
// heard through SDL's disk driver, which writes the mixed output to a file.
TEST_F(SdlAudioEngineTest, EffectsAndMusicAreMixedAtTheMixersVolumes) {
    const struct {
        bool music;
        // A share of full scale: at a volume of 0.5, say, the beep's peak of 0.2 would come out
        // near 0.1.
        float volume;
    } cases[] = {{false, SdlAudioEngine::kEffectVolume}, {true, SdlAudioEngine::kMusicVolume}};
    for (const auto& c : cases) {
        // The engine from SetUp, or from the case before, must let go of the mixer first, or
        // create would return nothing.
        audio_.reset();
        const std::string out = dir_ + (c.music ? "/music.raw" : "/effect.raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);
        // SDL reads the file name and the delay while it opens the device, so both can be unset
        // right after. The driver's own variable stays at "disk" until the next SetUp.
        audio_ = SdlAudioEngine::create(reader_);
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
        if (!audio_) GTEST_SKIP() << "SDL's disk audio driver is not available";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        if (c.music) {
            // The music case plays the same beep as the effect case, so both start from the same
            // peak and only the volume differs.
            audio_->playBackgroundMusic("effect/beep.wav", false);
            while (audio_->isBackgroundMusicPlaying() &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
        } else {
            EXPECT_TRUE(waitUntilStopped(audio_->playEffect("effect/beep.wav", false)));
        }
        audio_.reset();  // closes the file
        // The beep peaks at 0.2 of full scale.
        EXPECT_NEAR(peakOfDiskOutput(out), 0.2f * c.volume, 0.002f)
            << (c.music ? "music" : "effect");
    }
}

// Looping sounds do not end and are not merged as repeats, so 40 starts of one file need 40
// channels at once.
TEST_F(SdlAudioEngineTest, ChannelsGrowWhenEveryOneIsBusy) {
    std::vector<unsigned> handles;
    for (int i = 0; i < 40; ++i) handles.push_back(audio_->playEffect("effect/beep.wav", true));
    // One handle is paused and one stopped before the next start, which may take the freed
    // channel. Neither the growth nor the reuse may change what the older handles report.
    audio_->pauseEffect(handles[3]);
    audio_->stopEffect(handles[5]);
    unsigned next = audio_->playEffect("effect/chime.ogg", true);

    for (size_t i = 0; i < handles.size(); ++i) {
        State expected = i == 3 ? State::Paused : i == 5 ? State::Stopped : State::Playing;
        EXPECT_EQ(audio_->effectState(handles[i]), expected) << i;
    }
    EXPECT_EQ(audio_->effectState(next), State::Playing);
    EXPECT_TRUE(problems_.empty());
}

TEST_F(SdlAudioEngineTest, MusicPausesResumesAndIsReplaced) {
    EXPECT_EQ(audio_->backgroundMusicState(), State::Stopped);
    audio_->playBackgroundMusic("music/theme.ogg", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

    audio_->pauseBackgroundMusic();
    EXPECT_EQ(audio_->backgroundMusicState(), State::Paused);
    // Pausing twice must not act as a toggle.
    audio_->pauseBackgroundMusic();
    EXPECT_EQ(audio_->backgroundMusicState(), State::Paused);
    audio_->resumeBackgroundMusic();
    EXPECT_EQ(audio_->backgroundMusicState(), State::Playing);

    // A new track replaces a paused one and plays.
    audio_->pauseBackgroundMusic();
    audio_->playBackgroundMusic("effect/beep.wav", true);
    EXPECT_EQ(audio_->backgroundMusicState(), State::Playing);

    audio_->pauseBackgroundMusic();
    audio_->stopBackgroundMusic();
    EXPECT_EQ(audio_->backgroundMusicState(), State::Stopped);
    // Music that was stopped while paused is gone, so there is nothing left to resume.
    audio_->resumeBackgroundMusic();
    EXPECT_EQ(audio_->backgroundMusicState(), State::Stopped);
    EXPECT_TRUE(problems_.empty());
}

// Covers a file that is absent and one that cannot be decoded. The theme is started afresh before
// each, so it is the failed request that silences it.
TEST_F(SdlAudioEngineTest, UnplayableMusicStopsTheOldTrack) {
    for (const char* path : {"music/none.ogg", "effect/broken.ogg"}) {
        audio_->playBackgroundMusic("music/theme.ogg", true);
        audio_->playBackgroundMusic(path, true);
        EXPECT_EQ(audio_->backgroundMusicState(), State::Stopped) << path;
    }
    EXPECT_EQ(reader_.missingCount(), 1u);
}

TEST_F(SdlAudioEngineTest, ResumeAllBringsBackOnlyWhatPauseAllPaused) {
    audio_->playBackgroundMusic("music/theme.ogg", true);
    unsigned fever = audio_->playEffect("effect/chime.ogg", true);
    // Paused by its own call before pauseAll, so resumeAll has to leave it alone.
    unsigned pausedByGame = audio_->playEffect("effect/beep.wav", true);
    audio_->pauseEffect(pausedByGame);

    audio_->pauseAll();
    EXPECT_EQ(audio_->backgroundMusicState(), State::Paused);
    EXPECT_EQ(audio_->effectState(fever), State::Paused);
    audio_->resumeAll();

    EXPECT_EQ(audio_->backgroundMusicState(), State::Playing);
    EXPECT_EQ(audio_->effectState(fever), State::Playing);
    EXPECT_EQ(audio_->effectState(pausedByGame), State::Paused);

    // The same rule for music: it was already paused when pauseAll came, so it stays paused
    // afterwards.
    audio_->pauseBackgroundMusic();
    audio_->pauseAll();
    audio_->resumeAll();
    EXPECT_EQ(audio_->backgroundMusicState(), State::Paused);
}

// The refused second engine logs one problem and must not disturb the first, which still starts
// sounds.
TEST_F(SdlAudioEngineTest, OnlyOneEngineHoldsTheMixer) {
    EXPECT_EQ(SdlAudioEngine::create(reader_), nullptr);
    EXPECT_EQ(problems_.size(), 1u);
    unsigned handle = audio_->playEffect("effect/chime.ogg", true);
    EXPECT_EQ(audio_->effectState(handle), State::Playing);
}

TEST_F(SdlAudioEngineTest, CreateReturnsNothingWithoutASoundDevice) {
    audio_.reset();
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_EQ(SdlAudioEngine::create(reader_), nullptr);
    // SetUp cleared the log, so this one line comes from the failed attempt.
    EXPECT_EQ(problems_.size(), 1u);
    // The failed attempt left nothing half open.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio_ = SdlAudioEngine::create(reader_);
    EXPECT_NE(audio_, nullptr);
}

}  // namespace
}  // namespace tide
