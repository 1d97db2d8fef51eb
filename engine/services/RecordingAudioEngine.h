#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/services/AudioEngine.h"

namespace tide {

class ResourceReader;

enum class AudioOp {
    PlayMusic,
    PauseMusic,
    ResumeMusic,
    StopMusic,
    PlayEffect,
    PauseEffect,
    ResumeEffect,
    StopEffect,
    StopAllEffects,
    PauseAll,
    ResumeAll,
};

// One call made on the engine, in the order made. path and loop are set for
// the play calls; handle for the effect calls (the new handle for PlayEffect).
struct AudioCall {
    AudioOp op = AudioOp::PlayMusic;
    std::string path;
    bool loop = false;
    unsigned handle = 0;
    // For the play calls: whether the reader found the file.
    bool found = false;

    bool operator==(const AudioCall& other) const {
        return op == other.op && path == other.path && loop == other.loop &&
               handle == other.handle && found == other.found;
    }
};

// The logic-only backend: plays nothing, keeps every call and the state a real
// device would be in, so tests can assert which file played, looped, paused or
// stopped.
//
// Sounds have no length here: music and effects, looping or not, stay playing
// until they are paused or stopped (a real device ends a one-shot effect after
// its file's duration; game logic must not depend on when that happens).
// A headless game plays on this engine for as long as it runs, so what it
// keeps is bounded: the latest calls (kMaxCalls at most) and the latest effect
// records (kMaxEffects at most; past that the oldest one-shot or stopped
// effects are forgotten, as a device forgets an effect that has ended, and
// then report Stopped; a looping effect that still plays is always kept).
// Files are still looked up through the reader so that a missing name is
// counted as on a device, but the state does not depend on whether the file
// exists: the recorder models what the game asked for.
class RecordingAudioEngine : public AudioEngine {
  public:
    struct Effect {
        std::string path;
        bool loop = false;
        PlaybackState state = PlaybackState::Playing;
    };

    static constexpr size_t kMaxCalls = 20000;
    static constexpr size_t kMaxEffects = 1024;

    // `reader` is borrowed and must outlive the engine.
    explicit RecordingAudioEngine(ResourceReader& reader) : reader_(reader) {}

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    PlaybackState backgroundMusicState() const override { return musicState_; }

    unsigned playEffect(const std::string& path, bool loop) override;
    void pauseEffect(unsigned handle) override;
    void resumeEffect(unsigned handle) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    PlaybackState effectState(unsigned handle) const override;

    void pauseAll() override;
    void resumeAll() override;

    // Every call since construction or the last clearCalls, oldest first; of a
    // long run, the latest (at least kMaxCalls / 2).
    const std::vector<AudioCall>& calls() const { return calls_; }
    // Forgets the calls and the records of stopped effects (they still report
    // Stopped); the current music and live effects are kept.
    void clearCalls();

    // The current track; empty once stopped.
    const std::string& musicPath() const { return musicPath_; }
    bool musicLooping() const { return musicLoop_; }
    // The record of one effect, or nullptr for 0 and unknown handles.
    const Effect* effect(unsigned handle) const;
    // Handles of playing and paused effects, oldest first.
    std::vector<unsigned> liveEffects() const;
    // Paths of every PlayEffect call in calls(), in order.
    std::vector<std::string> playedEffects() const;

  private:
    Effect* liveEffect(unsigned handle);
    void forgetEndedEffects();
    void record(AudioOp op, const std::string& path = {}, bool loop = false, unsigned handle = 0,
                bool found = false);

    ResourceReader& reader_;
    std::vector<AudioCall> calls_;
    std::string musicPath_;
    bool musicLoop_ = false;
    PlaybackState musicState_ = PlaybackState::Stopped;
    bool musicPausedByPauseAll_ = false;
    std::map<unsigned, Effect> effects_;
    std::set<unsigned> pausedByPauseAll_;
    unsigned lastHandle_ = 0;
};

}  // namespace tide
