#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace tide {
class Engine;
}

// Hands work from the host's threads to the game's thread. The phone's host
// calls the native entry points from its UI or billing threads, but their
// handlers change scenes, which only the game's thread may touch.
//
// The game's thread is the one that called attach(); it drains the queue once
// per frame through a frame hook of that engine's scene runner. post() runs a
// task at once when called on the game's thread, queues it otherwise, and
// drops it (logged) while no engine is attached. Tasks run in the order they
// were queued. Queued tasks are kept only for the attached engine: detach()
// and a new attach() discard what is left.
//
// A task posted as MustRun (a purchase answer: money the player may have
// paid) is never dropped: it is queued past kMaxPending, and one posted
// while no engine is attached waits for the next attach() and runs in that
// engine's first frame.
//
// Process-wide (getInstance); post(), postNextFrame() and pending() are
// callable from any thread, the rest from the game's thread only.
class GameThreadQueue {
  public:
    using Task = std::function<void()>;
    enum class Delivery { MayDrop, MustRun };

    // More queued tasks than this are dropped (logged): nobody drains a queue
    // that long, and the host's thread must not grow it without bound.
    static constexpr size_t kMaxPending = 256;

    static GameThreadQueue& getInstance();

    // Makes the calling thread the game's thread and `engine` the engine whose
    // frames drain the queue. Call once the engine exists, before it runs.
    void attach(tide::Engine& engine);
    // Call before the attached engine is destroyed; later posts are dropped.
    void detach();
    bool isAttached() const;
    // True on the thread that called attach(), while attached.
    bool onGameThread() const;

    // Runs `task` now on the game's thread, else queues it for the next frame.
    // `what` names it in the log. False when it was dropped.
    bool post(const char* what, Task task, Delivery delivery = Delivery::MayDrop);
    // Always queues, even on the game's thread: for answers that must not run
    // inside the call that caused them (a purchase answered by a later frame).
    bool postNextFrame(const char* what, Task task, Delivery delivery = Delivery::MayDrop);

    // Runs the queued tasks; the frame hook calls it. Tasks queued by a task
    // run in the next frame. Returns how many ran. Game thread only.
    size_t drain();
    size_t pending() const;
    // MustRun tasks waiting for an engine to be attached.
    size_t waitingForStart() const;

    // Test hook: detaches and discards everything.
    void reset();

  private:
    GameThreadQueue();
    ~GameThreadQueue();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
