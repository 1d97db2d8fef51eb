#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "engine/services/PixelBuffer.h"
#include "engine/services/Texture.h"

namespace tide {

// An on/off switch drawn from four pictures: the mask gives the switch its
// size and shape; the on and off pictures slide side by side under it, the
// on picture's right edge and the off picture's left edge at the thumb's
// centre; the thumb sits on top. The thumb rests at the right end when on
// and at the left end when off. Starts on. Anchor (0.5, 0.5).
//
// Touches: a touch that begins on the switch is claimed (swallowed) at the
// switch's priority, kDefaultTouchPriority unless set, while the switch is
// enabled and shown (it and all its parents visible). A tap (the finger
// travels less than kTapSlop across) toggles; a slide drags the thumb and on
// release the switch goes to the end nearer the thumb. Either way the thumb
// then glides to its end in kSlideSeconds.
//
// Value changes: every setOn call reports to the value-changed callback,
// whether or not the state changed (a screen builds its switches, then sets
// their starting states and lets the callback run once for each). A touch
// reports when it leaves the switch in the other state, and only then. The
// callback may remove the switch.
class SlideSwitch : public Node, public TouchDelegate {
  public:
    using ValueChangedCallback = std::function<void(SlideSwitch* sender, bool on)>;
    static constexpr int kDefaultTouchPriority = -128;
    static constexpr float kTapSlop = 7;          // design units
    static constexpr float kSlideSeconds = 0.2f;  // thumb glide after a change

    // Resource names. Missing pictures are counted by the resource reader and
    // leave their part out; without the mask the switch has size 0 and takes
    // no touches.
    static SlideSwitch* create(const std::string& maskFile, const std::string& onFile,
                               const std::string& offFile, const std::string& thumbFile);
    bool init(const std::string& maskFile, const std::string& onFile, const std::string& offFile,
              const std::string& thumbFile);
    ~SlideSwitch() override;

    bool isOn() const { return on_; }
    // Sets the state and reports it (see above). `animated` glides the thumb
    // while the switch is in the running scene; otherwise it jumps.
    void setOn(bool on, bool animated = false);
    void setValueChangedCallback(ValueChangedCallback callback) { callback_ = std::move(callback); }

    // A disabled switch claims no touches; setOn still works. Default enabled.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }

    // The thumb's centre along the switch, in its own units.
    float getThumbPosition() const { return thumb_; }
    // Thumb centre at the off and on ends.
    float offPosition() const;
    float onPosition() const;
    bool isTracking() const { return tracking_; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(const Touch& touch) override;
    bool wouldClaimTouch(Vec2 location) const override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              uint8_t displayedOpacity) override;
    // The masked on/off picture of the last draw (owned by the switch); null
    // before the first draw.
    Texture* getComposedTexture() const { return composed_.get(); }

  private:
    void glideTo(float target, bool animated);
    void stepGlide(float dt);
    void setThumb(float x);
    void followFinger(const Touch& touch);
    float localX(Vec2 worldPoint) const;
    void compose();

    RefPtr<Texture> mask_, onPicture_, offPicture_, thumbPicture_;
    ValueChangedCallback callback_;
    bool on_ = true;
    bool enabled_ = true;
    int priority_ = kDefaultTouchPriority;

    float thumb_ = 0;
    float glideFrom_ = 0, glideTo_ = 0;
    float glideElapsed_ = 0;

    bool tracking_ = false;
    bool slid_ = false;
    int touchId_ = 0;
    float touchStartX_ = 0;
    float thumbAtTouch_ = 0;

    // Drawing: pixels read on the first draw, and the picture composed for the
    // thumb position `composedAt_` (whole pixels).
    bool pixelsLoaded_ = false;
    std::optional<PixelBuffer> maskPixels_, onPixels_, offPixels_;
    RefPtr<Texture> composed_;
    int composedAt_ = -1;
};

}  // namespace tide
