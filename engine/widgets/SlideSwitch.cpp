/*
 * Keeps two things apart: the on/off state, which changes only in setOn, and the thumb's position,
 * which touches and glides move freely. A touch records where finger and thumb began, moves the
 * thumb by the finger's travel, and on release picks a state; a changed state goes through setOn
 * and is reported, an unchanged one only sends the thumb back. Glides run as one scheduled step
 * under a single key, so starting one replaces the last. Drawing follows the thumb: the masked
 * picture is rebuilt when the thumb's rounded position differs from the one it was built for.
 */
#include "engine/widgets/SlideSwitch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Renderer.h"
#include "engine/services/TextureCache.h"
#include "engine/widgets/TouchHitTest.h"

namespace tide {
namespace {

const std::string kGlideKey = "tide.switch.glide";

Texture* picture(const std::string& file) {
    return file.empty() ? nullptr : Engine::get().textures().addImage(file);
}

}  // namespace

SlideSwitch* SlideSwitch::create(const std::string& maskFile, const std::string& onFile,
                                 const std::string& offFile, const std::string& thumbFile) {
    return createAutoreleased<SlideSwitch>(maskFile, onFile, offFile, thumbFile);
}

bool SlideSwitch::init(const std::string& maskFile, const std::string& onFile,
                       const std::string& offFile, const std::string& thumbFile) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    mask_ = picture(maskFile);
    onPicture_ = picture(onFile);
    offPicture_ = picture(offFile);
    thumbPicture_ = picture(thumbFile);
    // The size must be set before the next line, since both end positions are worked out from it
    // and the thumb picture. Writing thumb_ directly, not through setOn, places the thumb without
    // a report.
    setContentSize(mask_ ? mask_->contentSize() : Size());
    thumb_ = on_ ? onPosition() : offPosition();
    return true;
}

SlideSwitch::~SlideSwitch() {
    // Uses current() with a null check, where the other methods use get(), so destruction does not
    // depend on an engine being there.
    if (Engine* engine = Engine::current()) engine->touches().removeDelegate(this);
}

// The thumb's centre rests half a thumb in from the left edge: a switch 100 wide with a thumb 40
// wide gives 20, and 80 for onPosition. A thumb at least as wide as the switch has no room to
// slide, so both ends fall on the middle. This keeps offPosition from exceeding onPosition, which
// std::clamp in followFinger requires.
float SlideSwitch::offPosition() const {
    const float width = getContentSize().width;
    const float half = thumbPicture_ ? thumbPicture_->contentSize().width / 2 : 0;
    return width > 2 * half ? half : width / 2;
}

float SlideSwitch::onPosition() const {
    const float width = getContentSize().width;
    const float half = thumbPicture_ ? thumbPicture_->contentSize().width / 2 : 0;
    return width > 2 * half ? width - half : width / 2;
}

void SlideSwitch::setOn(bool on, bool animated) {
    // State and thumb are updated before the report, so the callback already reads the new value
    // from isOn. A setOn made inside the callback reports again, nested in the first.
    on_ = on;
    glideTo(on ? onPosition() : offPosition(), animated);
    if (!callback_) return;
    // The callback may remove the switch or replace itself.
    RefPtr<SlideSwitch> keep(this);
    // Runs a copy, because assigning callback_ during the call would destroy the function object
    // being run.
    ValueChangedCallback callback = callback_;
    callback(this, on);
}

void SlideSwitch::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Disabling in the middle of a touch abandons it: the state stays, nothing is reported, and
    // further events of that finger are ignored because tracking_ is false.
    if (!enabled && tracking_) {
        tracking_ = false;
        glideTo(on_ ? onPosition() : offPosition(), true);
    }
    noteVisualChange();
}

void SlideSwitch::setTouchPriority(int priority) {
    if (priority_ == priority) return;
    priority_ = priority;
    // The switch is registered only between onEnter and onExit; at other times the stored priority
    // waits for the next onEnter.
    if (isRunning()) Engine::get().touches().setPriority(this, priority);
}

void SlideSwitch::setThumb(float x) {
    if (thumb_ == x) return;
    thumb_ = x;
    noteVisualChange();
}

