#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tide {

class Ref;

// Named broadcast notifications between screens that do not know each other.
// An observer is any object address; it registers when built and removes
// itself when destroyed. An observer registered with an object hears only
// posts of that object or posts without one.
//
// Posting is safe against change: observers added during a post hear the next
// post, and observers removed during a post (themselves or others) are not
// called again, even later in the same post.
class Broadcasts {
  public:
    using Callback = std::function<void(Ref* object)>;

    void addObserver(const void* observer, const std::string& name, Callback callback,
                     Ref* object = nullptr);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    void post(const std::string& name, Ref* object = nullptr);
    size_t observerCount(const std::string& name) const;

  private:
    struct Entry {
        const void* observer;
        std::string name;
        Callback callback;
        Ref* object;
        bool removed = false;
    };
    void compact();
    std::vector<std::shared_ptr<Entry>> entries_;
    int posting_ = 0;
};

}  // namespace tide
