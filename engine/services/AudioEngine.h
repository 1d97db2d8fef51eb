#pragma once

#include <string>

namespace tide {

enum class PlaybackState { Stopped, Playing, Paused };

// Background music (one track at a time) and sound effects (any number at
// once, each reached through a handle). Paths are resource names, resolved
// through the ResourceReader the implementation was built with.
//
// Handles start at 1, grow by one with every playEffect and are never reused
// by the same engine; 0 means "nothing played" and every call ignores it.
// A handle whose sound has ended, was stopped, or was never heard is simply
// stopped: calls on it do nothing and can never touch a newer sound.
//
// A missing or unreadable file never crashes: the reader counts and logs the
// miss and nothing is heard, but playEffect still returns a fresh handle (as
// the phone's audio engine does), so the caller's handle bookkeeping runs the
// same way whether or not the file exists.
//
// Main thread only; none of the calls block on the sound device.
class AudioEngine {
  public:
    AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    virtual ~AudioEngine() = default;

    // Starts `path` as the background music, replacing the current track even
    // when that one is paused. loop = false plays it once.
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // Pauses playing music; nothing happens when none plays.
    virtual void pauseBackgroundMusic() = 0;
    // Resumes paused music; nothing happens when it is not paused.
    virtual void resumeBackgroundMusic() = 0;
    // Stops the music, playing or paused.
    virtual void stopBackgroundMusic() = 0;
    virtual PlaybackState backgroundMusicState() const = 0;
    // True while music plays and is not paused.
    bool isBackgroundMusicPlaying() const {
        return backgroundMusicState() == PlaybackState::Playing;
    }

    // Plays `path` as an effect (loop = true repeats it until stopped) and
    // returns its fresh handle, also when the file could not be played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    // Each of these acts only on a playing (pause, stop) or paused (resume,
    // stop) effect; any other handle is ignored.
    virtual void pauseEffect(unsigned handle) = 0;
    virtual void resumeEffect(unsigned handle) = 0;
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    // Stopped for 0, unknown, ended and stopped handles.
    virtual PlaybackState effectState(unsigned handle) const = 0;

    // For the application going to the background: pauses the music and every
    // playing effect. resumeAll resumes exactly what pauseAll paused and has
    // not been touched since, so a sound the game paused itself stays paused.
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

}  // namespace tide
