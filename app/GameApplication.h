#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Application.h"

// The game's application object: created once per process by the host's
// start-up code when it has a drawing surface; lives until the process ends.
class GameApplication : public tide::Application {
  public:
    // Every screen is laid out on this area; show-all keeps all of it visible.
    // Hosts that size a window before the launch step read it from here.
    static constexpr tide::Size kDesignSize{640, 960};

    ~GameApplication() override;
    // The launch step: design resolution, frame interval, the player's
    // profile and launch calendar, the lobby music, the remote switch
    // request, the logo scene, and the analytics services.
    bool applicationDidFinishLaunching() override;
    // Frame loop stopped and music paused (when its switch is on).
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
