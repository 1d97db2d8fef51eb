/*
 * Builds the press animation, the picture buttons and the stretchable panels that other UI code
 * shares. The three press variants differ only in what their call-back receives and all go through
 * one helper; the five button makers differ only in the background picture they hand to
 * createMenuItemOn. Every panel is stacked by getUIBgSprite, whatever its height. Nothing is kept
 * between calls, so the caller adds each node to a parent or runs each action itself.
 */
#include "ui/ActionFactory.h"

#include <cmath>

#include "app/SoundMgr.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"

namespace {

constexpr float kPressScale = 1.2f;
// Each of the two scalings takes this long, so the call-back comes 2 x 0.1 = 0.2 s after the
// action starts.
constexpr float kPressHalfSeconds = 0.1f;

// The sound plays while the action is being built, not when it runs, so build it at the moment of
// the tap; one made ahead of time would click too early. The second scaling ends at 1, whatever
// scale the button had before.
tide::ActionInterval* pressThen(tide::FiniteTimeAction* callback) {
    SoundMgr::createSoundMgr()->playEffectSound("effect/bubble_btn.mp3");
    return tide::Sequence::create({tide::ScaleTo::create(kPressHalfSeconds, kPressScale),
                                   tide::ScaleTo::create(kPressHalfSeconds, 1.0f), callback});
}

}  // namespace

ActionFactory* ActionFactory::getInstance() {
    static ActionFactory instance;  // stateless, so one for the process is harmless
    return &instance;
}

// ModalLayer::answerWithPress runs this one on the tapped button, with the end of its answer as
// the call-back.
tide::ActionInterval* ActionFactory::createButtonScaleAction(std::function<void()> callback) {
    return pressThen(tide::CallFunc::create(std::move(callback)));
}

tide::ActionInterval* ActionFactory::createButtonScaleActionBySender(
    std::function<void(tide::Node*)> callback) {
    return pressThen(tide::CallFuncN::create(std::move(callback)));
}

// `object` is handed on as a bare pointer and must stay valid until the press has ended.
tide::ActionInterval* ActionFactory::createButtonScaleActionByObject(
    std::function<void(tide::Node*, void*)> callback, void* object) {
    return pressThen(tide::CallFuncND::create(std::move(callback), object));
}

tide::MenuItem* ActionFactory::createMenuItemOn(const std::string& background,
                                                const std::string& image, Handler handler) {
    // Both states use the same background, so the picture does not change under a finger; the
    // press effect is what shows the tap.
    tide::MenuItemImage* item =
        tide::MenuItemImage::create(background, background, std::move(handler));
    tide::Sprite* picture = tide::Sprite::create(image);
    // Half the background's size is its middle in the item's own coordinates: on a 200 x 80
    // background the picture goes to (100, 40). As a child of the item it also grows and shrinks
    // with the press effect.
    const tide::Size size = item->getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    item->addChild(picture);
    return item;
}

tide::MenuItem* ActionFactory::createNormalRedMenuItem(const std::string& image, Handler handler) {
    return createMenuItemOn("btn/redBtn.png", image, std::move(handler));
}

tide::MenuItem* ActionFactory::createNormalYellowMenuItem(const std::string& image,
                                                          Handler handler) {
    return createMenuItemOn("btn/yellowBtn.png", image, std::move(handler));
}

tide::MenuItem* ActionFactory::createNormalOrangeMenuItem(const std::string& image,
                                                          Handler handler) {
    return createMenuItemOn("btn/orangeBtn.png", image, std::move(handler));
}

tide::MenuItem* ActionFactory::createCircleRedMenuItem(const std::string& image, Handler handler) {
    return createMenuItemOn("btn/red_circle_btn.png", image, std::move(handler));
}

tide::MenuItem* ActionFactory::createRectOrangeMenuItem(const std::string& image, Handler handler) {
    return createMenuItemOn("btn/orange_rect_btn.png", image, std::move(handler));
}

// Stacks the pieces upwards, with `top` holding the height reached so far. With a bottom piece 60
// high, middles of 40, a cap of 50 and k = 2, `top` goes 60, 100, 140, the cap stands at 140 and
// the panel is 190 high. With k at 0 or below the cap sits straight on the bottom piece.
tide::Node* ActionFactory::getUIBgSprite(int k) {
    tide::Node* panel = tide::Node::create();
    tide::Sprite* bottom = tide::Sprite::create("btn/bgdown.png");
    bottom->setAnchorPoint(tide::Vec2(0, 0));
    bottom->setPosition(0, 0);
    panel->addChild(bottom);
    // Whole numbers, so the pieces meet without a seam.
    const float width = std::trunc(bottom->getContentSize().width);
    float top = std::trunc(bottom->getContentSize().height);
    for (int i = 0; i < k; ++i) {
        tide::Sprite* middle = tide::Sprite::create("btn/bgmiddle.png");
        middle->setAnchorPoint(tide::Vec2(0.5f, 0));
        middle->setPosition(bottom->getContentSize().width / 2, top);
        panel->addChild(middle);
        top += middle->getContentSize().height;
    }
    tide::Sprite* cap = tide::Sprite::create("btn/bgtop.png");
    cap->setAnchorPoint(tide::Vec2(0, 0));
    cap->setPosition(0, top);
    panel->addChild(cap);
    // The width comes from the bottom piece alone. Callers place buttons and text by this size, so
    // it has to cover the whole stack.
    panel->setContentSize(tide::Size(width, top + cap->getContentSize().height));
    return panel;
}

tide::Node* ActionFactory::getNormalUIBgSprite(int k) {
    return getUIBgSprite(k);
}

tide::Node* ActionFactory::getTableViewUIBgSprite() {
    return getUIBgSprite(14);
}

// Replaces whatever size `list` had. Each call adds another background, so call it once per list.
tide::Size ActionFactory::addTableViewUIBgTo(tide::Node& list) {
    tide::Node* background = getTableViewUIBgSprite();
    background->setAnchorPoint(tide::Vec2(0, 0));
    background->setPosition(0, 0);
    list.addChild(background);
    const tide::Size size = background->getContentSize();
    list.setContentSize(size);
    return size;
}
