// The game's sounds mixed offline as the desktop mixer plays them: whatever a
// busy round asks for at once, the sum stays below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SoundMgr.h"
#include "engine/backend/sdl/SdlAudioEngine.h"
#include "hosts/desktop/AutoPlayer.h"
#include "round/GameData.h"
#include "support/OfflineMixer.h"
#include "tests/game/round/RoundFixture.h"

namespace {

using zorpix::test::DecodedSound;
using zorpix::test::MixReport;
using zorpix::test::OfflineMixer;
using zorpix::test::TimedAudioCall;

constexpr double kFrame = 1.0 / 60;

tide::RecordingAudioEngine& recorder(tide::Engine& engine) {
    return dynamic_cast<tide::RecordingAudioEngine&>(engine.audio());
}

// Notes the game time of every audio call made since the last look.
class CallClock {
  public:
    explicit CallClock(tide::Engine& engine) : engine_(engine) {}
    void look(double seconds) {
        const auto& calls = recorder(engine_).calls();
        for (; seen_ < calls.size(); ++seen_) timed_.push_back({seconds, calls[seen_]});
    }
    const std::vector<TimedAudioCall>& calls() const { return timed_; }
    int played(const std::string& prefix) const {
        int count = 0;
        for (const auto& t : timed_)
            if ((t.call.op == tide::AudioOp::PlayEffect || t.call.op == tide::AudioOp::PlayMusic) &&
                t.call.path.rfind(prefix, 0) == 0)
                ++count;
        return count;
    }

  private:
    tide::Engine& engine_;
    size_t seen_ = 0;
    std::vector<TimedAudioCall> timed_;
};

MixReport mixAtTheMixersVolumes(tide::Engine& engine, const CallClock& clock, double seconds) {
    OfflineMixer mixer(engine.resources(), tide::SdlAudioEngine::kEffectVolume,
                       tide::SdlAudioEngine::kMusicVolume,
                       tide::SdlAudioEngine::kRepeatMergeSeconds);
    return mixer.mix(clock.calls(), seconds + 2);
}

std::string describe(const MixReport& r) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "%zu samples at %d Hz: peak %.1f dBFS at %.2f s, %zu clipped, up to %zu voices",
                  r.samples, r.rate, r.peakDbfs(), r.peakSeconds, r.clipped, r.mostVoices);
    std::string text = line;
    text += "; sounding at the peak:";
    for (const auto& path : r.soundingAtPeak) text += " " + path;
    for (const auto& problem : r.undecodable) text += "\n  cannot decode " + problem;
    return text;
}

// A whole round played by the built-in player on the pack, from the opening
// to the menu after the results: fevers, coin drops of every size, the
// warning, the revive or last crazy, with the round music underneath.
TEST(SoundMix, ABusyRoundNeverReachesFullScale) {
    zorpix::test::GameHarness h;
    h.usePack();
    h.engine().clock().startAt(1798000000);
    h.engine().runner().runWithScene(GameScene::scene());
    AutoPlayer::Options options;
    options.rounds = 1;
    options.seed = 1798000000;
    AutoPlayer player(h.engine(), options);
    CallClock clock(h.engine());
    int frames = 0;
    clock.look(0);
    while (frames < 3600 * 60 && !h.engine().runner().hasEnded() && player.beforeFrame()) {
        clock.look(frames * kFrame);
        h.engine().runner().stepFrame(kFrame);
        ++frames;
        clock.look(frames * kFrame);
    }
    ASSERT_TRUE(player.finished());
    const double seconds = frames * kFrame;
    // Busy enough to mean something: a round of minutes, fevers and many coins.
    EXPECT_GT(seconds, 90);
    EXPECT_GE(clock.played("music/bubble_fever_fire.ogg"), 2);
    EXPECT_GE(clock.played("effect/android/bubble_coindrop"), 150);

    const MixReport mix = mixAtTheMixersVolumes(h.engine(), clock, seconds);
    std::printf("[ mix      ] %s\n", describe(mix).c_str());
    SCOPED_TRACE(describe(mix));
    EXPECT_TRUE(mix.undecodable.empty());
    EXPECT_EQ(mix.clipped, 0u);
    EXPECT_LT(mix.peak, 1.0f);
}

