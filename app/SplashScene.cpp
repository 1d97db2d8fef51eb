#include "app/SplashScene.h"

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameGroup.h"
#include "screens/MenuScene.h"
#include "ui/LoadingLayer.h"
#include "ui/UIManager.h"

tide::Scene* SplashScene::createScene() {
    return tide::Scene::createWith(create());
}

bool SplashScene::init() {
    if (!tide::Layer::init()) return false;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();

    tide::Sprite* splash = tide::Sprite::create("splash/splash1.png");
    splash->setAnchorPoint(tide::Vec2(0, 0.5f));
    splash->setPosition(0, visible.height / 2);
    addChild(splash);

    tide::Label* version =
        tide::Label::create(GameGroup::createGameGroup()->getDisplayVersion(), "Arial-boldMT", 30);
    version->setAnchorPoint(tide::Vec2(1, 0));
    version->setPosition(640, 0);
    // The picture's dark ink: white would vanish into the pale sky at the foot.
    version->setColor(tide::Color3B{59, 36, 22});
    addChild(version);

    loadingLayer_ = LoadingLayer::createLoadingLayer();
    loadingLayer_->setPosition(0, -200);
    addChild(loadingLayer_);

    splash->runAction(tide::Sequence::create(
        {tide::DelayTime::create(kSeconds), tide::CallFunc::create([this] { gotoFrdScene(); })}));
    return true;
}

void SplashScene::gotoFrdScene() {
    tide::Scene* menu = MenuScene::createScene();
    tide::Engine::get().runner().replaceScene(menu);
    // The day's login prize over the new menu; also a prize owed by an
    // earlier start of today that ended before it was credited.
    GameGroup* group = GameGroup::createGameGroup();
    if (menu && (group->getFirstLaunchToday() || group->hasLoginPrizeOwed()))
        UIManager::getInstance()->showLaunchGamePrizeLayer(menu);
}
