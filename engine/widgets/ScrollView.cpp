/*
 * Moves a container node behind a fixed view by finger, by coasting after a release, or by an
 * eased settle to a target. The scroll offset is the container's position, and scrolling goes
 * through applyOffset, which also tells the onScrolled hook and the delegate. A single scheduled
 * step, stepMotion, serves both automatic motions, with motion_ saying which one runs. A new drag
 * stops any motion, followDrag moves the content and sums the frame's travel, and releaseDrag
 * turns that sum into a coast or settles the content back into bounds.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Renderer.h"
#include "engine/widgets/TouchHitTest.h"

namespace tide {
namespace {

const std::string kMotionKey = "tide.scroll.motion";
// Coasting stops below one design unit a frame ...
constexpr float kStopSpeed = 1.0f;
// ... or once it has run this share of the view past an end.
constexpr float kOvershootShare = 0.2f;

uint64_t currentFrame() {
    return Engine::get().runner().frameCount();
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (container && container->getParent()) {
        TIDE_LOGE("SCROLL", "the container of a scroll view must not have a parent");
        return false;
    }
    Layer::init();
    setAnchorPoint(Vec2(0, 0));
    // The container is set up before setViewSize, because that call runs the onScrolled hook.
    container_ = container ? container : Node::create();
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_.get());
    setViewSize(viewSize);
    Layer::setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    setContentSize(size);
    onScrolled();
}

void ScrollView::setContainerSize(const Size& size) {
    container_->setContentSize(size);
}

// With a view 300 high and content 1000 high, y runs from -700 (top of the content showing) to 0
// (bottom showing). With content 200 high, this and maxContentOffset both give 100, which pins the
// content to the top. Sizes are taken after the container's scale.
Vec2 ScrollView::minContentOffset() const {
    const Size c = getContainerSize();
    const float w = c.width * container_->getScaleX();
    const float h = c.height * container_->getScaleY();
    return Vec2(std::min(0.0f, viewSize_.width - w), viewSize_.height - h);
}

Vec2 ScrollView::maxContentOffset() const {
    const Size c = getContainerSize();
    const float h = c.height * container_->getScaleY();
    // Short content rests against the top of the view.
    return Vec2(0, std::max(0.0f, viewSize_.height - h));
}

// std::clamp needs lo <= hi. The two limit methods ensure it: x has at most 0 against 0, and y has
// the same difference with and without a floor of 0.
Vec2 ScrollView::clampOffset(Vec2 offset) const {
    const Vec2 lo = minContentOffset(), hi = maxContentOffset();
    return Vec2(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

// Filters finger motion only; an offset set by code may still move the content on either axis.
Vec2 ScrollView::alongDirection(Vec2 v) const {
    switch (direction_) {
        case Direction::Horizontal:
            return Vec2(v.x, 0);
        case Direction::Vertical:
            return Vec2(0, v.y);
        case Direction::Both:
            break;
    }
    return v;
}

bool ScrollView::isPointInView(Vec2 worldPoint) const {
    return nodeContainsWorldPoint(*this, worldPoint, Rect(0, 0, viewSize_.width, viewSize_.height));
}

// The position changes first, so the hook and the delegate read the new offset. Either may start
// or stop a motion from here, which callers have to allow for.
void ScrollView::applyOffset(Vec2 offset) {
    container_->setPosition(offset);
    onScrolled();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    setContentOffsetInDuration(offset, animated ? kSettleSeconds : 0);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    // A new target replaces whatever motion was running, even when the offset is then applied at
    // once.
    stopGliding();
    // A bouncing view accepts a target outside its bounds as given.
    if (!bounceable_) offset = clampOffset(offset);
    // An offset equal to the current one is still applied, so the hook and the delegate are told
    // even though nothing moves.
    if (seconds <= 0 || !isRunning() || offset == getContentOffset()) {
        applyOffset(offset);
        return;
    }
    settleFrom_ = getContentOffset();
    settleTo_ = offset;
    settleSeconds_ = seconds;
    settleElapsed_ = 0;
    startMotion(Motion::Settling);
}

// ---- Motion ----

void ScrollView::startMotion(Motion motion) {
    motion_ = motion;
    // A motion started over a running one only changes motion_; the step already scheduled picks
    // it up.
    if (!isScheduled(kMotionKey)) schedule(kMotionKey, [this](float dt) { stepMotion(dt); });
}

void ScrollView::stopGliding() {
    motion_ = Motion::None;
    unschedule(kMotionKey);
}

void ScrollView::settleIntoBounds() {
    const Vec2 target = clampOffset(getContentOffset());
    // Already within bounds: ending here also ends a coast that has become slow.
    if (target == getContentOffset()) {
        stopGliding();
        return;
    }
    setContentOffsetInDuration(target, kSettleSeconds);
}

void ScrollView::stepMotion(float dt) {
    if (motion_ == Motion::Settling) {
        settleElapsed_ += dt;
        const float t = std::min(1.0f, settleElapsed_ / settleSeconds_);
        // The small tolerance accepts a sum of steps that rounding left just short of the full
        // time.
        if (t >= 1.0f - 1e-4f) {
            // Lands exactly on the target, whatever the rounding of the steps.
            const Vec2 target = settleTo_;
            // Stopped before the target is applied, so a motion that the hook or delegate starts
            // in response is not cancelled here.
            stopGliding();
            applyOffset(target);
            return;
        }
        // Fast at first, then slowing: halfway through the time (t = 0.5) the content has covered
        // 1 - 0.125 = 0.875 of the way.
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        applyOffset(settleFrom_ + (settleTo_ - settleFrom_) * eased);
        return;
    }
    if (motion_ != Motion::Coasting) {
        stopGliding();
        return;
    }
    // velocity_ is a distance per sixtieth of a second. A step of 1/30 s counts as 2 frames: it
    // moves the content twice that distance and applies the deceleration factor squared, so the
    // slowdown does not depend on the frame rate.
    const float frames = dt * 60;
    Vec2 next = getContentOffset() + velocity_ * frames;
    if (!bounceable_) {
        const Vec2 clamped = clampOffset(next);
        // Hitting a bound clears the velocity on both axes, so the speed test below ends the coast
        // in this same step.
        if (clamped != next) velocity_ = Vec2();
        next = clamped;
    }
    velocity_ = velocity_ * std::pow(kDecelerationPerFrame, frames);
    applyOffset(next);
    if (motion_ != Motion::Coasting) return;  // the hook or delegate took over
    const Vec2 lo = minContentOffset(), hi = maxContentOffset();
    // A view 400 wide lets the content coast 80 units past an end before it is pulled back.
    const float slackX = viewSize_.width * kOvershootShare;
    const float slackY = viewSize_.height * kOvershootShare;
    const bool overshot = next.x < lo.x - slackX || next.x > hi.x + slackX ||
                          next.y < lo.y - slackY || next.y > hi.y + slackY;
    const bool slow = std::fabs(velocity_.x) <= kStopSpeed && std::fabs(velocity_.y) <= kStopSpeed;
    if (overshot || slow) settleIntoBounds();
}

// ---- Touches ----

bool ScrollView::onTouchBegan(const Touch& touch) {
    // Fingers we hold can vanish without an end when the dispatcher dropped
    // us in the middle of a touch; then it knows of no finger but this one.
    if (!touches_.empty() && Engine::get().touches().activeTouchCount() <= 1) {
        touches_.clear();
        dragging_ = touchMoved_ = false;
    }
    if (!isRunning() || !isShownInTree(this)) return false;
    // Up to two fingers are held, but only the first one drags. Once the drag has passed the tap
    // slop, further fingers are refused.
    if (touches_.size() >= 2 || touchMoved_ || !isPointInView(touch.location)) return false;
    touches_.push_back(touch);
    if (touches_.size() == 1) {
        // The finger catches content that is still gliding.
        stopGliding();
        dragging_ = true;
        touchMoved_ = false;
        dragTouchId_ = touch.id;
        lastDragPoint_ = touch.location;
        // Travel from an earlier drag must not feed the speed of this one.
        frameMotion_ = Vec2();
        motionFrame_ = currentFrame();
    }
    return true;
}

bool ScrollView::wouldClaimTouch(Vec2 location) const {
    // As onTouchBegan decides for a touch that starts afresh.
    const bool stale = Engine::get().touches().activeTouchCount() == 0;
    // A stale hold is ignored here rather than cleared, since this method is const; onTouchBegan
    // does the clearing.
    if (!stale && (touches_.size() >= 2 || touchMoved_)) return false;
    return isRunning() && isShownInTree(this) && isPointInView(location);
}

void ScrollView::onTouchMoved(const Touch& touch) {
    followDrag(touch);
}

void ScrollView::followDrag(const Touch& touch) {
    for (Touch& t : touches_)
        if (t.id == touch.id) t = touch;
    // The second finger has its position recorded above but moves nothing.
    if (!dragging_ || touch.id != dragTouchId_) return;
    if (!touchMoved_) {
        // lastDragPoint_ is left at the starting point during the slop, so the first move that
        // counts covers the whole distance from there and the content catches up with the finger.
        if (touch.location.distance(touch.startLocation) < kTapSlop) return;
        touchMoved_ = true;
    }
    // The motion in the view's own space, so a scaled or turned view follows the finger.
    const Vec2 delta =
        alongDirection(convertToNodeSpace(touch.location) - convertToNodeSpace(lastDragPoint_));
    lastDragPoint_ = touch.location;
    Vec2 next = getContentOffset() + delta;
    // Without bounce the content stops at the bound, although lastDragPoint_ has already followed
    // the finger; turning back moves the content at once.
    if (!bounceable_) next = clampOffset(next);
    const uint64_t frame = currentFrame();
    // The sum restarts with the first move of a new frame, so it holds the travel of the latest
    // frame only.
    if (frame != motionFrame_) {
        frameMotion_ = Vec2();
        motionFrame_ = frame;
    }
    // Several moves can arrive in one frame: offsets of 3 and then 5 add up to 8. The change is
    // measured after clamping, so a push against a bound adds nothing, and before applyOffset,
    // which would make the difference zero.
    frameMotion_ = frameMotion_ + (next - getContentOffset());
    applyOffset(next);
}

void ScrollView::releaseDrag(const Touch& touch, bool mayCoast) {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.id == touch.id; }),
                   touches_.end());
    // Lifting the second finger leaves the drag alone.
    if (dragging_ && touch.id == dragTouchId_) {
        dragging_ = false;
        // A finger that rested before it lifted throws nothing.
        const bool recent = currentFrame() <= motionFrame_ + 1;
        // A coast needs a drag past the slop, motion in this frame or the one before, and a sum
        // that is not zero. Otherwise the content only returns to its bounds, as it does after a
        // cancel.
        if (mayCoast && touchMoved_ && recent && (frameMotion_.x != 0 || frameMotion_.y != 0)) {
            velocity_ = frameMotion_;
            startMotion(Motion::Coasting);
        } else {
            settleIntoBounds();
        }
    }
    // Kept until the last finger is gone, so a finger still resting after a drag does not let a
    // new one in.
    if (touches_.empty()) touchMoved_ = false;
}

void ScrollView::onTouchEnded(const Touch& touch) {
    followDrag(touch);  // the end point counts as the last move
    releaseDrag(touch, true);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    releaseDrag(touch, false);
}

void ScrollView::cancelAllTouches() {
    // Loops over a copy, because onTouchCancelled erases from touches_.
    const std::vector<Touch> held = touches_;
    for (const Touch& t : held) onTouchCancelled(t);
    touches_.clear();
    dragging_ = touchMoved_ = false;
}

void ScrollView::setTouchEnabled(bool enabled) {
    // Held fingers are released first, without a coast, so no drag is left open once touches are
    // off.
    if (!enabled) cancelAllTouches();
    Layer::setTouchEnabled(enabled);
}

void ScrollView::onExit() {
    cancelAllTouches();
    Layer::onExit();
}

// ---- Drawing ----

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity) {
    const bool drawn = isVisible() && getOpacity() * parentOpacity / 255 > 0;
    // A view that is hidden or fully transparent is still passed to Layer::visit, but needs no
    // clip.
    if (!clipping_ || !drawn) {
        Layer::visit(renderer, parentToWorld, parentOpacity);
        return;
    }
    const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    // Built from the same parent transform that Layer::visit receives, so the clip lies where the
    // view is drawn. The push and pop enclose only this node's visit, so nodes drawn afterwards
    // are not cut by it.
    renderer.pushClip(world.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Layer::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

}  // namespace tide
