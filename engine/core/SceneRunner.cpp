/*
 * Runs one scene at a time and steps the program frame by frame. stepFrame advances time, ticks
 * timers and actions, runs the hooks, then switches to a waiting scene and drains the autorelease
 * pool. A replacement asked for during the ticks or hooks waits in next_, so the running scene is
 * not swapped under its own call-backs.
 */
#include "engine/core/SceneRunner.h"

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace tide {

bool Scene::init() {
    Engine* engine = Engine::current();
    setContentSize(engine ? engine->runner().getVisibleSize() : Size());
    return true;
}

SceneRunner::~SceneRunner() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_ = nullptr;
    next_ = nullptr;
}

void SceneRunner::runWithScene(Scene* scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    if (scene) ++sceneSerial_;
    if (scene) scene->onEnter();
    engine_.noteVisualChange();
}

void SceneRunner::replaceScene(Scene* scene) {
    if (!scene) return;
    // A later call in the same frame overwrites an earlier one, whose scene then never enters.
    next_ = scene;
    if (!inFrame_) switchScene();
}

void SceneRunner::switchScene() {
    if (!next_) return;
    RefPtr<Scene> old = running_;
    // Done before the old scene exits, so its exit call-backs already see the new scene and
    // serial.
    running_ = next_;
    next_ = nullptr;
    ++sceneSerial_;
    if (old) {
        old->onExit();
        old->cleanup();
        // Released with the frame's other autoreleased objects.
        old->retain();
        old->autorelease();
    }
    running_->onEnter();
    engine_.noteVisualChange();
}

void SceneRunner::end() {
    if (ended_) return;
    // Set first, so that a call to end() from the exit call-backs returns at once.
    ended_ = true;
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_ = nullptr;
    next_ = nullptr;
}

void SceneRunner::setDesignResolutionSize(const Size& design) {
    design_ = design;
    if (viewport_.frame.width <= 0 || viewport_.frame.height <= 0) viewport_.frame = design;
    updateViewport();
}

void SceneRunner::setFrameSize(const Size& pixels) {
    viewport_.frame = pixels;
    updateViewport();
}

void SceneRunner::updateViewport() {
    const Size f = viewport_.frame;
    if (design_.width <= 0 || design_.height <= 0 || f.width <= 0 || f.height <= 0) return;
    // The smaller ratio makes both sides fit. A 640 x 960 design in a 1280 x 1440 frame has ratios
    // 2 and 1.5, giving scale 1.5 and offset (160, 0).
    viewport_.scale = std::min(f.width / design_.width, f.height / design_.height);
    viewport_.offset = Vec2((f.width - design_.width * viewport_.scale) / 2,
                            (f.height - design_.height * viewport_.scale) / 2);
    engine_.noteVisualChange();
}

Vec2 SceneRunner::frameToDesign(Vec2 p) const {
    const float s = viewport_.scale > 0 ? viewport_.scale : 1;
    // Flips y, then undoes offset and scale: in that 1280 x 1440 frame, (640, 720) becomes (320,
    // 480). Points in the bars fall outside the design area.
    return Vec2((p.x - viewport_.offset.x) / s,
                (viewport_.frame.height - p.y - viewport_.offset.y) / s);
}

void SceneRunner::stepFrame(double dt) {
    if (ended_ || !animating_) return;
    inFrame_ = true;
    ++frames_;
    gameTime_ += dt;
    engine_.clock().advance(dt);
    if (!paused_) {
        engine_.scheduler().tick(dt);
        engine_.actions().tick(static_cast<float>(dt));
    }
    for (auto& hook : frameHooks_) hook();
    // Cleared before the switch, so a replacement requested while scenes exit or enter happens at
    // once.
    inFrame_ = false;
    switchScene();
    AutoreleasePool::current().drain();
}

}  // namespace tide
