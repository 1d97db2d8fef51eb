#include "engine/core/Engine.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace tide {

Engine* Engine::current_ = nullptr;

Engine::Engine() : runner_(*this) {
    assert(!current_ && "only one engine at a time");
    current_ = this;
}

Engine::~Engine() {
    // Scenes first, while the dispatchers and tickers they unregister from exist.
    runner_.end();
    AutoreleasePool::current().drain();
    current_ = nullptr;
}

Engine& Engine::get() {
    assert(current_ && "no engine");
    return *current_;
}

}  // namespace tide
