#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tide {

class Ref;

namespace broadcasts_detail {
struct Entry;
struct Registry;
}  // namespace broadcasts_detail

// One observer's registration with a `Broadcasts`, owned by whoever observes:
// the observer keeps it as a member, and when the member goes (the observer is
// destroyed) the callback is unregistered, so a destroyed observer is never
// called. Move-only; an empty one (default-constructed or moved from)
// observes nothing.
//
// Safe in any order of destruction: a subscription that outlives its
// Broadcasts becomes empty, and one reset or destroyed during a post (even
// from inside its own callback) is not called again, while the callback that
// is running finishes normally.
class Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    // Drops what this one observed, then takes over `other`'s registration.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Unregisters now; afterwards the subscription is empty. Idempotent.
    void reset();
    // Still registered: not reset, not moved from, and its Broadcasts alive.
    bool isActive() const;

  private:
    friend class Broadcasts;
    Subscription(std::weak_ptr<broadcasts_detail::Registry> registry,
                 std::weak_ptr<broadcasts_detail::Entry> entry)
        : registry_(std::move(registry)), entry_(std::move(entry)) {}

    std::weak_ptr<broadcasts_detail::Registry> registry_;
    std::weak_ptr<broadcasts_detail::Entry> entry_;
};

// Named broadcast notifications between screens that do not know each other.
// An observer calls `observe` when it is built and keeps the subscription for
// as long as it wants to hear. A subscription made with an object hears only
// posts of that object or posts without one. Main thread only.
//
// Posting is safe against change: subscriptions made during a post hear the
// next post, and subscriptions reset during a post (their own or others') are
// not called again, even later in the same post. Observers of one name are
// called in the order they subscribed.
class Broadcasts {
  public:
    using Callback = std::function<void(Ref* object)>;

    Broadcasts();
    // Subscriptions still held elsewhere become empty.
    ~Broadcasts();
    Broadcasts(const Broadcasts&) = delete;
    Broadcasts& operator=(const Broadcasts&) = delete;

    // Registers `callback` for posts of `name`; dropping the result
    // unregisters it at once, hence [[nodiscard]]. An empty callback gives an
    // empty subscription. `object` is only compared, never used.
    [[nodiscard]] Subscription observe(const std::string& name, Callback callback,
                                       Ref* object = nullptr);
    void post(const std::string& name, Ref* object = nullptr);
    // Active subscriptions to `name`.
    size_t observerCount(const std::string& name) const;

  private:
    std::shared_ptr<broadcasts_detail::Registry> registry_;
};

}  // namespace tide
