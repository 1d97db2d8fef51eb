/*
 * Builds a table that pairs each name with a reset function, then runs the resets from front to
 * back. Where a reset is an instance method, a lambda without captures wraps it, because that
 * converts to the plain function pointer the table holds. The table is made anew on each call and
 * keeps no state, so the order of its rows alone decides what is torn down before what.
 */
#include "app/GameSingletons.h"

#include "app/SoundMgr.h"
#include "pets/GamePetController.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostConfig.h"
#include "platform/HostEntryPoints.h"
#include "platform/PurchaseOrders.h"
#include "platform/TalkingGameManager.h"
#include "profile/GameGroup.h"
#include "profile/TTUserDefault.h"
#include "props/PropsController.h"
#include "round/GameData.h"

std::vector<GameSingleton> gameSingletons() {
    // The round's record first: it takes its display off the screen while
    // the nodes it shows are still in the scene.
    return {
        {"GameData", &GameData::resetForTests},
        {"PropsController", &PropsController::resetForTests},
        {"GamePetController", &GamePetController::resetForTests},
        {"SoundMgr", &SoundMgr::resetForTests},
        {"GameGroup", &GameGroup::resetForTests},
        {"TTUserDefault", &TTUserDefault::purgeSharedUserDefault},
        {"TalkingGameManager", &TalkingGameManager::resetForTests},
        {"AnalyticsRecorder", [] { AnalyticsRecorder::getInstance().reset(); }},
        {"HostEntryPoints", &HostEntryPoints::resetForTests},
        {"PurchaseOrders", [] { PurchaseOrders::getInstance().reset(); }},
        {"HostConfig", &HostConfig::resetInstalled},
        {"GameThreadQueue", [] { GameThreadQueue::getInstance().reset(); }},
    };
}

void resetGameSingletons() {
    // The vector returned by the call stays alive for the whole loop, so the reference to each
    // entry remains valid.
    for (const GameSingleton& singleton : gameSingletons()) singleton.reset();
}
