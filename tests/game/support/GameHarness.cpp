#include "support/GameHarness.h"

#include "app/GameSingletons.h"

namespace zorpix::test {

GameHarness::GameHarness() {
    resetGameSingletons();
}

GameHarness::~GameHarness() {
    resetGameSingletons();
}

void GameHarness::usePack() {
    auto paths = engine().resources().searchPaths();
    paths.push_back(ZX_ASSET_DIR);
    engine().resources().setSearchPaths(paths);
}

}  // namespace zorpix::test
