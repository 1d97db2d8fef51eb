/*
 * Controls the lifetime of the single engine and of the services it makes on demand. The font,
 * audio, HTTP, settings and host getters build a default on first use, so a setter called earlier
 * keeps that default from being made. The constructor publishes the instance through current_, and
 * the destructor clears it only after the scenes, pooled objects and HTTP client have been dealt
 * with.
 */
#include "engine/core/Engine.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FontLibrary.h"
#include "engine/services/HostBridge.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/services/RecordingHostBridge.h"
#include "engine/services/SettingsStore.h"

namespace tide {

Engine* Engine::current_ = nullptr;

Engine::Engine() : runner_(*this) {
    assert(!current_ && "only one engine at a time");
    current_ = this;
}

Engine::~Engine() {
    // Scenes first, while the dispatchers and tickers they unregister from exist.
    runner_.end();
    // Pooled objects are released while current_ is still set, so destructors such as Layer's can
    // unregister.
    AutoreleasePool::current().drain();
    // The HTTP worker stops before anything its handlers could reach goes away.
    http_.reset();
    current_ = nullptr;
}

FontLibrary& Engine::fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
    return *fonts_;
}

AudioEngine& Engine::audio() {
    if (!audio_) audio_ = std::make_unique<RecordingAudioEngine>(resources_);
    return *audio_;
}

void Engine::setAudio(std::unique_ptr<AudioEngine> audio) {
    audio_ = std::move(audio);
}

HttpClient& Engine::http() {
    if (!http_) {
        http_ = std::make_unique<HttpClient>();
        // Added only when the client is made; adding it on each call would dispatch several times
        // per frame.
        runner_.addFrameHook([this] { http_->dispatchResponses(); });
    }
    return *http_;
}

SettingsStore& Engine::settings() {
    if (!settings_) settings_ = SettingsStore::openInMemory();
    return *settings_;
}

void Engine::setSettings(std::unique_ptr<SettingsStore> store) {
    settings_ = std::move(store);
}

void Engine::didEnterBackground() {
    // A store that was never used is not created just to be checkpointed.
    if (settings_) settings_->checkpoint();
}

HostBridge& Engine::host() {
    if (!host_) host_ = std::make_unique<RecordingHostBridge>();
    return *host_;
}

void Engine::setHost(std::unique_ptr<HostBridge> host) {
    host_ = std::move(host);
}

Engine& Engine::get() {
    assert(current_ && "no engine");
    return *current_;
}

}  // namespace tide
