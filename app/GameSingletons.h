#pragma once

#include <vector>

// The game's process-wide singletons, in one list. Each lives until the
// process ends; a test starts and ends with them as at process start.
//
// Listed (app/GameSingletons.cpp): GameGroup with its class-level balances,
// GameData, PropsController, GamePetController, SoundMgr, TalkingGameManager, TTUserDefault and
// the host bridge's HostConfig, GameThreadQueue, PurchaseOrders,
// HostEntryPoints and AnalyticsRecorder. UIManager, ActionFactory and
// UmengAnalytics hold no state and need no entry.
//
// A new singleton gets a reset of its own and an entry in the list, and the
// singleton test a case that dirties it and checks the reset; that test fails
// while the list and its cases differ.
struct GameSingleton {
    const char* name;
    // Puts the singleton back as at process start (dropping its instance).
    void (*reset)();
};

// Every listed singleton, in the order resetGameSingletons() resets them.
std::vector<GameSingleton> gameSingletons();

// Test hook: resets every listed singleton. Call it while the engine the
// singletons were used with still exists (the profile and the round display
// let go of nodes and handlers of that engine).
void resetGameSingletons();
