#include "engine/core/Broadcasts.h"

#include <algorithm>

namespace tide {

void Broadcasts::addObserver(const void* observer, const std::string& name, Callback callback,
                             Ref* object) {
    // One registration per observer and name, as a second one would call twice.
    for (auto& e : entries_)
        if (!e->removed && e->observer == observer && e->name == name) return;
    entries_.push_back(std::make_shared<Entry>(Entry{observer, name, std::move(callback), object}));
}

void Broadcasts::removeObserver(const void* observer, const std::string& name) {
    for (auto& e : entries_)
        if (e->observer == observer && e->name == name) e->removed = true;
    compact();
}

void Broadcasts::removeAllObservers(const void* observer) {
    for (auto& e : entries_)
        if (e->observer == observer) e->removed = true;
    compact();
}

void Broadcasts::post(const std::string& name, Ref* object) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& e : entries_)
        if (e->name == name && !e->removed) snapshot.push_back(e);
    ++posting_;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        if (e->object && object && e->object != object) continue;
        // The entry (and so the callback) outlives its removal during the call.
        e->callback(object);
    }
    --posting_;
    compact();
}

size_t Broadcasts::observerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(
        entries_.begin(), entries_.end(),
        [&](const std::shared_ptr<Entry>& e) { return !e->removed && e->name == name; }));
}

void Broadcasts::compact() {
    if (posting_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::shared_ptr<Entry>& e) { return e->removed; }),
                   entries_.end());
}

}  // namespace tide
