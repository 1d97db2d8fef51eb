/*
 * Declares timed actions that change a node's position, scale or rotation, in relative and
 * absolute forms. MoveTo and JumpTo reuse the update of their relative bases and replace only the
 * delta at start; ScaleBy instead derives from ScaleTo and replaces the end scale. Clones are
 * built from the configured values, so they carry no progress and read the node afresh when
 * started.
 */
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/actions/ActionInterval.h"

namespace tide {

// Moves the node by `delta`; its reverse moves back by -delta.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(duration_, delta_); }
    MoveBy* reverse() const override { return create(duration_, delta_ * -1.0f); }

  protected:
    // start_ is the base of the motion and shifts with outside moves; previous_ is the position
    // last written, which is how those moves are noticed.
    Vec2 start_, previous_, delta_;
};

// Moves the node from where it is when started to `position`.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    // Passes end_, because delta_ depends on where the last run started.
    MoveTo* clone() const override { return create(duration_, end_); }
    // Negating delta_ would not do here, since it is zero until the first start. Callers must be
    // ready for null.
    MoveBy* reverse() const override { return nullptr; }

  private:
    Vec2 end_;
};

// Moves by `delta` while making `jumps` parabolic hops of `height`.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override { return create(duration_, delta_, height_, jumps_); }
    // The height keeps its sign, so the hops also rise on the way back.
    JumpBy* reverse() const override { return create(duration_, delta_ * -1.0f, height_, jumps_); }

  protected:
    // previous_ includes the lift of the hop while start_ does not, so a hop is not mistaken for
    // an outside move.
    Vec2 start_, previous_, delta_;
    float height_ = 0;
    // init keeps this at 1 or more.
    int jumps_ = 1;
};

// Jumps to `position`.
class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override { return create(duration_, end_, height_, jumps_); }
    // Null for the same reason as in MoveTo.
    JumpTo* reverse() const override { return nullptr; }

  private:
    Vec2 end_;
};

// Scales from the node's scale when started to (sx, sy).
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override { return create(duration_, endX_, endY_); }

  protected:
    // In a ScaleBy the end values are recomputed at each start.
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

// Multiplies the node's scale by (sx, sy).
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    // Passes the factors, since endX_ and endY_ hold absolute scales once the action has started.
    ScaleBy* clone() const override { return create(duration_, factorX_, factorY_); }
    // A factor of 2 is undone by 0.5. Both factors must be nonzero for the reciprocal to be
    // finite.
    ScaleBy* reverse() const override { return create(duration_, 1 / factorX_, 1 / factorY_); }
    bool init(float duration, float sx, float sy);

  private:
    float factorX_ = 1, factorY_ = 1;
};

// Turns to `degrees` (clockwise) the short way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override { return create(duration_, end_); }

  private:
    // start_ and delta_ have meaning only after startWithTarget; end_ alone describes the action.
    float end_ = 0, start_ = 0, delta_ = 0;
};

// Turns by `degrees` (clockwise for positive).
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(duration_, delta_); }
    RotateBy* reverse() const override { return create(duration_, -delta_); }

  private:
    // Unlike in RotateTo, delta_ is the configured value and a start leaves it unchanged, so clone
    // and reverse can use it at any time.
    float start_ = 0, delta_ = 0;
};

}  // namespace tide
