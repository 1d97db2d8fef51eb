#pragma once

#include <memory>
#include <string>

#include "engine/services/AudioEngine.h"

namespace tide {

class ResourceReader;

// The desktop audio backend on SDL2_mixer: 44100 Hz stereo, music streamed
// from its file, effects decoded once per path and kept for the life of the
// engine (the game has a small fixed set). Effects get mixer channels on
// demand; when every channel is busy the channel count grows, up to 256, after
// which further effects are not heard (logged) but still get a handle.
//
// The mixer is process-wide, so at most one SdlAudioEngine exists at a time.
class SdlAudioEngine : public AudioEngine {
  public:
    // Opens the sound device. Returns nullptr, after logging why, when SDL
    // audio or the device cannot be opened (as on a machine without sound) or
    // the mixer is already open; the caller then uses a RecordingAudioEngine.
    // `reader` is borrowed and must outlive the engine.
    static std::unique_ptr<SdlAudioEngine> create(ResourceReader& reader);
    // Stops every sound and closes the device.
    ~SdlAudioEngine() override;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    PlaybackState backgroundMusicState() const override;

    unsigned playEffect(const std::string& path, bool loop) override;
    void pauseEffect(unsigned handle) override;
    void resumeEffect(unsigned handle) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    PlaybackState effectState(unsigned handle) const override;

    void pauseAll() override;
    void resumeAll() override;

  private:
    struct Impl;
    explicit SdlAudioEngine(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace tide
