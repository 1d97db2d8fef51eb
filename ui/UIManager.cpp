#include "ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "profile/GameGroup.h"
#include "ui/NotifiLayer.h"

UIManager* UIManager::getInstance() {
    static UIManager instance;  // stateless
    return &instance;
}

void UIManager::checkAndDelChild(int tag) {
    tide::Scene* scene = tide::Engine::get().runner().getRunningScene();
    if (!scene) return;
    if (tide::Node* old = scene->getChildByTag(tag)) scene->removeChild(old, true);
}

void UIManager::addChildToScene(tide::Scene* scene, tide::Node* node, int z, int tag) {
    if (!node) return;
    if (!scene) scene = tide::Engine::get().runner().getRunningScene();
    if (!scene) return;
    scene->addChild(node, z, tag);
}

void UIManager::addChildToRuningScene(tide::Node* node, int z, int tag) {
    addChildToScene(nullptr, node, z, tag);
}

void UIManager::showNotifyLayer(const std::string& text, bool flag, const std::string& name) {
    NotifiLayer* notice = NotifiLayer::create(text, flag, name);
    if (!notice) return;
    notice->setAnchorPoint(tide::Vec2(0, 0));
    notice->setPosition(0, 0);
    addChildToRuningScene(notice, kOverlayZOrder, kNotifyTag);
}

void UIManager::showReplacingOverlay(tide::Node* overlay, int tag) {
    if (!overlay) return;
    checkAndDelChild(tag);
    addChildToRuningScene(overlay, kOverlayZOrder, tag);
}

void UIManager::showOverlay(tide::Node* overlay, int tag, tide::Scene* scene) {
    addChildToScene(scene, overlay, kOverlayZOrder, tag);
}

void UIManager::showLargeOverlay(tide::Node* overlay, int tag, bool replacing,
                                 const std::function<void()>& setShowingFlag,
                                 const std::string& showNotification) {
    // A failed overlay is no overlay: no flag and no broadcast either.
    if (!overlay) return;
    if (replacing)
        showReplacingOverlay(overlay, tag);
    else
        showOverlay(overlay, tag);
    if (setShowingFlag) setShowingFlag();
    tide::Engine::get().broadcasts().post(showNotification);
}

void UIManager::showDelayedOverlay(tide::Scene* scene, int tag, std::function<tide::Node*()> make) {
    if (!scene) scene = tide::Engine::get().runner().getRunningScene();
    if (!scene) return;
    scene->runAction(tide::Sequence::create(
        {tide::DelayTime::create(kDelaySeconds),
         tide::CallFuncN::create([this, tag, make = std::move(make)](tide::Node* target) {
             addChildToScene(static_cast<tide::Scene*>(target), make(), kOverlayZOrder, tag);
         })}));
}

bool UIManager::anyLargeOverlayShowing() {
    GameGroup* group = GameGroup::createGameGroup();
    return group->getRubyShopShowing() || group->getPetListShowing() ||
           group->getBuyBambooShowing();
}
