// The pause button, the back key, the pause layer's answers and leaving the round.
#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "round/GameScene.h"
#include "screens/MenuScene.h"

namespace {

// Whether the fever's music loop is on (it is not with effects off, when the
// round music plays on through the fever).
bool feverLoopPlaying() {
    return SoundMgr::createSoundMgr()->getFeverEffect() > 0;
}

}  // namespace

void GameScene::addPauseMenu() {
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    tide::MenuItemImage* button = tide::MenuItemImage::create(
        "UIImage/pauseMenu.png", "UIImage/pauseMenu.png", [this](tide::Ref*) { pauseGame(); });
    button->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    button->setPosition(600, visible.height - 40);
    tide::Menu* menu = tide::Menu::create({button});
    menu->setPosition(0, 0);
    boardLayer_->addChild(menu, RoundLayout::kTopBarZOrder, kPauseMenuTag);
}

void GameScene::setMenuClickable(bool on) {
    if (auto* menu = dynamic_cast<tide::Menu*>(boardLayer_->getChildByTag(kPauseMenuTag)))
        menu->setEnabled(on);
}

void GameScene::pauseGame() {
    // Nothing to pause before the go sign, nor once the round has ended.
    if (!state_.roundStarted || boardLayer_->getChildByTag(kGameOverLayerTag)) return;
    cancelAimTouch();
    SoundMgr* sound = SoundMgr::createSoundMgr();
    sound->pauseBgMusic();
    // The fever loop plays from the fever's start to the end of its look,
    // which is not the fever's own end: the second bomb still flies under it,
    // and last crazy ends the look of a fever still on.
    if (feverLoopPlaying()) sound->pauseFeverMusic();
    if (NearDeathState()) sound->pauseCautionEffect();
    boardLayer_->setVisible(false);
    PausePageLayer* layer = PausePageLayer::PauseLayer();
    layer->setListener(this);
    addChild(layer, RoundLayout::kPauseLayerZOrder, kPauseLayerTag);
    // Timers and actions stop everywhere: no row is pushed, no shot moves.
    tide::Engine::get().runner().pause();
    setMenuClickable(false);
}

// The pause layer and the revive panel take the back key while they are shown.
void GameScene::onBackKey() {
    pauseGame();
}

void GameScene::pauseLayerClickCall(int tag) {
    setMenuClickable(true);
    if (tag == PausePageLayer::kContinueTag) {
        boardLayer_->setVisible(true);
        tide::Engine::get().runner().resume();
        SoundMgr* sound = SoundMgr::createSoundMgr();
        if (feverLoopPlaying())
            sound->resumeFeverMusic();
        else
            sound->resumeBgMusic();
        if (NearDeathState()) sound->resumeCautionEffect();
        return;
    }
    if (tag == PausePageLayer::kRestartTag || tag == PausePageLayer::kMainTag) {
        releaseGame();
        // Both lead to the main menu, where a new round is started.
        leaveRoundFor(&MenuScene::createScene);
    }
}

void GameScene::releaseGame() {
    tide::Engine::get().runner().resume();
    unscheduleAllTimers();
    setTouchEnabled(false);
    SoundMgr* sound = SoundMgr::createSoundMgr();
    sound->startBgMusic();
    sound->stopCautionEffect();
    sound->stopFeverMusic();
}
