#pragma once

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace tide {

// A node the size of the visible area that can take touches and the back key.
// While touches are enabled and the layer is in the running scene, it is a
// targeted handler of the touch dispatcher with its priority (default 0) and
// swallowing flag (default true); the back key likewise. Subclasses override
// the TouchDelegate calls, or `registerWithTouchDispatcher` for another
// registration.
class Layer : public Node, public TouchDelegate, public BackKeyDelegate {
  public:
    static Layer* create() { return createAutoreleased<Layer>(); }
    bool init() override;
    ~Layer() override;

    void onEnter() override;
    void onExit() override;

    bool isTouchEnabled() const { return touchEnabled_; }
    // Virtual: a scroll view or menu also cancels the touch it is following.
    virtual void setTouchEnabled(bool enabled);
    int getTouchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool swallows);
    // Registers this layer as it is set up; called on enter while touches are on.
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    void setBackKeyEnabled(bool enabled);
    void onBackKey() override {}

  private:
    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool backKeyEnabled_ = false;
};

// A layer filled with one colour; its opacity is the colour's alpha.
class ColorLayer : public Layer {
  public:
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    bool init(Color4B color, float width, float height);
    bool init(Color4B color);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              uint8_t displayedOpacity) override;
};

}  // namespace tide