// The worst a single shot asks for: the fever loop playing, a group of
// eleven popping and twenty bubbles falling as coins, each coin with its three
// sounds, and, the board left empty, the all clear on top.
using SoundMixShot = round_test::RoundTest;

TEST_F(SoundMixShot, AGroupPopAndATwentyCoinDropInAFeverStayBelowFullScale) {
    harness.usePack();
    CallClock clock(harness.engine());
    double now = 0;
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            harness.frames(1);
            now += kFrame;
            clock.look(now);
        }
    };
    buildRound();
    clock.look(now);
    run(2.5);
    clearBoard();
    // Row 12 of colour 1 holds twenty bubbles of colour 2 in rows 11 to 8
    // (columns 0 to 4): the shot into row 12 pops the row, and they fall.
    fillRow(1, 12);
    for (int row = 11; row >= 8; --row)
        for (int column = 0; column < 5; ++column) place(2, column, row);
    SoundMgr::createSoundMgr()->startFeverMusic();
    clock.look(now);
    run(0.5);
    loadShooter(1);
    launchFrom({445, 800}, {445, 900});
    clock.look(now);
    run(8);
    EXPECT_EQ(clock.played("effect/android/bubble_coindrop10_1.ogg"), 20);
    EXPECT_EQ(clock.played("effect/android/bubble_coindrop10_2.ogg"), 20);
    EXPECT_EQ(clock.played("effect/android/bubble_coindrop10_3.ogg"), 20);
    EXPECT_EQ(clock.played("effect/android/bubble_clear_vo.ogg"), 1);

    const MixReport mix = mixAtTheMixersVolumes(harness.engine(), clock, now);
    std::printf("[ mix      ] %s\n", describe(mix).c_str());
    SCOPED_TRACE(describe(mix));
    EXPECT_TRUE(mix.undecodable.empty());
    EXPECT_EQ(mix.clipped, 0u);
    EXPECT_LT(mix.peak, 1.0f);
}

// One sound alone leaves room for the others: effects peak around -12 dBFS
// at the mixer's volume, the music (the fever loop is played as an effect)
// well under the effects.
TEST(SoundMix, EachSoundLeavesHeadroomAndTheMusicSitsUnderTheEffects) {
    namespace fs = std::filesystem;
    const fs::path pack = ZX_ASSET_DIR;
    float loudestEffect = 0;
    int effects = 0;
    for (const auto& entry : fs::directory_iterator(pack / "effect/android")) {
        DecodedSound s;
        std::string error;
        ASSERT_TRUE(zorpix::test::decodeOggVorbis(entry.path().string(), s, error)) << error;
        float peak = 0;
        for (float v : s.samples) peak = std::max(peak, std::fabs(v));
        peak *= tide::SdlAudioEngine::kEffectVolume;
        EXPECT_LE(peak, 0.32f) << entry.path();  // -10 dBFS
        loudestEffect = std::max(loudestEffect, peak);
        ++effects;
    }
    EXPECT_GT(effects, 40);
    const struct {
        const char* file;
        float volume;
    } music[] = {{"music/bubble_lobby.ogg", tide::SdlAudioEngine::kMusicVolume},
                 {"music/bubble_bgm.ogg", tide::SdlAudioEngine::kMusicVolume},
                 {"music/bubble_fever_fire.ogg", tide::SdlAudioEngine::kEffectVolume}};
    for (const auto& m : music) {
        DecodedSound s;
        std::string error;
        ASSERT_TRUE(zorpix::test::decodeOggVorbis((pack / m.file).string(), s, error)) << error;
        float peak = 0;
        for (float v : s.samples) peak = std::max(peak, std::fabs(v));
        // At least 4 dB under the loudest effect.
        EXPECT_LE(peak * m.volume, loudestEffect * 0.63f) << m.file;
    }
}

}  // namespace
