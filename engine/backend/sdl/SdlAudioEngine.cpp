#include "engine/backend/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/ResourceReader.h"

namespace tide {
namespace {

constexpr const char* kTag = "AUDIO";
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// A share of full scale as one of the mixer's volume steps.
int mixerVolume(float share) {
    return static_cast<int>(share * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct SdlAudioEngine::Impl {
    explicit Impl(ResourceReader& reader) : reader(reader) {}

    // The decoded effect for a resource name, or nullptr (missing or
    // undecodable; logged once per name).
    Mix_Chunk* chunkFor(const std::string& name);
    // The channel a handle still owns and that is still sounding (playing or
    // paused), or -1.
    int liveChannel(unsigned handle) const;
    // A channel for a new effect: the first free one, or one of a grown set.
    int playOnFreeChannel(Mix_Chunk* chunk, int loops);
    void releaseHandle(unsigned handle);
    void freeMusic();

    ResourceReader& reader;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::set<std::string> undecodable;
    Mix_Music* music = nullptr;
    bool musicPausedByPauseAll = false;

    // A finished channel is handed to the next effect by the mixer without
    // telling us, so a handle alone cannot say whether its channel is still
    // its own. Each channel records the handle it was last given; a handle
    // whose channel now belongs to another is stale and is dropped.
    std::unordered_map<unsigned, int> channelOfHandle;
    std::vector<unsigned> ownerOfChannel;
    std::set<unsigned> pausedByPauseAll;
    unsigned lastHandle = 0;
    // When each one-shot effect was last started and heard (SDL ticks, ms).
    std::unordered_map<std::string, Uint32> lastHeardStart;
};

Mix_Chunk* SdlAudioEngine::Impl::chunkFor(const std::string& name) {
    auto cached = chunks.find(name);
    if (cached != chunks.end()) return cached->second;
    if (undecodable.count(name)) return nullptr;
    auto path = reader.fullPath(name);
    if (!path) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path->c_str());
    if (!chunk) {
        TIDE_LOGE(kTag, "cannot decode effect %s: %s", path->c_str(), Mix_GetError());
        undecodable.insert(name);
        return nullptr;
    }
    // Set on the chunk rather than on the channels, so that channels added
    // when the set grows play at the same level.
    Mix_VolumeChunk(chunk, mixerVolume(kEffectVolume));
    chunks.emplace(name, chunk);
    return chunk;
}

int SdlAudioEngine::Impl::liveChannel(unsigned handle) const {
    auto it = channelOfHandle.find(handle);
    if (it == channelOfHandle.end()) return -1;
    int channel = it->second;
    if (ownerOfChannel[channel] != handle || !Mix_Playing(channel)) return -1;
    return channel;
}

int SdlAudioEngine::Impl::playOnFreeChannel(Mix_Chunk* chunk, int loops) {
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel >= 0) return channel;
    // -1 with a valid chunk means every channel is busy (a paused effect
    // keeps its channel).
    int count = Mix_AllocateChannels(-1);
    if (count >= kMaxChannels) {
        TIDE_LOGW(kTag, "all %d channels busy, effect not played", count);
        return -1;
    }
    int grown = std::min(std::max(count * 2, kInitialChannels), kMaxChannels);
    Mix_AllocateChannels(grown);
    ownerOfChannel.resize(grown, 0);
    channel = Mix_PlayChannel(count, chunk, loops);
    if (channel < 0) TIDE_LOGE(kTag, "cannot play effect: %s", Mix_GetError());
    return channel;
}

void SdlAudioEngine::Impl::releaseHandle(unsigned handle) {
    auto it = channelOfHandle.find(handle);
    if (it == channelOfHandle.end()) return;
    if (ownerOfChannel[it->second] == handle) ownerOfChannel[it->second] = 0;
    channelOfHandle.erase(it);
    pausedByPauseAll.erase(handle);
}

void SdlAudioEngine::Impl::freeMusic() {
    if (!music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
}

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::create(ResourceReader& reader) {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        TIDE_LOGE(kTag, "the audio mixer is already open; one engine at a time");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        TIDE_LOGE(kTag, "no SDL audio: %s", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        TIDE_LOGE(kTag, "cannot open the sound device (%s): %s", SDL_GetCurrentAudioDriver(),
                  Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Asked after opening: some builds of the mixer (the browser's) load
    // their decoders only once the device is open.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        TIDE_LOGW(kTag, "no Ogg Vorbis decoder, .ogg files will be silent: %s", Mix_GetError());
    }
    // The mixer marks a paused channel with the current tick, so a pause made
    // at tick 0 (right after SDL starts) would be lost; wait out that tick.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_VolumeMusic(mixerVolume(kMusicVolume));
    int channels = Mix_AllocateChannels(kInitialChannels);
    auto impl = std::make_unique<Impl>(reader);
    impl->ownerOfChannel.assign(channels, 0);
    TIDE_LOGI(kTag, "sound device open (%s)", SDL_GetCurrentAudioDriver());
    return std::unique_ptr<SdlAudioEngine>(new SdlAudioEngine(std::move(impl)));
}

SdlAudioEngine::SdlAudioEngine(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioEngine::~SdlAudioEngine() {
    Mix_HaltChannel(-1);
    impl_->freeMusic();
    for (auto& entry : impl_->chunks) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // The caller asked to replace the track, so the old one stops even when
    // the new one cannot be played.
    impl_->freeMusic();
    impl_->musicPausedByPauseAll = false;
    auto fullPath = impl_->reader.fullPath(path);
    if (!fullPath) return;
    impl_->music = Mix_LoadMUS(fullPath->c_str());
    if (!impl_->music) {
        TIDE_LOGE(kTag, "cannot decode music %s: %s", fullPath->c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(impl_->music, loop ? -1 : 0) != 0) {
        TIDE_LOGE(kTag, "cannot play music %s: %s", fullPath->c_str(), Mix_GetError());
    }
}

void SdlAudioEngine::pauseBackgroundMusic() {
    impl_->musicPausedByPauseAll = false;
    if (backgroundMusicState() == PlaybackState::Playing) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
    impl_->musicPausedByPauseAll = false;
    if (backgroundMusicState() == PlaybackState::Paused) Mix_ResumeMusic();
}

void SdlAudioEngine::stopBackgroundMusic() {
    impl_->musicPausedByPauseAll = false;
    impl_->freeMusic();
}

PlaybackState SdlAudioEngine::backgroundMusicState() const {
    // The mixer keeps its paused flag after a halt, so ask whether anything
    // plays first.
    if (!Mix_PlayingMusic()) return PlaybackState::Stopped;
    return Mix_PausedMusic() ? PlaybackState::Paused : PlaybackState::Playing;
}

unsigned SdlAudioEngine::playEffect(const std::string& path, bool loop) {
    unsigned handle = ++impl_->lastHandle;
    Mix_Chunk* chunk = impl_->chunkFor(path);
    if (!chunk) return handle;
    if (!loop) {
        const Uint32 now = SDL_GetTicks();
        auto last = impl_->lastHeardStart.find(path);
        if (last != impl_->lastHeardStart.end() &&
            now - last->second < static_cast<Uint32>(kRepeatMergeSeconds * 1000)) {
            return handle;
        }
        impl_->lastHeardStart[path] = now;
    }
    int channel = impl_->playOnFreeChannel(chunk, loop ? -1 : 0);
    if (channel < 0) return handle;
    impl_->releaseHandle(impl_->ownerOfChannel[channel]);
    impl_->ownerOfChannel[channel] = handle;
    impl_->channelOfHandle[handle] = channel;
    return handle;
}

void SdlAudioEngine::pauseEffect(unsigned handle) {
    impl_->pausedByPauseAll.erase(handle);
    int channel = impl_->liveChannel(handle);
    if (channel >= 0 && !Mix_Paused(channel)) Mix_Pause(channel);
}

void SdlAudioEngine::resumeEffect(unsigned handle) {
    impl_->pausedByPauseAll.erase(handle);
    int channel = impl_->liveChannel(handle);
    if (channel >= 0 && Mix_Paused(channel)) Mix_Resume(channel);
}

void SdlAudioEngine::stopEffect(unsigned handle) {
    int channel = impl_->liveChannel(handle);
    if (channel >= 0) Mix_HaltChannel(channel);
    impl_->releaseHandle(handle);
}

void SdlAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
    impl_->channelOfHandle.clear();
    std::fill(impl_->ownerOfChannel.begin(), impl_->ownerOfChannel.end(), 0);
    impl_->pausedByPauseAll.clear();
}

PlaybackState SdlAudioEngine::effectState(unsigned handle) const {
    int channel = impl_->liveChannel(handle);
    if (channel < 0) return PlaybackState::Stopped;
    return Mix_Paused(channel) ? PlaybackState::Paused : PlaybackState::Playing;
}

void SdlAudioEngine::pauseAll() {
    if (backgroundMusicState() == PlaybackState::Playing) {
        Mix_PauseMusic();
        impl_->musicPausedByPauseAll = true;
    }
    for (const auto& entry : impl_->channelOfHandle) {
        if (effectState(entry.first) != PlaybackState::Playing) continue;
        Mix_Pause(entry.second);
        impl_->pausedByPauseAll.insert(entry.first);
    }
}

void SdlAudioEngine::resumeAll() {
    if (impl_->musicPausedByPauseAll && backgroundMusicState() == PlaybackState::Paused) {
        Mix_ResumeMusic();
    }
    impl_->musicPausedByPauseAll = false;
    for (unsigned handle : impl_->pausedByPauseAll) {
        int channel = impl_->liveChannel(handle);
        if (channel >= 0 && Mix_Paused(channel)) Mix_Resume(channel);
    }
    impl_->pausedByPauseAll.clear();
}

}  // namespace tide
