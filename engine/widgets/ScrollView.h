#pragma once

#include <vector>

#include "engine/core/Layer.h"

namespace tide {

class ScrollView;

// Hears a scroll view move. Borrowed by the view: it must outlive the view
// or be taken off it (setDelegate(nullptr)).
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset: drags, glides and set calls.
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
};

// A window of `viewSize` onto a larger container node that the finger drags.
// The scroll view's own space has its origin at the view's bottom-left
// corner; the content offset is the container's position in that space. The
// offsets in bounds run from minContentOffset to maxContentOffset: content
// shorter than the view sits at the view's top, content narrower than it at
// the view's left edge.
//
// Touches: a targeted handler at priority 0, swallowing (the layer's
// settings, changeable). It claims a touch that begins inside the view while
// it and all its parents are visible, up to two fingers, and none once the
// content is being dragged. The first finger drags the content along the
// scroll direction once it has travelled kTapSlop; a second finger only
// counts (a table view uses it to cancel a highlight). On release the content
// coasts (the last frame's motion, slowing by kDecelerationPerFrame each
// frame) and, when it ends up beyond an end, settles back onto that end over
// kSettleSeconds. All motion is stepped by the frame, so under the fixed
// frame step it is deterministic and lands exactly on the end. Pausing the
// engine freezes it.
//
// Drawing: the children are clipped to the view rectangle (unless turned off).
// Subclasses may override the touch handlers; overrides call the base.
class ScrollView : public Layer {
  public:
    enum class Direction { Horizontal, Vertical, Both };
    static constexpr float kTapSlop = 7;  // design units a finger may wander in a tap
    static constexpr float kSettleSeconds = 0.2f;
    static constexpr float kDecelerationPerFrame = 0.95f;  // at 60 frames a second

    // `container` (no parent; null for a new plain node) becomes the scrolled
    // child, anchor (0, 0) at offset (0, 0).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init(const Size& viewSize, Node* container = nullptr);

    Node* getContainer() const { return container_.get(); }
    const Size& getViewSize() const { return viewSize_; }
    // Also the node's content size.
    void setViewSize(const Size& size);
    // The scrolled extent: the container's content size.
    Size getContainerSize() const { return container_->getContentSize(); }
    void setContainerSize(const Size& size);
    Direction getDirection() const { return direction_; }
    void setDirection(Direction direction) { direction_ = direction; }
    // Whether the content may be dragged past its ends (and bounces back).
    // Default true; when false offsets are kept in bounds.
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    // Default true.
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }

    Vec2 getContentOffset() const { return container_->getPosition(); }
    // Moves the content at once, or gliding over kSettleSeconds while the view
    // is in the running scene. Stops any coasting. Kept in bounds only when
    // the view does not bounce.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 minContentOffset() const;
    Vec2 maxContentOffset() const;
    Vec2 clampOffset(Vec2 offset) const;
    bool isOffsetInBounds() const { return clampOffset(getContentOffset()) == getContentOffset(); }

    // A finger holds the content (from its touch began to its end).
    bool isDragging() const { return dragging_; }
    // The dragging finger has travelled past kTapSlop (it is no tap).
    bool isTouchMoved() const { return touchMoved_; }
    // Coasting or settling after a release or an animated set.
    bool isGliding() const { return motion_ != Motion::None; }
    // Fingers the view holds now.
    size_t getTouchCount() const { return touches_.size(); }
    // Whether a world point falls inside the view rectangle.
    bool isPointInView(Vec2 worldPoint) const;

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Overrides Layer::setTouchEnabled: turning touches off in the middle of a
    // touch cancels it (onTouchCancelled), so the view is never left dragging.
    void setTouchEnabled(bool enabled) override;

    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;

    bool wouldClaimTouch(Vec2 location) const override;
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

  protected:
    // After every change of the offset (before the delegate hears of it).
    virtual void onScrolled() {}
    // Moves the container without any check and tells the hook and delegate.
    void applyOffset(Vec2 offset);
    // Ends coasting and settling where they are.
    void stopGliding();
    // The id of the finger that drags, valid while dragging.
    int dragTouchId() const { return dragTouchId_; }

  private:
    enum class Motion { None, Coasting, Settling };
    void startMotion(Motion motion);
    void stepMotion(float dt);
    void settleIntoBounds();
    void followDrag(const Touch& touch);
    void releaseDrag(const Touch& touch, bool mayCoast);
    void cancelAllTouches();
    Vec2 alongDirection(Vec2 v) const;

    RefPtr<Node> container_;
    Size viewSize_;
    Direction direction_ = Direction::Vertical;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDelegate* delegate_ = nullptr;

    std::vector<Touch> touches_;
    bool dragging_ = false;
    bool touchMoved_ = false;
    int dragTouchId_ = 0;
    Vec2 lastDragPoint_;        // world point the content last followed
    Vec2 frameMotion_;          // content motion during the frame of the last move
    uint64_t motionFrame_ = 0;  // that frame's number

    Motion motion_ = Motion::None;
    Vec2 velocity_;  // design units per 1/60 s frame, while coasting
    Vec2 settleFrom_, settleTo_;
    float settleSeconds_ = 0;
    float settleElapsed_ = 0;
};

}  // namespace tide
