/*
 * Tests the synthesiser through note names, effects and music scores, the latter two given as
 * JSON. Rendering runs at 8000 samples a second, so lengths in seconds turn directly into expected
 * sample counts. Malformed input must make a render call return false with a message that mentions
 * the mistake, while a bad note name gives a frequency of 0.
 */
#include "tools/assetgen/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace assetgen {
namespace {

TEST(SynthTest, NoteNamesGiveEqualTemperedFrequencies) {
    const struct {
        const char* name;
        double hz;
    } cases[] = {{"A4", 440.0},    {"C4", 261.626}, {"C#5", 554.365},
                 {"Bb3", 233.082}, {"E2", 82.407},  {"G#7", 3322.44}};
    // The expected values are rounded to at most three decimals, hence the tolerance of 0.01 Hz.
    for (const auto& c : cases) EXPECT_NEAR(noteFrequency(c.name), c.hz, 0.01) << c.name;
    // 0 is the failure value and is compared exactly. The names cover an empty text, a letter
    // outside A to G, missing octaves, a stray character and a two-digit octave.
    for (const char* bad : {"", "H4", "A", "A#", "Ax4", "C10"})
        EXPECT_EQ(noteFrequency(bad), 0) << bad;
}

// Sums the squared samples of [from, to), stopping early at the end of s. Silence gives exactly 0.
double energy(const std::vector<float>& s, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) e += s[i] * s[i];
    return e;
}

// A looping effect wraps a tail that runs past its end round to its start,
// so that the loop has no gap; a one-shot effect just ends.
TEST(SynthTest, LoopingEffectsWrapTheirTails) {
    const int rate = 8000;
    Json loop = Json::parse(R"({"length": 1.0, "loop": true,
        "layers": [{"wave": "sine", "freq": 300, "at": 0.9, "dur": 0.3}]})");
    std::vector<float> s;
    std::string error;
    ASSERT_TRUE(renderEffect(loop, rate, s, error)) << error;
    ASSERT_EQ(s.size(), static_cast<size_t>(rate));
    // The layer runs from 0.9 s to 1.2 s in an effect of 1 s, so 0.2 s wraps to the start. The
    // first rate / 10 = 800 samples lie within that tail.
    EXPECT_GT(energy(s, 0, rate / 10), 10.0);
    // Rendering into the same s again also shows that no old samples are left: without wrapping,
    // nothing sounds before 0.9 s.
    loop["loop"] = false;
    ASSERT_TRUE(renderEffect(loop, rate, s, error)) << error;
    EXPECT_EQ(energy(s, 0, rate / 10), 0.0);
}

TEST(SynthTest, MusicIsExactlyItsBarsLong) {
    Json music = Json::parse(R"({"tempo": 120, "bars": 2, "beats": 4,
        "tracks": [{"instrument": "pluck", "steps": 4, "pattern": "C5 E5 G5 - | A4 . F4 G4"},
                   {"instrument": "kick", "steps": 2, "pattern": "X x | X x"}]})");
    std::vector<float> s;
    std::string error;
    ASSERT_TRUE(renderMusic(music, 8000, s, error)) << error;
    // 2 bars of 4 beats at 120 beats a minute last 8 x 0.5 = 4 s, and a note's tail must not
    // lengthen that.
    EXPECT_EQ(s.size(), 8000u * 4);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.8f, 0.01f);
}

// A pattern that is one step short would shift every later bar off the beat.
TEST(SynthTest, MalformedScoresAreRejected) {
    // The first score has 3 steps in a bar of 4; the second gives one bar where 2 x 4 = 8 steps
    // are needed. `mentions` is only a fragment of the message, so the rest of its wording may
    // change.
    const struct {
        const char* music;
        const char* mentions;
    } cases[] = {
        {R"({"tempo": 120, "bars": 2, "tracks": [{"instrument": "bass", "steps": 4, "pattern": "C3 . C3 | G2 . G2 ."}]})",
         "bar 1 has 3 steps"},
        {R"({"tempo": 120, "bars": 2, "tracks": [{"instrument": "bass", "steps": 4, "pattern": "C3 . C3 ."}]})",
         "not 8"},
        {R"({"tempo": 120, "bars": 1, "tracks": [{"instrument": "bass", "steps": 2, "pattern": "C3 Q3"}]})",
         "bad note"},
        {R"({"tempo": 120, "bars": 1, "tracks": [{"instrument": "kick", "steps": 2, "pattern": "x C3"}]})",
         "drum steps"},
        {R"({"tempo": 120, "bars": 1, "tracks": [{"instrument": "tuba", "steps": 1, "pattern": "C3"}]})",
         "unknown instrument"},
        {R"({"tempo": 10, "bars": 1, "tracks": []})", "tempo"},
    };
    for (const auto& c : cases) {
        std::vector<float> s;
        std::string error;
        EXPECT_FALSE(renderMusic(Json::parse(c.music), 8000, s, error)) << c.music;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::vector<float> s;
    std::string error;
    EXPECT_FALSE(renderEffect(Json::parse(R"({"length": 0.2, "layers": [{"wave": "kazoo"}]})"),
                              8000, s, error));
    EXPECT_NE(error.find("unknown wave"), std::string::npos);
    EXPECT_FALSE(renderEffect(Json::parse(R"({"length": 0.2, "layers": [{"notes": "C4 X9"}]})"),
                              8000, s, error));
    EXPECT_FALSE(renderEffect(Json::parse(R"({"layers": []})"), 8000, s, error));
}

}  // namespace
}  // namespace assetgen
