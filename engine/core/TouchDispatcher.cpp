/*
 * Routes each touch from its beginning to its end or cancellation, using two shared tables: the
 * touches in progress and the sorted handlers, each with the ids it has claimed. A beginning touch
 * is offered down the sorted list and claims are recorded; later events go only to handlers
 * holding that id. Callbacks may alter both tables, so dispatch loops run over a copied list of
 * shared handler records, whose removed flag is seen at once.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace tide {
namespace {

// Keeps a handler's object alive for the length of a call into it.
class RetainDuringCall {
  public:
    explicit RetainDuringCall(Ref* ref) : ref_(ref) {
        if (ref_) ref_->retain();
    }
    ~RetainDuringCall() {
        if (ref_) ref_->release();
    }

  private:
    Ref* ref_;
};

bool hasClaimed(const std::vector<int>& claimed, int id) {
    return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
}

}  // namespace

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate) return;
    for (auto& h : handlers_) {
        // Registering again updates the record in place and keeps its order number and claims, so
        // the handler does not become the newest among equals.
        if (h->delegate == delegate && !h->removed) {
            h->priority = priority;
            h->swallows = swallowsTouches;
            sortHandlers();
            return;
        }
    }
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->ref = dynamic_cast<Ref*>(delegate);
    h->priority = priority;
    h->swallows = swallowsTouches;
    h->order = ++nextOrder_;
    handlers_.push_back(std::move(h));
    sortHandlers();
}

// The flag is set before erasing because a dispatch under way holds its own copy of the list: the
// shared record tells it to skip this handler.
void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto& h : handlers_)
        if (h->delegate == delegate) h->removed = true;
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const std::shared_ptr<Handler>& h) { return h->removed; }),
                    handlers_.end());
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : handlers_) h->removed = true;
    handlers_.clear();
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    for (auto& h : handlers_)
        if (h->delegate == delegate) h->priority = priority;
    sortHandlers();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
}

void TouchDispatcher::sortHandlers() {
    std::stable_sort(handlers_.begin(), handlers_.end(),
                     [](const std::shared_ptr<Handler>& a, const std::shared_ptr<Handler>& b) {
                         // For example, (-128, order 5), (0, order 9) and (-128, order 7) sort to
                         // orders 7, 5, 9.
                         if (a->priority != b->priority) return a->priority < b->priority;
                         return a->order > b->order;  // newest first among equals
                     });
}

std::vector<const TouchDelegate*> TouchDispatcher::claimersAt(Vec2 location) const {
    std::vector<const TouchDelegate*> claimers;
    if (!enabled_) return claimers;
    for (const auto& h : handlers_) {
        if (h->removed || !h->delegate->wouldClaimTouch(location)) continue;
        claimers.push_back(h->delegate);
        if (h->swallows) break;
    }
    return claimers;
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    if (!enabled_) return;
    if (touches_.count(id)) touchCancelled(id);  // a lost "up" from the backend
    Touch& touch = touches_[id];
    touch.id = id;
    touch.location = touch.previousLocation = touch.startLocation = location;
    // Copied because a callback may end or cancel this touch, which erases the map entry the
    // reference points to.
    const Touch snapshotTouch = touch;

    // A snapshot: handlers may register or unregister while being called.
    std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
    for (auto& h : snapshot) {
        if (h->removed) continue;
        bool claimed;
        {
            RetainDuringCall keep(h->ref);
            claimed = h->delegate->onTouchBegan(snapshotTouch);
        }
        // A handler removed during its own call gets no claim even if it returned true, and the
        // next handlers are still offered the touch.
        if (claimed && !h->removed) {
            h->claimed.push_back(id);
            if (h->swallows) break;
        }
    }
}

void TouchDispatcher::dispatchFollowUp(Touch& touch, Phase phase) {
    const Touch t = touch;
    std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
    for (auto& h : snapshot) {
        if (h->removed || !hasClaimed(h->claimed, t.id)) continue;
        // The claim is dropped before the call, so a nested event for the same id cannot deliver a
        // second end to this handler.
        if (phase != Phase::Moved)
            h->claimed.erase(std::find(h->claimed.begin(), h->claimed.end(), t.id));
        {
            RetainDuringCall keep(h->ref);
            switch (phase) {
                case Phase::Moved:
                    h->delegate->onTouchMoved(t);
                    break;
                case Phase::Ended:
                    h->delegate->onTouchEnded(t);
                    break;
                case Phase::Cancelled:
                    h->delegate->onTouchCancelled(t);
                    break;
            }
        }
        if (h->swallows) break;
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.previousLocation = it->second.location;
    it->second.location = location;
    dispatchFollowUp(it->second, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch touch = it->second;
    // Erased before dispatch, so a callback that begins a touch with this id gets a new entry
    // instead of cancelling this one.
    touches_.erase(it);
    touch.previousLocation = touch.location;
    touch.location = location;
    dispatchFollowUp(touch, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch touch = it->second;
    touches_.erase(it);
    dispatchFollowUp(touch, Phase::Cancelled);
}

// Ids are collected first because touchCancelled erases from the map being walked; an id that a
// callback has already ended is ignored there.
void TouchDispatcher::cancelAll() {
    std::vector<int> ids;
    for (auto& [id, touch] : touches_) ids.push_back(id);
    for (int id : ids) touchCancelled(id);
}

void BackKeyDispatcher::addDelegate(BackKeyDelegate* delegate) {
    // Removing first keeps one entry per handler and moves a repeated registration to the top.
    removeDelegate(delegate);
    delegates_.push_back(delegate);
}

void BackKeyDispatcher::removeDelegate(BackKeyDelegate* delegate) {
    delegates_.erase(std::remove(delegates_.begin(), delegates_.end(), delegate), delegates_.end());
}

bool BackKeyDispatcher::dispatchBackKey() {
    if (delegates_.empty()) return false;
    BackKeyDelegate* top = delegates_.back();
    // Holds the handler through its call, since it may be released there; the cast gives null for
    // one that is not a Ref, and then nothing is retained.
    RetainDuringCall keep(dynamic_cast<Ref*>(top));
    top->onBackKey();
    return true;
}

}  // namespace tide
