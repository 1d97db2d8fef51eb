/*
 * Runs an engine by hand for tests: time moves only when frames are stepped, and touches go
 * straight to the engine's dispatcher.
 */
#include "support/EngineHarness.h"

#include <cmath>

#include "engine/base/AutoreleasePool.h"

namespace tide::test {

EngineHarness::EngineHarness() : engine_(std::make_unique<Engine>()) {
    engine_->runner().setDesignResolutionSize(Size(640, 960));
    engine_->runner().setFrameSize(Size(640, 960));
}

EngineHarness::~EngineHarness() {
    // Objects waiting in the autorelease pool are released while the engine still exists, as their
    // destructors may need it.
    AutoreleasePool::current().drain();
    engine_.reset();
}

Scene* EngineHarness::runNewScene() {
    Scene* scene = Scene::create();
    engine_->runner().runWithScene(scene);
    return scene;
}

void EngineHarness::advance(double seconds) {
    // Rounds to the nearest frame, so 0.25 s gives 15 and a quotient just under a whole number
    // loses none.
    frames(static_cast<int>(std::lround(seconds / LogicBackend::kFrameSeconds)));
}

void EngineHarness::frames(int count) {
    for (int i = 0; i < count; ++i) engine_->runner().stepFrame(LogicBackend::kFrameSeconds);
}

void EngineHarness::touchDown(Vec2 p, int id) {
    engine_->touches().touchBegan(id, p);
}
void EngineHarness::touchMove(Vec2 p, int id) {
    engine_->touches().touchMoved(id, p);
}
void EngineHarness::touchUp(Vec2 p, int id) {
    engine_->touches().touchEnded(id, p);
}

void EngineHarness::tap(Vec2 p, int id) {
    touchDown(p, id);
    frames(1);
    touchUp(p, id);
}

bool EngineHarness::pressBack() {
    return engine_->backKeys().dispatchBackKey();
}

}  // namespace tide::test
