/*
 * Ties a layer's touch and back-key registration to the time it is running, and adds a layer that
 * fills itself with one colour. The setters store a flag and reach the dispatchers only while the
 * layer runs; onEnter registers from the stored flags and onExit undoes it. Both dispatchers are
 * given a plain pointer to the layer, so the destructor removes it as well.
 */
#include "engine/core/Layer.h"

#include "engine/core/Engine.h"
#include "engine/core/Renderer.h"

namespace tide {

bool Layer::init() {
    setContentSize(Engine::get().runner().getVisibleSize());
    return true;
}

Layer::~Layer() {
    // A layer may outlive the engine, in which case Engine::get() would assert; current() gives
    // null and there is nothing to unregister from.
    if (Engine* engine = Engine::current()) {
        engine->touches().removeDelegate(this);
        engine->backKeys().removeDelegate(this);
    }
}

void Layer::registerWithTouchDispatcher() {
    Engine::get().touches().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterFromTouchDispatcher() {
    Engine::get().touches().removeDelegate(this);
}

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (backKeyEnabled_) Engine::get().backKeys().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterFromTouchDispatcher();
    if (backKeyEnabled_) Engine::get().backKeys().removeDelegate(this);
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // For a layer not yet running, onEnter registers later from the stored flag.
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterFromTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (touchEnabled_ && isRunning()) {
        // The priority is handed over only at registration, so a new value needs a removal and a
        // fresh add.
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    if (touchEnabled_ && isRunning()) {
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setBackKeyEnabled(bool enabled) {
    if (backKeyEnabled_ == enabled) return;
    backKeyEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        Engine::get().backKeys().addDelegate(this);
    else
        Engine::get().backKeys().removeDelegate(this);
}

ColorLayer* ColorLayer::create(Color4B color) {
    return createAutoreleased<ColorLayer>(color);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    return createAutoreleased<ColorLayer>(color, width, height);
}

bool ColorLayer::init(Color4B color) {
    // The visible size is read once, here; draw uses the content size set from it.
    Size visible = Engine::get().runner().getVisibleSize();
    return init(color, visible.width, visible.height);
}

bool ColorLayer::init(Color4B color, float width, float height) {
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    // Alpha goes into the opacity, apart from the colour; draw pairs the colour with the
    // displayedOpacity it is given.
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                      uint8_t displayedOpacity) {
    const Color3B c = getColor();
    const Size s = getContentSize();
    renderer.fillRect(nodeToWorld, Rect(0, 0, s.width, s.height),
                      Color4B{c.r, c.g, c.b, displayedOpacity});
}

}  // namespace tide
