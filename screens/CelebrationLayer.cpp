/*
 * Builds the common part of a celebration screen and leaves it once. initPage() comes first; the
 * light and frame helpers then dress the derived screen's own pictures. A press on the close
 * button passes through onButtonPressed(), which locks the menu and plays the press effect, to
 * btnClickCallBack(), which asks leave() for the next scene and switches to it. Once leaving_ is
 * set, further presses do nothing.
 */
#include "screens/CelebrationLayer.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "screens/CelebrationLayout.h"
#include "ui/ActionFactory.h"

namespace L = CelebrationLayout;

bool CelebrationLayer::initPage(const std::vector<std::pair<std::string, std::string>>& sheets) {
    if (!tide::Layer::init()) return false;
    setBackKeyEnabled(true);
    tide::Engine& engine = tide::Engine::get();
    visibleSize_ = engine.runner().getVisibleSize();
    // Taken before any sprite or animation is made that may name a frame of these sheets.
    for (const auto& [plist, texture] : sheets)
        sheets_.push_back(engine.frames().useSheet(plist, texture));

    tide::Sprite* background = tide::Sprite::create(L::kBackgroundImage);
    background->setAnchorPoint(tide::Vec2(0, 0));
    background->setScale(L::kBackgroundScale);
    addChild(background);
    tide::Sprite* left = tide::Sprite::create(L::kLeftLeavesImage);
    left->setAnchorPoint(tide::Vec2(0, 0));
    addChild(left);
    tide::Sprite* right = tide::Sprite::create(L::kRightLeavesImage);
    right->setAnchorPoint(tide::Vec2(1, 0));
    right->setPosition(visibleSize_.width, 0);
    addChild(right);

    tide::MenuItem* close = ActionFactory::getInstance()->createNormalOrangeMenuItem(
        L::kCloseImage, [this](tide::Ref* sender) { onButtonPressed(sender); });
    close->setTag(L::kCloseTag);
    close->setKeyboardDefault(true);
    close->setPosition(visibleSize_.width / 2, L::kCloseButtonY);
    buttons_ = tide::Menu::create({close});
    buttons_->setPosition(L::kCloseMenuAt);
    addChild(buttons_);
    return true;
}

// As a child with z order -1 the light moves with `node` and is drawn behind its picture. Its
// place is in the node's own coordinates: a node of 200 x 100 gets it at (100, 50).
void CelebrationLayer::addTurningLight(tide::Node* node) {
    tide::Sprite* light = tide::Sprite::create(L::kLightImage);
    const tide::Size size = node->getContentSize();
    light->setPosition(size.width / 2, size.height / 2);
    node->addChild(light, L::kLightZOrder);
    light->runAction(
        tide::RepeatForever::create(tide::RotateBy::create(L::kLightTurnSeconds, 360)));
}

// `format` must hold exactly one integer conversion, and a finished name has 47 characters at
// most, since snprintf cuts the rest. Six frames of 0.1 s make a loop of 0.6 s.
void CelebrationLayer::animateFrames(tide::Sprite* sprite, const char* format) {
    std::vector<std::string> names;
    char name[48];
    for (int i = 1; i <= L::kAnimationFrames; ++i) {
        std::snprintf(name, sizeof name, format, i);
        names.emplace_back(name);
    }
    sprite->runAction(tide::RepeatForever::create(tide::Animate::create(
        tide::Animation::createWithFrameNames(names, L::kAnimationFrameSeconds))));
}

void CelebrationLayer::onButtonPressed(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button || leaving_) return;
    buttons_->setEnabled(false);
    button->runAction(ActionFactory::getInstance()->createButtonScaleActionBySender(
        [this](tide::Node* pressed) { btnClickCallBack(pressed); }));
}

void CelebrationLayer::btnClickCallBack(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button || button->getTag() != L::kCloseTag || leaving_) return;
    leaving_ = true;
    // Detaching may drop the last reference to the layer; this one keeps it alive until the method
    // ends.
    tide::RefPtr<CelebrationLayer> keep(this);
    tide::Scene* next = leave();
    removeFromParent();
    tide::Engine::get().runner().replaceScene(next);
}
