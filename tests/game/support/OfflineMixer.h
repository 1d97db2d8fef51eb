#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/services/RecordingAudioEngine.h"

namespace tide {
class ResourceReader;
}

namespace zorpix::test {

// One call the game made on its audio engine, with the game time it was made at.
struct TimedAudioCall {
    double seconds = 0;
    tide::AudioCall call;
};

// A sound file decoded to mono samples in -1..1.
struct DecodedSound {
    int rate = 0;
    std::vector<float> samples;
};

// Decodes an Ogg Vorbis file with libvorbisfile; false (with `error`) when the
// file is missing, is not Ogg Vorbis or is not mono.
bool decodeOggVorbis(const std::string& path, DecodedSound& out, std::string& error);

// What the mixed output came to.
struct MixReport {
    int rate = 0;
    size_t samples = 0;
    float peak = 0;          // the largest |sample|
    double peakSeconds = 0;  // when it came
    size_t clipped = 0;      // samples at or beyond full scale
    // The most voices sounding at once, and the files sounding at the peak.
    size_t mostVoices = 0;
    std::vector<std::string> soundingAtPeak;
    // Files that were asked for and could not be decoded (heard as silence).
    std::vector<std::string> undecodable;

    double peakDbfs() const;
};

// Replays the calls of a run as the desktop mixer plays them: every file
// decoded from the resources, one-shot effects to their end, looping ones
// and the music until stopped, pauses and the background pause as the audio
// engine's contract says; each effect scaled by `effectGain` and the music by
// `musicGain`, and all of it summed before the clamp to 16 bits, as SDL_mixer
// does. A one-shot effect started less than `mergeSeconds` after the last
// heard start of the same file is not heard, as the desktop mixer does. All
// files must share one sample rate; the mix runs at it.
class OfflineMixer {
  public:
    // `reader` is borrowed for the mixer's life.
    OfflineMixer(const tide::ResourceReader& reader, float effectGain, float musicGain,
                 double mergeSeconds);

    // Mixes `calls` (in the order made) up to `endSeconds`.
    MixReport mix(const std::vector<TimedAudioCall>& calls, double endSeconds);

  private:
    struct Voice {
        const DecodedSound* sound = nullptr;
        std::string path;
        bool loop = false;
        bool paused = false;
        size_t position = 0;
        float gain = 1;
    };

    // The decoded file, or nullptr (noted in the report) when it cannot be.
    const DecodedSound* sound(const std::string& path, MixReport& report);
    void render(size_t until, MixReport& report);
    void apply(const tide::AudioCall& call, MixReport& report);

    const tide::ResourceReader& reader_;
    float effectGain_;
    float musicGain_;
    double mergeSeconds_;
    std::map<std::string, double> lastHeardStart_;
    double now_ = 0;
    std::map<std::string, DecodedSound> decoded_;
    std::map<std::string, std::string> failed_;
    std::map<unsigned, Voice> effects_;
    std::vector<unsigned> effectsPausedByPauseAll_;
    Voice music_;
    bool musicOn_ = false;
    bool musicPausedByPauseAll_ = false;
    size_t at_ = 0;
};

}  // namespace zorpix::test
