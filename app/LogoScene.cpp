/*
 * Shows a centred logo on a white layer and, when a timed sequence run by the logo ends, replaces
 * the running scene with the splash.
 */
#include "app/LogoScene.h"

#include "app/SplashScene.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/widgets/Sprite.h"

tide::Scene* LogoScene::scene() {
    return tide::Scene::createWith(create());
}

bool LogoScene::init() {
    if (!tide::Layer::init()) return false;
    addChild(tide::ColorLayer::create(tide::Color4B{255, 255, 255, 255}));
    tide::Sprite* logo = tide::Sprite::create("logo_mm.jpg");
    const tide::Size size = getContentSize();
    logo->setPosition(size.width / 2, size.height / 2);
    addChild(logo);
    // The callback holds a bare this pointer; the logo that runs it is a child of this very layer.
    logo->runAction(tide::Sequence::create(
        {tide::DelayTime::create(kSeconds), tide::CallFunc::create([this] { gotoNextScene(); })}));
    return true;
}

void LogoScene::gotoNextScene() {
    tide::Engine::get().runner().replaceScene(SplashScene::createScene());
}
