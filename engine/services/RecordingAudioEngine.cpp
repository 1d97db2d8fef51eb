/*
 * Models audio playback as plain state changes beside a log of calls. Each play, pause, resume or
 * stop request is recorded first and then applied to the music fields or to the effect's record,
 * so requests that change nothing still show in the log. Effects are found by handle in an ordered
 * map, where a missing record counts as stopped. A flag for the music and a set of handles
 * remember what pauseAll itself paused, and explicit calls clear those marks so that resumeAll
 * leaves the game's own choices alone.
 */
#include "engine/services/RecordingAudioEngine.h"

#include "engine/services/ResourceReader.h"

namespace tide {

// With 20000 calls kept, the oldest 10000 go before the new one is added, leaving 10001.
// References and indexes into calls() therefore do not stay good across engine calls.
void RecordingAudioEngine::record(AudioOp op, const std::string& path, bool loop, unsigned handle,
                                  bool found) {
    // The older half goes at once, so that the cost stays one move per call.
    if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
    calls_.push_back(AudioCall{op, path, loop, handle, found});
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // The lookup is made for the record, and for the reader's count of missing files; the music
    // turns to Playing either way.
    bool found = reader_.fullPath(path).has_value();
    record(AudioOp::PlayMusic, path, loop, 0, found);
    musicPath_ = path;
    musicLoop_ = loop;
    musicState_ = PlaybackState::Playing;
    musicPausedByPauseAll_ = false;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    record(AudioOp::PauseMusic);
    if (musicState_ == PlaybackState::Playing) musicState_ = PlaybackState::Paused;
    // Makes this the game's own pause: after pauseAll, pauseBackgroundMusic and resumeAll, the
    // music stays paused.
    musicPausedByPauseAll_ = false;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    record(AudioOp::ResumeMusic);
    // Only paused music resumes; stopped music has no track left to go on with.
    if (musicState_ == PlaybackState::Paused) musicState_ = PlaybackState::Playing;
    musicPausedByPauseAll_ = false;
}

void RecordingAudioEngine::stopBackgroundMusic() {
    record(AudioOp::StopMusic);
    musicPath_.clear();
    musicLoop_ = false;
    musicState_ = PlaybackState::Stopped;
    musicPausedByPauseAll_ = false;
}

unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop) {
    bool found = reader_.fullPath(path).has_value();
    // The first handle is 1, and a missing file gets a handle too.
    unsigned handle = ++lastHandle_;
    record(AudioOp::PlayEffect, path, loop, handle, found);
    // Trimming comes before the insert so that the new effect cannot be dropped by it. With 1024
    // one-shots on record, 512 go and the new one makes 513.
    if (effects_.size() >= kMaxEffects) forgetEndedEffects();
    effects_[handle] = Effect{path, loop, PlaybackState::Playing};
    return handle;
}

void RecordingAudioEngine::forgetEndedEffects() {
    // Oldest first (handles only grow), down to half, so this runs rarely.
    for (auto it = effects_.begin(); it != effects_.end() && effects_.size() > kMaxEffects / 2;) {
        // Looping effects that play or are paused are passed over, so the map can stay above the
        // target. A one-shot goes even while marked Playing, and its handle then reports Stopped.
        if (it->second.loop && it->second.state != PlaybackState::Stopped) {
            ++it;
            continue;
        }
        // Must come before the erase below, which invalidates the iterator that holds the handle.
        pausedByPauseAll_.erase(it->first);
        it = effects_.erase(it);
    }
}

// Unknown and stopped handles both give nullptr, so pausing, resuming or stopping them is recorded
// but changes nothing.
RecordingAudioEngine::Effect* RecordingAudioEngine::liveEffect(unsigned handle) {
    auto it = effects_.find(handle);
    if (it == effects_.end() || it->second.state == PlaybackState::Stopped) return nullptr;
    return &it->second;
}

void RecordingAudioEngine::pauseEffect(unsigned handle) {
    record(AudioOp::PauseEffect, {}, false, handle);
    Effect* effect = liveEffect(handle);
    if (effect && effect->state == PlaybackState::Playing) effect->state = PlaybackState::Paused;
    // Done even when the effect was already paused: the pause now belongs to the game, and
    // resumeAll must not lift it.
    pausedByPauseAll_.erase(handle);
}

void RecordingAudioEngine::resumeEffect(unsigned handle) {
    record(AudioOp::ResumeEffect, {}, false, handle);
    Effect* effect = liveEffect(handle);
    if (effect && effect->state == PlaybackState::Paused) effect->state = PlaybackState::Playing;
    pausedByPauseAll_.erase(handle);
}

void RecordingAudioEngine::stopEffect(unsigned handle) {
    record(AudioOp::StopEffect, {}, false, handle);
    // The record stays, marked Stopped, until clearCalls or trimming removes it.
    if (Effect* effect = liveEffect(handle)) effect->state = PlaybackState::Stopped;
    pausedByPauseAll_.erase(handle);
}

void RecordingAudioEngine::stopAllEffects() {
    record(AudioOp::StopAllEffects);
    for (auto& entry : effects_) entry.second.state = PlaybackState::Stopped;
    pausedByPauseAll_.clear();
}

PlaybackState RecordingAudioEngine::effectState(unsigned handle) const {
    const Effect* known = effect(handle);
    return known ? known->state : PlaybackState::Stopped;
}

void RecordingAudioEngine::pauseAll() {
    record(AudioOp::PauseAll);
    if (musicState_ == PlaybackState::Playing) {
        musicState_ = PlaybackState::Paused;
        musicPausedByPauseAll_ = true;
    }
    for (auto& entry : effects_) {
        // Effects the game paused earlier stay out of the set. A second pauseAll finds nothing
        // playing and leaves the first one's marks in place.
        if (entry.second.state != PlaybackState::Playing) continue;
        entry.second.state = PlaybackState::Paused;
        pausedByPauseAll_.insert(entry.first);
    }
}

void RecordingAudioEngine::resumeAll() {
    record(AudioOp::ResumeAll);
    if (musicPausedByPauseAll_ && musicState_ == PlaybackState::Paused) {
        musicState_ = PlaybackState::Playing;
    }
    musicPausedByPauseAll_ = false;
    for (unsigned handle : pausedByPauseAll_) {
        Effect* effect = liveEffect(handle);
        if (effect && effect->state == PlaybackState::Paused)
            effect->state = PlaybackState::Playing;
    }
    pausedByPauseAll_.clear();
}

// The pause set needs no change, since stopping an effect already took its handle out. The handle
// counter is not reset, so old handles are not given out again.
void RecordingAudioEngine::clearCalls() {
    calls_.clear();
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (it->second.state == PlaybackState::Stopped) {
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
}

// The pointer stays valid while the record exists; trimming in playEffect or clearCalls may erase
// it.
const RecordingAudioEngine::Effect* RecordingAudioEngine::effect(unsigned handle) const {
    auto it = effects_.find(handle);
    return it == effects_.end() ? nullptr : &it->second;
}

std::vector<unsigned> RecordingAudioEngine::liveEffects() const {
    std::vector<unsigned> handles;
    for (const auto& entry : effects_) {
        if (entry.second.state != PlaybackState::Stopped) handles.push_back(entry.first);
    }
    return handles;
}

// Covers only the calls still kept, and includes effects whose file was not found.
std::vector<std::string> RecordingAudioEngine::playedEffects() const {
    std::vector<std::string> paths;
    for (const AudioCall& call : calls_) {
        if (call.op == AudioOp::PlayEffect) paths.push_back(call.path);
    }
    return paths;
}

}  // namespace tide
