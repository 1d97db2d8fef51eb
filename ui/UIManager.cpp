/*
 * Builds pop-up layers and hangs them on a scene by tag. The show methods create a layer and pass
 * it to one of a few shared helpers, which differ in whether an older overlay with the tag is
 * removed first, whether a flag and a broadcast follow, and whether the work waits on a scene
 * action. These paths end in addChildToScene, which falls back to the running scene and ignores a
 * null node, so a failed creation shows nothing. The showing flags live in GameGroup, not here.
 */
#include "ui/UIManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "pets/MyPetLayer.h"
#include "pets/PetBornLayer.h"
#include "pets/PetBuyedLayer.h"
#include "pets/PetLeveUpLayer.h"
#include "pets/PetLevelUpConfirmLayer.h"
#include "pets/SummonPet.h"
#include "pets/SummonPetGuideLayer.h"
#include "platform/TalkingGameManager.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "promo/PrizeLayer.h"
#include "shop/BuyCarrotLayer.h"
#include "ui/NotifiLayer.h"

UIManager* UIManager::getInstance() {
    static UIManager instance;  // stateless
    return &instance;
}

// Takes out one match per call, so if several children share the tag, the others stay on the
// scene.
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

// Does not clear kNotifyTag first, so a second notice can lie over an earlier one instead of
// replacing it.
void UIManager::showNotifyLayer(const std::string& text, bool flag, const std::string& name) {
    NotifiLayer* notice = NotifiLayer::create(text, flag, name);
    if (!notice) return;
    notice->setAnchorPoint(tide::Vec2(0, 0));
    notice->setPosition(0, 0);
    addChildToRuningScene(notice, kOverlayZOrder, kNotifyTag);
}

void UIManager::showReplacingOverlay(tide::Node* overlay, int tag) {
    // Tested before the removal, so an overlay that failed to build leaves the one already on
    // screen in place.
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
    // The flag is set before the broadcast goes out, so a listener that calls
    // anyLargeOverlayShowing in response already reads true. An empty function skips the flag but
    // not the broadcast.
    if (setShowingFlag) setShowingFlag();
    tide::Engine::get().broadcasts().post(showNotification);
}

void UIManager::showDelayedOverlay(tide::Scene* scene, int tag, std::function<tide::Node*()> make) {
    if (!scene) scene = tide::Engine::get().runner().getRunningScene();
    if (!scene) return;
    // The action belongs to the scene, so the target handed to the callback is that same scene and
    // the downcast holds. The overlay is built only when the delay ends: `make` runs inside the
    // callback, and nothing is created if the scene stops its actions first. Capturing `this` is
    // sound because the singleton lives as long as the process.
    scene->runAction(tide::Sequence::create(
        {tide::DelayTime::create(kDelaySeconds),
         tide::CallFuncN::create([this, tag, make = std::move(make)](tide::Node* target) {
             addChildToScene(static_cast<tide::Scene*>(target), make(), kOverlayZOrder, tag);
         })}));
}

void UIManager::showPrizeLayer(tide::Scene* scene, const std::string& text, bool isRuby) {
    showOverlay(PrizeLayer::createLayer(text, isRuby), kPrizeTag, scene);
}

void UIManager::showLaunchGamePrizeLayer(tide::Scene* scene) {
    if (!scene) scene = tide::Engine::get().runner().getRunningScene();
    if (!scene) return;
    // An action of the covered scene: a scene left within the wait never
    // pays, and the prize stays owed for the next start.
    scene->runAction(tide::Sequence::create({tide::DelayTime::create(kDelaySeconds),
                                             tide::CallFuncN::create([this](tide::Node* target) {
                                                 // Payment happens in here, after the wait, and not
                                                 // when the request is made; moving it out would
                                                 // credit rubies even if the scene were left before
                                                 // the pop-up.
                                                 showLaunchGamePrizeLayerCall(
                                                     static_cast<tide::Scene*>(target));
                                             })}));
}

void UIManager::showLaunchGamePrizeLayerCall(tide::Scene* scene) {
    // This call both pays and reports, so its result is kept and used for the text and the
    // analytics; a second call would be a second attempt to pay.
    const GameGroup::LoginPrize prize = GameGroup::createGameGroup()->payLoginPrize();
    if (prize.rubies <= 0) return;
    tide::Engine::get().broadcasts().post(GameEvents::kRubyBalanceChanged);
    showPrizeLayer(scene, GameGroup::getLoginPrizeText(prize.day, prize.rubies), true);
    TalkingGameManager::getInstance()->rewardRuby(prize.rubies, rewardRubyDailyLogin);
}

void UIManager::showBambooShopLayer() {
    GameGroup* group = GameGroup::createGameGroup();
    // The guard reads the GameGroup flag, not the scene's children. The flag must therefore be
    // cleared when the shop closes, or later requests end here.
    if (group->getBuyBambooShowing()) {
        TIDE_LOGD("UIManager", "the carrot shop is already open");
        return;
    }
    showLargeOverlay(
        BuyCarrotLayer::createLayer(), kBambooShopTag, false,
        [group] { group->setBuyBambooShowing(true); }, GameEvents::kShowBambooShop);
}

void UIManager::showPetListLayer() {
    showLargeOverlay(
        MyPetLayer::createLayer(), kPetListTag, true,
        [] { GameGroup::createGameGroup()->setPetListShowing(true); }, GameEvents::kShowPetList);
}

void UIManager::showPetDetailLayer(int petType) {
    // The layer is built first because its own pet record answers whether the pet is owned. For a
    // pet not owned it is never added to a scene, and a detail already showing stays.
    PetBuyedLayer* detail = PetBuyedLayer::create(petType);
    if (!detail || !detail->getPet().getPetSummboned()) {
        TIDE_LOGD("UIManager", "no detail for pet %d: not owned", petType);
        return;
    }
    showReplacingOverlay(detail, kPetDetailTag);
}

void UIManager::showPetLevUpConfirmLayer(int petType) {
    // A null layer from createLayer passes through harmlessly: showReplacingOverlay returns before
    // it touches the current confirmation.
    showReplacingOverlay(PetLevelUpConfirmLayer::createLayer(petType), kPetLevUpConfirmTag);
}

void UIManager::showPetLevUpSuccessLayer(int petType) {
    showReplacingOverlay(PetLeveUpLayer::createLayer(petType), kPetLevUpSuccessTag);
}

void UIManager::showPetSummonLayer() {
    showOverlay(SummonPet::create(), kPetSummonTag);
}

void UIManager::showPetBornLayer(int ball, const PetSummonResult& result) {
    PetBornLayer* born = PetBornLayer::create();
    if (!born) return;
    // The summon data goes in before initItem, and both come before the layer joins the scene, so
    // it never appears without its result.
    born->setSummon(ball, result);
    born->initItem();
    showOverlay(born, kPetBornTag);
}

void UIManager::showPetSummonGuideLayer(tide::Scene* scene) {
    // Passes a factory, not a finished layer, so the guide is created only once the delay has
    // passed.
    showDelayedOverlay(scene, kPetSummonGuideTag,
                       [] { return static_cast<tide::Node*>(SummonPetGuideLayer::create()); });
}

// Relies on the flags alone and does not search the scene. The pet list and carrot shop flags are
// raised in this class; the ruby shop flag is only read here.
bool UIManager::anyLargeOverlayShowing() {
    GameGroup* group = GameGroup::createGameGroup();
    return group->getRubyShopShowing() || group->getPetListShowing() ||
           group->getBuyBambooShowing();
}
