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
// Levels: effects are mixed at kEffectVolume and the music at kMusicVolume of
// full scale, so that the sum of many sounds stays below the clamp. A one-shot
// effect started again less than kRepeatMergeSeconds after the last heard
// start of the same file is not started a second time (its handle is at once
// stopped): copies that close together sound as one, only louder, and a drop
// of twenty coins would otherwise start twenty copies of one sound in the
// same instant, 26 dB over one.
//
// The mixer is process-wide, so at most one SdlAudioEngine exists at a time.
class SdlAudioEngine : public AudioEngine {
  public:
    // The share of full scale at which every effect and the music are mixed:
    // files that peak at -6 dBFS are heard at -12 dBFS as an effect and at
    // -18 dBFS as music, which so sits under the effects.
    static constexpr float kEffectVolume = 0.5f;
    static constexpr float kMusicVolume = 0.25f;
    // Repeats of one effect closer than this (under two frames) are merged.
    static constexpr double kRepeatMergeSeconds = 0.03;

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
