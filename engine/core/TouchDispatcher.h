#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Touch.h"

namespace tide {

class Ref;

// Hands touches to targeted handlers in priority order.
//
// Order: a lower priority number runs first. Among handlers of equal
// priority the one registered last runs first. That is what makes modal
// pop-ups work: a pop-up registers at -128 when it appears, so it sees
// touches before every older -128 handler of the screens below (and swallows
// them), while its own buttons, registered after it as its children enter,
// see them before the pop-up itself.
//
// A claiming handler that swallows stops the touch from reaching the handlers
// after it. Handlers added during a dispatch take part from the next touch
// event; handlers removed during a dispatch get no further calls at once. A
// handler that is also a `Ref` is retained while it is being called.
class TouchDispatcher {
  public:
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(TouchDelegate* delegate, int priority);
    bool hasDelegate(const TouchDelegate* delegate) const;
    // Turns dispatch off entirely (touches are dropped), e.g. while loading.
    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchingEvents() const { return enabled_; }

    // Input from the backend, in design coordinates.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    // Cancels every touch in progress (the app went to the background).
    void cancelAll();

    // The handlers a touch beginning at `location` now would be claimed by,
    // in the order they would get it, up to the first that swallows it:
    // asked through TouchDelegate::wouldClaimTouch, so nothing is claimed.
    // Empty while dispatch is off.
    std::vector<const TouchDelegate*> claimersAt(Vec2 location) const;

    size_t delegateCount() const { return handlers_.size(); }
    size_t activeTouchCount() const { return touches_.size(); }

  private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        Ref* ref = nullptr;
        int priority = 0;
        bool swallows = false;
        bool removed = false;
        uint64_t order = 0;
        std::vector<int> claimed;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void sortHandlers();
    void dispatchFollowUp(Touch& touch, Phase phase);

    std::vector<std::shared_ptr<Handler>> handlers_;
    std::map<int, Touch> touches_;
    uint64_t nextOrder_ = 0;
    bool enabled_ = true;
};

// Hands the back key to the most recently registered handler only, so a
// pop-up that takes the back key keeps it from the screen below.
class BackKeyDispatcher {
  public:
    void addDelegate(BackKeyDelegate* delegate);
    void removeDelegate(BackKeyDelegate* delegate);
    // Returns whether a handler took the key.
    bool dispatchBackKey();
    size_t delegateCount() const { return delegates_.size(); }

  private:
    std::vector<BackKeyDelegate*> delegates_;
};

}  // namespace tide
