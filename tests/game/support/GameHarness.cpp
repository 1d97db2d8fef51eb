#include "support/GameHarness.h"

#include "app/SoundMgr.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostConfig.h"
#include "platform/HostEntryPoints.h"
#include "platform/PurchaseOrders.h"
#include "platform/TalkingGameManager.h"
#include "profile/GameGroup.h"
#include "props/PropsController.h"

namespace zorpix::test {

void GameHarness::resetGameSingletons() {
    GameGroup::resetForTests();
    SoundMgr::resetForTests();
    TalkingGameManager::resetForTests();
    HostConfig::resetInstalled();
    GameThreadQueue::getInstance().reset();
    PurchaseOrders::getInstance().reset();
    HostEntryPoints::resetForTests();
    PropsController::resetForTests();
}

GameHarness::GameHarness() {
    resetGameSingletons();
}

void GameHarness::usePack() {
    auto paths = engine().resources().searchPaths();
    paths.push_back(ZX_ASSET_DIR);
    engine().resources().setSearchPaths(paths);
}

GameHarness::~GameHarness() {
    resetGameSingletons();
}

}  // namespace zorpix::test
