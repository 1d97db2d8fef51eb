#include "platform/GameThreadQueue.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace {
constexpr const char* kTag = "GameThreadQueue";
}

struct GameThreadQueue::Impl {
    mutable std::mutex mutex;
    bool attached = false;
    std::thread::id gameThread;
    // Only compared, never followed: the engine may be gone without a detach.
    const tide::Engine* engine = nullptr;
    // Counts attachments, so the frame hook of an earlier engine drains nothing.
    unsigned generation = 0;
    std::deque<std::pair<const char*, Task>> tasks;
    // MustRun tasks posted while no engine was attached.
    std::deque<std::pair<const char*, Task>> early;
};

GameThreadQueue::GameThreadQueue() : impl_(std::make_unique<Impl>()) {}

// Never runs: the instance lives until the process ends.
GameThreadQueue::~GameThreadQueue() = default;

GameThreadQueue& GameThreadQueue::getInstance() {
    // Leaked on purpose: a host thread may post while static objects are torn down.
    static GameThreadQueue* instance = new GameThreadQueue;
    return *instance;
}

void GameThreadQueue::attach(tide::Engine& engine) {
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->attached = true;
        impl_->gameThread = std::this_thread::get_id();
        impl_->engine = &engine;
        generation = ++impl_->generation;
        impl_->tasks.clear();
        impl_->tasks.swap(impl_->early);
    }
    engine.runner().addFrameHook([this, generation] {
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            if (!impl_->attached || impl_->generation != generation) return;
        }
        drain();
    });
}

void GameThreadQueue::detach() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->attached = false;
    impl_->engine = nullptr;
    ++impl_->generation;
    impl_->tasks.clear();
}

bool GameThreadQueue::isAttached() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->attached;
}

bool GameThreadQueue::onGameThread() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // On the game's thread Engine::current() may be read; it also catches an
    // engine destroyed without a detach.
    return impl_->attached && impl_->gameThread == std::this_thread::get_id() &&
           tide::Engine::current() == impl_->engine;
}

bool GameThreadQueue::post(const char* what, Task task, Delivery delivery) {
    if (onGameThread()) {
        task();
        return true;
    }
    return postNextFrame(what, std::move(task), delivery);
}

bool GameThreadQueue::postNextFrame(const char* what, Task task, Delivery delivery) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const bool mustRun = delivery == Delivery::MustRun;
    if (!impl_->attached) {
        if (mustRun) {
            TIDE_LOGW(kTag, "%s: the game is not running, call kept until it starts", what);
            impl_->early.emplace_back(what, std::move(task));
            return true;
        }
        TIDE_LOGW(kTag, "%s: the game is not running, call ignored", what);
        return false;
    }
    if (impl_->tasks.size() >= kMaxPending && !mustRun) {
        TIDE_LOGE(kTag, "%s: %zu calls already waiting for the game, call dropped", what,
                  impl_->tasks.size());
        return false;
    }
    impl_->tasks.emplace_back(what, std::move(task));
    return true;
}

size_t GameThreadQueue::drain() {
    std::deque<std::pair<const char*, Task>> batch;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        batch.swap(impl_->tasks);
        generation = impl_->generation;
    }
    // Run outside the lock: a task may post again (that lands in the next
    // frame). A task that ends the game and detaches drops the rest.
    size_t ran = 0;
    for (auto& entry : batch) {
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            if (impl_->generation != generation) {
                TIDE_LOGW(kTag, "%s: the game stopped, call ignored", entry.first);
                continue;
            }
        }
        TIDE_LOGD(kTag, "running %s", entry.first);
        entry.second();
        ++ran;
    }
    return ran;
}

size_t GameThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->tasks.size();
}

size_t GameThreadQueue::waitingForStart() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->early.size();
}

void GameThreadQueue::reset() {
    detach();
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->early.clear();
}
