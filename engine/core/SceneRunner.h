#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Scene.h"

namespace tide {

class Engine;

// How the design area maps to the window: show-all scales it uniformly to
// fit, with bars where the aspect ratio differs; nothing is cropped.
struct Viewport {
    float scale = 1;
    Vec2 offset;  // of the design area's bottom-left corner, in window pixels from the bottom-left
    Size frame;   // window size in pixels
};

// Runs the scenes: the running scene, scene replacement, pause, the frame loop
// switch and the end of the program. `stepFrame` is one frame of logic; the
// backend calls it and then draws the running scene.
class SceneRunner {
  public:
    explicit SceneRunner(Engine& engine) : engine_(engine) {}
    ~SceneRunner();

    // Shows the first scene at once.
    void runWithScene(Scene* scene);
    // The new scene takes over at the end of the current frame (or at once
    // when no frame is running); the old one is then cleaned up and released
    // with the frame's autoreleased objects. No transition.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    // Counts the scenes that have run, the running one included (0 before the
    // first). Tells a new scene from an old one at the same address, which a
    // pointer cannot: a freed scene's memory is soon reused.
    uint64_t sceneSerial() const { return sceneSerial_; }

    // Pausing stops every timer and action; touches and drawing go on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // The frame loop: while stopped, no frame runs at all (the app is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Ends the program: the running scene is cleaned up and the loop stops.
    void end();
    bool hasEnded() const { return ended_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayingStats() const { return displayStats_; }

    // The area every screen is laid out on, in design units; the game sets it
    // before the first scene (0 x 0 until then). While no frame size has
    // been given (or it is 0 x 0) the frame is the design area at 1:1, as a
    // headless run's screenshot has it.
    void setDesignResolutionSize(const Size& design);
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    Size getWinSize() const { return design_; }
    void setFrameSize(const Size& pixels);
    Size getFrameSize() const { return viewport_.frame; }
    const Viewport& viewport() const { return viewport_; }
    // A window point (pixels, origin top-left, y down) in design coordinates.
    Vec2 frameToDesign(Vec2 windowPoint) const;

    // Called once per frame after timers and actions, in registration order
    // (the HTTP client hands its responses over here).
    void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

    // One frame: timers, then actions (unless paused), frame hooks, the scene
    // switch, then the autorelease pool is drained. Does nothing while the
    // loop is stopped or after the end.
    void stepFrame(double dt);
    uint64_t frameCount() const { return frames_; }
    // Seconds of game time stepped so far (paused frames included).
    double gameTime() const { return gameTime_; }

  private:
    void switchScene();
    void updateViewport();

    Engine& engine_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    uint64_t sceneSerial_ = 0;
    bool paused_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool inFrame_ = false;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    Size design_;
    Viewport viewport_;
    std::vector<std::function<void()>> frameHooks_;
    uint64_t frames_ = 0;
    double gameTime_ = 0;
};

}  // namespace tide
