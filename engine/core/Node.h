#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Action.h"

namespace tide {

class Renderer;

using TimerCallback = std::function<void(float dt)>;

// A node of the scene graph. Children are ordered by z-order, then by the
// order in which they were added (or last reordered). A parent retains its
// children. Timers and actions of a node run only while the node is in the
// running scene (between onEnter and onExit) and not paused.
//
// Removal is safe from anywhere, including the node's own action, timer or
// touch call-back: the tickers hold a reference to the node they are running
// and skip whatever was stopped or removed in the meantime.
class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    static Node* create() { return createAutoreleased<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // ---- Tree ----
    // Adds with the child's own z-order and tag unless given. The child must not have a parent.
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder) { addChild(child, zOrder, child->getTag()); }
    void addChild(Node* child) { addChild(child, child->getZOrder(), child->getTag()); }
    Node* getChildByTag(int tag) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // cleanup = true also stops the removed subtree's actions and timers.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Moves the child to the end of the children with the new z-order.
    void reorderChild(Node* child, int zOrder);

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getZOrder() const { return zOrder_; }
    // Reorders within the parent when there is one.
    void setZOrder(int zOrder);

    // ---- Geometry ----
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Normalised: (0, 0) is the bottom-left corner, (1, 1) the top-right.
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const {
        return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
    }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The uniform scale; meaningful when both scales are equal.
    float getScale() const { return scaleX_; }
    void setScaleX(float s);
    void setScaleY(float s);
    void setScale(float s);
    void setScale(float sx, float sy);
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees);

    // Rectangle of the node's content in its parent's space.
    Rect boundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // ---- Appearance ----
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    // Opacity multiplies down the tree: a child shows its own times its parent's.
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color);

    // Any object the game wants to hang on the node; retained.
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }

    // ---- Life cycle ----
    bool isRunning() const { return running_; }
    // Called when the node enters / leaves the running scene. Overrides must
    // call the base: it recurses into the children and resumes / pauses the
    // node's timers and actions.
    virtual void onEnter();
    virtual void onExit();
    // Stops this subtree's actions and timers (removal with clean-up).
    virtual void cleanup();

    // ---- Actions ----
    // Starts the action on this node and returns it. The node retains it
    // until it is done or stopped. An action run during the action pass of a
    // frame takes its first step in the next frame.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // ---- Timers ----
    // Calls `callback` every `interval` seconds (0: every frame), `fireCount`
    // times in all (kRepeatForever: until unscheduled), the first time after
    // `delay` seconds when a delay is given, else after one interval.
    // Scheduling an existing key replaces its interval and keeps its callback.
    void schedule(const std::string& key, TimerCallback callback, float interval = 0,
                  unsigned fireCount = kRepeatForever, float delay = 0);
    void scheduleOnce(const std::string& key, TimerCallback callback, float delay);
    // Every frame, calling the virtual `update`.
    void scheduleUpdate();
    void unscheduleUpdate() { unschedule(kUpdateKey); }
    void unschedule(const std::string& key);
    void unscheduleAllTimers();
    bool isScheduled(const std::string& key) const;
    virtual void update(float /*dt*/) {}

    // Stops or continues this node's own timers and actions (not the children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isSchedulerPaused() const { return paused_; }

    // ---- Drawing ----
    // Walks the subtree in drawing order. Invisible nodes and their children
    // are skipped; so are fully transparent ones. Virtual so that a node can
    // wrap its subtree (a scroll view clips its children); overrides call the base.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld,
                       uint8_t parentOpacity);
    // Draws this node alone; `displayedOpacity` already includes the parents'.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/,
                      uint8_t /*displayedOpacity*/) {}

    // Engine use: the tickers step these.
    void stepTimers(double dt);
    void stepActions(float dt);
    bool hasTimers() const { return !timers_.empty(); }
    bool hasActions() const { return !actions_.empty(); }
    bool ticksNow() const { return running_ && !paused_; }

    Node() = default;

  protected:
    // Something visible changed: the frame must be drawn again.
    static void noteVisualChange();

  private:
    // One timer. Held by unique_ptr so that a call-back scheduling more
    // timers (which grows the vector) never moves the timer being run.
    struct NodeTimer {
        std::string key;
        TimerCallback callback;
        double interval = 0;
        double delay = 0;
        bool useDelay = false;
        unsigned fireCount = kRepeatForever;
        unsigned fired = 0;
        double elapsed = 0;
        bool removed = false;
    };
    static const std::string kUpdateKey;
    void insertChild(Node* child, int zOrder);
    void detachChild(size_t index, bool cleanup);
    void compactTimers();
    void compactActions();

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    RefPtr<Ref> userObject_;

    bool running_ = false;
    bool paused_ = false;

    std::vector<std::unique_ptr<NodeTimer>> timers_;
    bool timersTicking_ = false;
    bool inTimerList_ = false;
    std::vector<RefPtr<Action>> actions_;
    bool actionsTicking_ = false;
    bool inActionList_ = false;

    friend class Scheduler;
    friend class ActionManager;
};

}  // namespace tide
