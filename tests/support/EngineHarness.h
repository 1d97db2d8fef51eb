#pragma once

#include <memory>

#include "engine/backend/logic/LogicBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace tide::test {

// A fresh engine on the logic-only backend for one test: run frames, touch
// the screen and press back as a player would.
class EngineHarness {
  public:
    EngineHarness();
    ~EngineHarness();

    Engine& engine() { return *engine_; }
    // A new scene that is already running.
    Scene* runNewScene();
    // Steps whole 1/60 s frames until `seconds` of game time have passed.
    void advance(double seconds);
    void frames(int count);

    void touchDown(Vec2 p, int id = 0);
    void touchMove(Vec2 p, int id = 0);
    void touchUp(Vec2 p, int id = 0);
    // Down and up at the same point, with one frame between.
    void tap(Vec2 p, int id = 0);
    bool pressBack();

  private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace tide::test
