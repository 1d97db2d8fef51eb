#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random48.h"
#include "engine/core/Broadcasts.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/services/FrameCache.h"
#include "engine/services/ResourceReader.h"
#include "engine/services/TextureCache.h"

namespace tide {

class AudioEngine;
class FontLibrary;
class HostBridge;
class HttpClient;
class Node;
class SettingsStore;

// The engine's state in one object: the scene runner, the tickers, input
// dispatch, broadcasts, clock, random generator and services. The game and
// the nodes reach the current engine through `Engine::get()`; tests create a
// fresh one per case. Exactly one engine exists at a time.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; asserts that there is one.
    static Engine& get();
    static Engine* current() { return current_; }

    SceneRunner& runner() { return runner_; }
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    TouchDispatcher& touches() { return touches_; }
    BackKeyDispatcher& backKeys() { return backKeys_; }
    Broadcasts& broadcasts() { return broadcasts_; }
    Clock& clock() { return clock_; }
    Random48& random() { return random_; }
    ResourceReader& resources() { return resources_; }
    TextureCache& textures() { return textures_; }
    FrameCache& frames() { return frames_; }
    // Made on first use (font discovery takes a moment).
    FontLibrary& fonts();
    // The logic-only backend's recorder until a backend sets a real device.
    AudioEngine& audio();
    void setAudio(std::unique_ptr<AudioEngine> audio);
    // Made on first use; its responses are delivered during the frame loop.
    HttpClient& http();
    // The player's progress; an in-memory store until the host opens the real file.
    SettingsStore& settings();
    void setSettings(std::unique_ptr<SettingsStore> store);
    // The application went to the background, where it may be killed without
    // notice: the settings store, if one was set or used, makes a safe point
    // (SettingsStore::checkpoint). Backends call it before the application's
    // applicationDidEnterBackground.
    void didEnterBackground();
    // Calls into the host application; a recorder until the host sets its own.
    HostBridge& host();
    void setHost(std::unique_ptr<HostBridge> host);

    // Distinct pictures, sounds and frames asked for and not found.
    size_t missingResourceCount() const {
        return resources_.missingCount() + frames_.missingFrameCount();
    }

    // How a drawing backend uploads pictures ahead of the frames that show
    // them; empty (the default) where nothing draws. Set by the backend.
    using TextureWarmer =
        std::function<void(const Node* subtree, const std::vector<const Texture*>& pictures)>;
    void setTextureWarmer(TextureWarmer warmer) { textureWarmer_ = std::move(warmer); }
    // A screen being set up: has the drawing backend upload now what
    // `subtree` shows, the pictures named (cached ones; others are skipped)
    // and those of every frame sheet loaded, rather than decode them inside
    // the screen's first frames. Nothing happens without a drawing backend.
    // Callable from call-backs.
    void warmTextures(const Node& subtree, const std::vector<std::string>& names = {}) {
        if (!textureWarmer_) return;
        std::vector<const Texture*> pictures = frames_.sheetTextures();
        for (const std::string& name : names)
            if (const Texture* texture = textures_.textureForKey(name)) pictures.push_back(texture);
        textureWarmer_(&subtree, pictures);
    }

    // Counts changes to anything visible; a backend redraws only when it moved.
    uint64_t visualRevision() const { return visualRevision_; }
    void noteVisualChange() { ++visualRevision_; }

  private:
    static Engine* current_;

    Clock clock_;
    Random48 random_;
    ResourceReader resources_;
    TextureCache textures_{resources_};
    FrameCache frames_{textures_, resources_};
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<HostBridge> host_;
    Broadcasts broadcasts_;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    BackKeyDispatcher backKeys_;
    uint64_t visualRevision_ = 0;
    TextureWarmer textureWarmer_;
    // Last: scenes are torn down while the rest still exists.
    SceneRunner runner_;
};

}  // namespace tide
