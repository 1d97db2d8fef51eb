#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Random48.h"
#include "engine/core/Broadcasts.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/services/ResourceReader.h"

namespace tide {

class EngineServices;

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

    // Counts changes to anything visible; a backend redraws only when it moved.
    uint64_t visualRevision() const { return visualRevision_; }
    void noteVisualChange() { ++visualRevision_; }

  private:
    static Engine* current_;

    Clock clock_;
    Random48 random_;
    ResourceReader resources_;
    Broadcasts broadcasts_;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    BackKeyDispatcher backKeys_;
    uint64_t visualRevision_ = 0;
    // Last: scenes are torn down while the rest still exists.
    SceneRunner runner_;
};

}  // namespace tide
