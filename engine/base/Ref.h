#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace tide {

// Intrusive reference count. A new object starts with a count of one, owned by
// whoever called `new`; `autorelease` hands that reference to the autorelease
// pool, which gives it back at the end of the frame. Main thread only.
class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() {
        assert(referenceCount_ > 0);
        ++referenceCount_;
    }
    // Deletes the object when the count reaches zero.
    void release();
    // Queues one release for the next drain of the current pool; returns this.
    Ref* autorelease();
    unsigned referenceCount() const { return referenceCount_; }

  private:
    unsigned referenceCount_ = 1;
};

// Creation helper for the two-phase pattern: allocates T, runs its `init`
// with the given arguments and returns the autoreleased object, or nullptr when
// the initialiser fails (the object is deleted then).
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Strong pointer that retains what it holds; for members and containers.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator!=(const RefPtr& o) const { return p_ != o.p_; }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator!=(const T* o) const { return p_ != o; }

  private:
    T* p_ = nullptr;
};

}  // namespace tide
