#include "app/GameApplication.h"

#include "app/LogoScene.h"
#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/services/AudioEngine.h"
#include "platform/TalkingGameManager.h"
#include "platform/UmengAnalytics.h"
#include "profile/GameGroup.h"
#include "profile/GameLanguage.h"
#include "ui/UIManager.h"

GameApplication::~GameApplication() {
    // The audio engine goes with the application.
    if (tide::Engine* engine = tide::Engine::current()) {
        engine->audio().stopBackgroundMusic();
        engine->audio().stopAllEffects();
    }
}

bool GameApplication::applicationDidFinishLaunching() {
    tide::SceneRunner& runner = tide::Engine::get().runner();
    runner.setDesignResolutionSize(kDesignSize);
    runner.setDisplayStats(false);
    runner.setAnimationInterval(1.0 / 60);
    // A host that names no language gets the game's own.
    GameLanguage::use(GameLanguage::kBase, true);

    GameGroup* group = GameGroup::createGameGroup();
    group->onGameLaunched();
    // Purchase answers go to the profile, which shows them with the overlay
    // manager; an order a killed game left approved is credited now.
    UIManager::getInstance()->installGameGroupOverlays();
    GameGroup::installHostHandlers();
    SoundMgr::createSoundMgr()->startBgMusic();
    group->postUrl();
    runner.runWithScene(LogoScene::scene());

    TalkingGameManager::getInstance()->setAccount();
    UmengAnalytics::start();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    tide::Engine& engine = tide::Engine::get();
    engine.runner().stopAnimation();
    if (!SoundMgr::createSoundMgr()->getMusicPaused()) engine.audio().pauseBackgroundMusic();
    UmengAnalytics::applicationDidEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    tide::Engine& engine = tide::Engine::get();
    engine.runner().startAnimation();
    if (!SoundMgr::createSoundMgr()->getMusicPaused()) engine.audio().resumeBackgroundMusic();
    UmengAnalytics::applicationWillEnterForeground();
}
