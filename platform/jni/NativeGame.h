#pragma once

#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "engine/core/Engine.h"

// The game as the phone's library runs it: what main() holds on the desktop
// (the engine, its store and the application object), kept for the host's
// renderer thread, which becomes the game's thread at start(). The native
// entry points of ZorpixActivityNatives.cpp drive it. Process-wide
// (getInstance); every call on the thread that called start().
class NativeGame {
  public:
    struct StartOptions {
        int width = 0;  // the drawing surface, in pixels
        int height = 0;
        std::string dataFolder;    // the player's progress (settings.db) and analytics
        std::string assetsFolder;  // the pack's files
    };

    static NativeGame& getInstance();

    // The first surface: the engine on this thread with the host's Java
    // bridge and the player's store, the game-thread queue attached, then the
    // application's launch step (which wires the purchase answers to the
    // profile). A later call only reports that the game runs (true). False,
    // nothing left running, when the store cannot be opened or the launch fails:
    // a game that cannot keep progress and orders must not take money.
    bool start(const StartOptions& options);
    bool isRunning() const { return engine_ != nullptr; }
    // One frame of 1/60 s; nothing before start or after the game ended.
    void renderFrame();
    void pause();
    void resume();
    // Ends the game: the queue detached, the game's singletons reset, the
    // engine and its store closed (flushed).
    void stop();
    // The engine while running, else null.
    tide::Engine* engine() const { return engine_.get(); }

  private:
    NativeGame() = default;

    std::unique_ptr<tide::Engine> engine_;
    std::unique_ptr<GameApplication> app_;
};
