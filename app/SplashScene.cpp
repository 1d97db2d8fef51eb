#include "app/SplashScene.h"

#include "app/FrontScene.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameGroup.h"
#include "ui/LoadingLayer.h"

tide::Scene* SplashScene::createScene() {
    tide::Scene* scene = tide::Scene::create();
    if (SplashScene* layer = create()) scene->addChild(layer);
    return scene;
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
    addChild(version);

    loadingLayer_ = LoadingLayer::createLoadingLayer();
    loadingLayer_->setPosition(0, -200);
    addChild(loadingLayer_);

    splash->runAction(tide::Sequence::create(
        {tide::DelayTime::create(kSeconds), tide::CallFunc::create([this] { gotoFrdScene(); })}));
    return true;
}

void SplashScene::gotoFrdScene() {
    tide::Engine::get().runner().replaceScene(createFrontScene());
    // The launch prize of a first launch today appears over the main menu,
    // which does not exist yet: that step comes with the menu.
}