void SlideSwitch::glideTo(float target, bool animated) {
    // Stops the old glide even when the thumb is about to jump; otherwise its next step would pull
    // the thumb away from the new target.
    unschedule(kGlideKey);
    if (!animated || !isRunning() || thumb_ == target) {
        setThumb(target);
        return;
    }
    glideFrom_ = thumb_;
    glideTo_ = target;
    glideElapsed_ = 0;
    schedule(kGlideKey, [this](float dt) { stepGlide(dt); });
}

void SlideSwitch::stepGlide(float dt) {
    glideElapsed_ += dt;
    const float t = std::min(1.0f, glideElapsed_ / kSlideSeconds);
    // The tolerance lets a sum of frame steps that rounds to just under kSlideSeconds count as
    // finished, instead of costing one more frame.
    if (t >= 1.0f - 1e-4f) {
        // Lands exactly on the end, whatever the rounding of the steps.
        unschedule(kGlideKey);
        setThumb(glideTo_);
        return;
    }
    // Fast at first, slowing towards the end: half way through the time, t = 0.5 gives 0.75, so a
    // glide from 20 to 80 is already at 65.
    const float eased = 1 - (1 - t) * (1 - t);
    setThumb(glideFrom_ + (glideTo_ - glideFrom_) * eased);
}

void SlideSwitch::onEnter() {
    Engine::get().touches().addTargetedDelegate(this, priority_, true);
    Node::onEnter();
}

void SlideSwitch::onExit() {
    Engine::get().touches().removeDelegate(this);
    // Leaving the scene drops the touch without a report, and the thumb jumps to the end that
    // matches the state.
    if (tracking_) {
        tracking_ = false;
        setThumb(on_ ? onPosition() : offPosition());
    }
    Node::onExit();
}

float SlideSwitch::localX(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint).x;
}

// Must stay in step with the tests in onTouchBegan, but changes nothing: a stale tracking_ is only
// looked past here and cleared there.
bool SlideSwitch::wouldClaimTouch(Vec2 location) const {
    // As onTouchBegan decides; a touch we track with no finger left is stale.
    if (tracking_ && Engine::get().touches().activeTouchCount() > 0) return false;
    if (!enabled_ || !isRunning() || !isShownInTree(this)) return false;
    const Size size = getContentSize();
    return size.width > 0 && size.height > 0 &&
           nodeContainsWorldPoint(*this, location, Rect(0, 0, size.width, size.height));
}

// The beginning touch is itself counted as active, so a count of 1 means the tracked finger is
// gone.
bool SlideSwitch::onTouchBegan(const Touch& touch) {
    // A tracked touch can vanish without an end when the switch was disabled
    // and enabled again in the middle of it.
    if (tracking_ && Engine::get().touches().activeTouchCount() <= 1) tracking_ = false;
    if (tracking_ || !enabled_ || !isRunning() || !isShownInTree(this)) return false;
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    if (!nodeContainsWorldPoint(*this, touch.location, Rect(0, 0, size.width, size.height)))
        return false;
    unschedule(kGlideKey);  // the finger catches a gliding thumb
    tracking_ = true;
    slid_ = false;
    touchId_ = touch.id;
    // Both starting points are kept so that the thumb moves by the finger's travel and does not
    // jump under the finger.
    touchStartX_ = localX(touch.location);
    thumbAtTouch_ = thumb_;
    return true;
}

void SlideSwitch::onTouchMoved(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    followFinger(touch);
}

void SlideSwitch::followFinger(const Touch& touch) {
    const float dx = localX(touch.location) - touchStartX_;
    // Once slid_ is set it stays set for the touch, so a finger that returns to its start still
    // ends a slide, not a tap. With ends 20 and 80 and the thumb caught at 80, a travel of -30
    // puts it at 50 and -90 stops it at 20.
    if (!slid_ && std::fabs(dx) < kTapSlop) return;
    slid_ = true;
    setThumb(std::clamp(thumbAtTouch_ + dx, offPosition(), onPosition()));
}

