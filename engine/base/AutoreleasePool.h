#pragma once

#include <vector>

namespace tide {

class Ref;

// Holds one pending release per `autorelease` call. The scene runner drains the
// pool once per frame, after the frame's logic and drawing; tests drain it by
// hand. There is one pool per thread (the engine only autoreleases on the main
// thread).
class AutoreleasePool {
  public:
    static AutoreleasePool& current();

    void add(Ref* object) { objects_.push_back(object); }
    // Releases everything queued so far. Objects autoreleased during the drain
    // (by destructors) are released in the same call.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

}  // namespace tide
