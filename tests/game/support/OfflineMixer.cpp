/*
 * Turns a timed list of audio calls into level figures instead of audible output. mix() first
 * decodes the files it will need, then alternates between rendering up to a call's time and
 * applying that call, so the set of voices is constant within a stretch of samples. sound() caches
 * decoded files and failures, apply() changes the voices, and render() advances them, sums them
 * and updates the report. at_ is the next sample to produce and only grows within one mix, while
 * now_ holds the time of the call being applied.
 */
#include "support/OfflineMixer.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/services/ResourceReader.h"

namespace zorpix::test {
namespace {

// The largest 16-bit sample, as a fraction: the mixer clamps anything beyond.
constexpr float kFullScale = 32767.0f / 32768.0f;

}  // namespace

// `out` is first written after the mono check, so an earlier failure leaves it as it was. A
// damaged stream fails after some blocks have been appended, so `out` is complete only when the
// result is true.
bool decodeOggVorbis(const std::string& path, DecodedSound& out, std::string& error) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        error = path + ": not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels != 1) {
        error = path + ": not mono";
        ov_clear(&file);
        return false;
    }
    out.rate = static_cast<int>(info->rate);
    out.samples.clear();
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // One read may give fewer samples than the 4096 asked for, so the loop goes on until 0
        // marks the end. The pcm buffer belongs to libvorbisfile, which is why each block is
        // copied out before the next read.
        long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            error = path + ": damaged stream";
            ov_clear(&file);
            return false;
        }
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    return true;
}

// Decibels relative to a level of 1: a peak of 0.5 gives about -6.02. The peak is taken before
// clamping, so two loud voices that sum to 2.0 give about +6.02. Silence is handled apart and
// gives minus infinity.
double MixReport::peakDbfs() const {
    return peak > 0 ? 20 * std::log10(peak) : -INFINITY;
}

OfflineMixer::OfflineMixer(const tide::ResourceReader& reader, float effectGain, float musicGain,
                           double mergeSeconds)
    : reader_(reader),
      effectGain_(effectGain),
      musicGain_(musicGain),
      mergeSeconds_(mergeSeconds) {}

// The returned pointer stays good while other files are added, because std::map does not move its
// elements; voices rely on this. A failed path is remembered, so repeated calls for it neither
// decode again nor add another line to the report.
const DecodedSound* OfflineMixer::sound(const std::string& path, MixReport& report) {
    auto known = decoded_.find(path);
    if (known != decoded_.end()) return &known->second;
    if (failed_.count(path)) return nullptr;
    // This text survives only when the reader finds no file; decodeOggVorbis replaces it when
    // decoding fails.
    std::string error = path + ": missing";
    DecodedSound decoded;
    auto full = reader_.findQuietly(path);
    if (full && decodeOggVorbis(*full, decoded, error)) {
        // The first file that decodes sets the rate of the mix. If that is 44100, a later file at
        // 22050 is refused and reported, since voices step one stored sample per output sample
        // without resampling.
        if (report.rate == 0) report.rate = decoded.rate;
        if (decoded.rate == report.rate) return &decoded_.emplace(path, decoded).first->second;
        error =
            path + ": " + std::to_string(decoded.rate) + " Hz, not " + std::to_string(report.rate);
    }
    failed_.emplace(path, error);
    report.undecodable.push_back(error);
    return nullptr;
}