void SlideSwitch::onTouchEnded(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    followFinger(touch);  // the end point counts as the last move
    // Cleared before setOn, whose callback may disable or remove the switch; setEnabled and onExit
    // then find no touch to abandon.
    tracking_ = false;
    // A tap inverts the state. A slide compares with the middle of the ends: for 20 and 80, a
    // thumb at 50 means on, at 49 off.
    const bool target = slid_ ? thumb_ >= (offPosition() + onPosition()) / 2 : !on_;
    if (target != on_)
        setOn(target, true);
    else
        glideTo(on_ ? onPosition() : offPosition(), true);
}

// Unlike an ended touch, the last point is not applied and the state cannot change.
void SlideSwitch::onTouchCancelled(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    tracking_ = false;
    glideTo(on_ ? onPosition() : offPosition(), true);
}

// ---- Drawing ----

void SlideSwitch::compose() {
    const int w = mask_ ? mask_->pixelsWide() : 0;
    const int h = mask_ ? mask_->pixelsHigh() : 0;
    // Recorded before the early return, so a switch without a mask does not try again until the
    // thumb moves.
    composedAt_ = static_cast<int>(std::lround(thumb_));
    composed_ = nullptr;
    if (w <= 0 || h <= 0) return;
    PixelBuffer out;
    out.width = w;
    out.height = h;
    // Starts fully transparent; pixels that neither picture covers are skipped below and stay so.
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    const int split = composedAt_;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Left of the thumb's centre the on picture shows, right of it the off one.
            const bool onSide = x < split;
            const std::optional<PixelBuffer>& source = onSide ? onPixels_ : offPixels_;
            if (!source || !source->isValid()) continue;
            // With the split at 30 and an on picture 80 wide, x = 0 reads column 50 and x = 29 its
            // last, 79; the off picture starts with column 0 at x = 30.
            const int sx = onSide ? x - (split - source->width) : x - split;
            const int sy = y - (h - source->height) / 2;
            if (sx < 0 || sx >= source->width || sy < 0 || sy >= source->height) continue;
            const uint8_t* from = &source->rgba[source->offset(sx, sy)];
            uint8_t* to = &out.rgba[out.offset(x, y)];
            const int maskAlpha = maskPixels_ && maskPixels_->isValid() && x < maskPixels_->width &&
                                          y < maskPixels_->height
                                      ? maskPixels_->rgba[maskPixels_->offset(x, y) + 3]
                                      : 255;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            // Only alpha is scaled by the mask; the colours stay as read. Where there is no mask
            // pixel, 255 leaves the picture's alpha unchanged.
            to[3] = static_cast<uint8_t>(from[3] * maskAlpha / 255);
        }
    }
    composed_ = RefPtr<Texture>(new Texture("switch", "", w, h, std::move(out)));
    composed_->release();  // the RefPtr holds the only reference
}

void SlideSwitch::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                       uint8_t displayedOpacity) {
    if (!pixelsLoaded_) {
        // Read once: the backend may already have taken the cached pixels.
        pixelsLoaded_ = true;
        TextureCache& textures = Engine::get().textures();
        if (mask_) maskPixels_ = textures.loadPixels(*mask_);
        if (onPicture_) onPixels_ = textures.loadPixels(*onPicture_);
        if (offPicture_) offPixels_ = textures.loadPixels(*offPicture_);
    }
    // A move from 20.2 to 20.4 reuses the texture, though the thumb itself is drawn at its
    // unrounded position.
    if (composedAt_ != static_cast<int>(std::lround(thumb_))) compose();
    Renderer::TextureQuad quad;
    quad.color = getColor();
    quad.opacity = displayedOpacity;
    if (composed_) {
        const Size s = composed_->contentSize();
        quad.texture = composed_.get();
        quad.region = Rect(0, 0, s.width, s.height);
        quad.destination = Rect(0, 0, s.width, s.height);
        renderer.drawTexture(nodeToWorld, quad);
    }
    if (thumbPicture_) {
        const Size t = thumbPicture_->contentSize();
        quad.texture = thumbPicture_.get();
        quad.region = Rect(0, 0, t.width, t.height);
        // Drawn second so that it covers the seam between the two pictures, and centred on the
        // switch's height.
        quad.destination =
            Rect(thumb_ - t.width / 2, (getContentSize().height - t.height) / 2, t.width, t.height);
        renderer.drawTexture(nodeToWorld, quad);
    }
}

}  // namespace tide
