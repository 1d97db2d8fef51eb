#include "engine/core/Broadcasts.h"

#include <algorithm>
#include <vector>

namespace tide {
namespace broadcasts_detail {

struct Entry {
    std::string name;
    Broadcasts::Callback callback;
    Ref* object = nullptr;
    bool removed = false;
};

// Shared with the subscriptions only weakly, so they can tell whether it is
// still there; the entries are shared with a running post, which keeps the
// callback it is calling alive when that callback drops its own subscription.
struct Registry {
    std::vector<std::shared_ptr<Entry>> entries;
    int posting = 0;

    void remove(const std::shared_ptr<Entry>& entry) {
        entry->removed = true;
        compact();
    }
    // Removed entries stay in place while a post walks the list.
    void compact() {
        if (posting > 0) return;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const std::shared_ptr<Entry>& e) { return e->removed; }),
                      entries.end());
    }
};

}  // namespace broadcasts_detail

using broadcasts_detail::Entry;
using broadcasts_detail::Registry;

Subscription::Subscription(Subscription&& other) noexcept
    : registry_(std::move(other.registry_)), entry_(std::move(other.entry_)) {
    other.registry_.reset();
    other.entry_.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        registry_ = std::move(other.registry_);
        entry_ = std::move(other.entry_);
        other.registry_.reset();
        other.entry_.reset();
    }
    return *this;
}

void Subscription::reset() {
    std::shared_ptr<Registry> registry = registry_.lock();
    std::shared_ptr<Entry> entry = entry_.lock();
    registry_.reset();
    entry_.reset();
    if (registry && entry) registry->remove(entry);
}

bool Subscription::isActive() const {
    std::shared_ptr<Entry> entry = entry_.lock();
    return entry && !entry->removed && !registry_.expired();
}

Broadcasts::Broadcasts() : registry_(std::make_shared<Registry>()) {}

Broadcasts::~Broadcasts() = default;

Subscription Broadcasts::observe(const std::string& name, Callback callback, Ref* object) {
    if (!callback) return Subscription();
    auto entry = std::make_shared<Entry>(Entry{name, std::move(callback), object});
    registry_->entries.push_back(entry);
    return Subscription(registry_, entry);
}

void Broadcasts::post(const std::string& name, Ref* object) {
    // A copy, so the post does not depend on this object outliving its callbacks.
    std::shared_ptr<Registry> registry = registry_;
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& e : registry->entries)
        if (!e->removed && e->name == name) snapshot.push_back(e);
    ++registry->posting;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        if (e->object && object && e->object != object) continue;
        e->callback(object);
    }
    --registry->posting;
    registry->compact();
}

size_t Broadcasts::observerCount(const std::string& name) const {
    const auto& entries = registry_->entries;
    return static_cast<size_t>(std::count_if(
        entries.begin(), entries.end(),
        [&](const std::shared_ptr<Entry>& e) { return !e->removed && e->name == name; }));
}

}  // namespace tide
