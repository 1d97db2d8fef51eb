#include "support/GameHarness.h"

#include "app/GameSingletons.h"
#include "profile/GameLanguage.h"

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
    // The pack keeps its pictures with words per language.
    if (engine().resources().language().empty())
        engine().resources().setLanguage(GameLanguage::kBase);
}

}  // namespace zorpix::test