void OfflineMixer::apply(const tide::AudioCall& call, MixReport& report) {
    using tide::AudioOp;
    switch (call.op) {
        case AudioOp::PlayMusic:
            // The old track stops even when the new one cannot play.
            musicOn_ = false;
            musicPausedByPauseAll_ = false;
            if (const DecodedSound* s = sound(call.path, report)) {
                music_ = Voice{s, call.path, call.loop, false, 0, musicGain_};
                musicOn_ = true;
            }
            break;
        case AudioOp::PauseMusic:
            if (musicOn_) music_.paused = true;
            // An explicit pause or resume takes the music out of the group held by PauseAll, so
            // music paused by hand during a background pause stays paused after ResumeAll.
            musicPausedByPauseAll_ = false;
            break;
        case AudioOp::ResumeMusic:
            if (musicOn_) music_.paused = false;
            musicPausedByPauseAll_ = false;
            break;
        case AudioOp::StopMusic:
            musicOn_ = false;
            musicPausedByPauseAll_ = false;
            break;
        case AudioOp::PlayEffect: {
            // With a window of 0.05 s, starts of one file at 0, 0.03 and 0.06 s are heard, dropped
            // and heard: a dropped start does not renew the time, so the third is measured from 0.
            // A dropped start also gets no voice under its handle, and later calls on that handle
            // find nothing. Looping effects skip the test.
            if (!call.loop) {
                auto last = lastHeardStart_.find(call.path);
                if (last != lastHeardStart_.end() && now_ - last->second < mergeSeconds_) break;
                lastHeardStart_[call.path] = now_;
            }
            if (const DecodedSound* s = sound(call.path, report))
                effects_[call.handle] = Voice{s, call.path, call.loop, false, 0, effectGain_};
            break;
        }
        case AudioOp::PauseEffect:
        case AudioOp::ResumeEffect: {
            auto it = effects_.find(call.handle);
            if (it != effects_.end()) it->second.paused = call.op == AudioOp::PauseEffect;
            effectsPausedByPauseAll_.erase(std::remove(effectsPausedByPauseAll_.begin(),
                                                       effectsPausedByPauseAll_.end(), call.handle),
                                           effectsPausedByPauseAll_.end());
            break;
        }
        case AudioOp::StopEffect:
            effects_.erase(call.handle);
            break;
        case AudioOp::StopAllEffects:
            effects_.clear();
            effectsPausedByPauseAll_.clear();
            break;
        case AudioOp::PauseAll:
            // Only what is sounding now is noted for ResumeAll. Voices already paused by hand are
            // left out and stay paused, and a second PauseAll finds nothing new and keeps the
            // earlier notes.
            if (musicOn_ && !music_.paused) {
                music_.paused = true;
                musicPausedByPauseAll_ = true;
            }
            for (auto& [handle, voice] : effects_) {
                if (voice.paused) continue;
                voice.paused = true;
                effectsPausedByPauseAll_.push_back(handle);
            }
            break;
        case AudioOp::ResumeAll:
            if (musicOn_ && musicPausedByPauseAll_) music_.paused = false;
            musicPausedByPauseAll_ = false;
            for (unsigned handle : effectsPausedByPauseAll_) {
                // The effect may have been stopped since the pause, so its handle is looked up
                // again.
                auto it = effects_.find(handle);
                if (it != effects_.end()) it->second.paused = false;
            }
            effectsPausedByPauseAll_.clear();
            break;
    }
}

void OfflineMixer::render(size_t until, MixReport& report) {
    // These pointers into effects_ stay valid because nothing is added or erased until the sample
    // loop is over; finished voices are collected in `ended` and removed afterwards.
    std::vector<Voice*> voices;
    if (musicOn_ && !music_.paused) voices.push_back(&music_);
    for (auto& [handle, voice] : effects_)
        if (!voice.paused) voices.push_back(&voice);
    report.mostVoices = std::max(report.mostVoices, voices.size());
    std::set<const Voice*> ended;
    for (; at_ < until; ++at_) {
        float sum = 0;
        for (Voice* v : voices) {
            if (ended.count(v)) continue;
            sum += v->sound->samples[v->position] * v->gain;
            // A looping voice of three samples reads 0, 1, 2, 0 and so on; a one-shot is silent
            // from the sample after its last.
            if (++v->position >= v->sound->samples.size()) {
                v->position = 0;
                if (!v->loop) ended.insert(v);
            }
        }
        const float level = std::fabs(sum);
        if (level >= kFullScale) ++report.clipped;
        // The strict comparison keeps the earliest moment when the same peak comes again.
        if (level > report.peak) {
            report.peak = level;
            report.peakSeconds = static_cast<double>(at_) / report.rate;
            report.soundingAtPeak.clear();
            for (const Voice* v : voices)
                if (!ended.count(v)) report.soundingAtPeak.push_back(v->path);
        }
    }
    if (ended.count(&music_)) musicOn_ = false;
    for (auto it = effects_.begin(); it != effects_.end();)
        it = ended.count(&it->second) ? effects_.erase(it) : std::next(it);
}

MixReport OfflineMixer::mix(const std::vector<TimedAudioCall>& calls, double endSeconds) {
    MixReport report;
    // Playback state starts afresh for each mix, while the decoded files are kept. Old start times
    // must go, since the clock begins at zero again and they could suppress new effects.
    effects_.clear();
    effectsPausedByPauseAll_.clear();
    musicOn_ = musicPausedByPauseAll_ = false;
    lastHeardStart_.clear();
    at_ = 0;
    // Every file first, so that the rate is known before the first sample.
    for (const TimedAudioCall& timed : calls)
        if (timed.call.op == tide::AudioOp::PlayMusic || timed.call.op == tide::AudioOp::PlayEffect)
            sound(timed.call.path, report);
    if (report.rate == 0) return report;
    auto sampleAt = [&](double seconds) {
        // Times before zero count as zero and fractions of a sample are cut off: 0.5 s at 44100 Hz
        // is sample 22050.
        return static_cast<size_t>(std::max(0.0, seconds) * report.rate);
    };
    for (const TimedAudioCall& timed : calls) {
        // Rendering comes before applying, so a call affects the sound from its own sample
        // onwards. A time behind at_ renders nothing and cannot move the mix back.
        render(std::max(at_, sampleAt(timed.seconds)), report);
        now_ = timed.seconds;
        apply(timed.call, report);
    }
    render(std::max(at_, sampleAt(endSeconds)), report);
    report.samples = at_;
    return report;
}

}  // namespace zorpix::test
