/*
 * Covers the screen with a backdrop, an endlessly repeating animation and a caption, and takes the
 * touches meanwhile. Everything is built in init at fixed coordinates, not from the visible size.
 */
#include "ui/LoadingLayer.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/Sprite.h"

LoadingLayer* LoadingLayer::createLoadingLayer() {
    return tide::createAutoreleased<LoadingLayer>();
}

bool LoadingLayer::init() {
    if (!tide::Layer::init()) return false;
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    tide::Sprite* backdrop = tide::Sprite::create("loadingBg.png");
    backdrop->setPosition(320, 480);
    backdrop->setScale(0.8f);
    addChild(backdrop);

    // Seven frames of 0.12 s make one round of 0.84 s.
    tide::Animation* charge = tide::Animation::create({}, 0.12f);
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "loading/first_charge000" + std::to_string(i) + ".png";
        charge->addSpriteFrame(tide::Engine::get().frames().frameOrFile(name).get());
    }
    tide::Sprite* spinner = tide::Sprite::create();
    // Gives the spinner a picture before the animation's first step; the check keeps the index off
    // an empty frame list.
    if (!charge->getFrames().empty()) spinner->setDisplayFrame(charge->getFrames()[0].get());
    spinner->setPosition(320, 480);
    spinner->runAction(tide::RepeatForever::create(tide::Animate::create(charge)));
    addChild(spinner);

    tide::Sprite* caption = tide::Sprite::create("btn/loading.png");
    // 90 units below the spinner's centre.
    caption->setPosition(320, 390);
    addChild(caption);
    return true;
}
