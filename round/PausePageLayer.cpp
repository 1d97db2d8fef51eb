/*
 * Builds the pause pop-up and turns a press into a tag for the listener. init hangs the title and
 * the menu on the mask, and the three buttons share one handler. That handler ends in buttonClick,
 * which reads the tag, reports it and closes the layer.
 */
#include "round/PausePageLayer.h"

#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"

PausePageLayer* PausePageLayer::PauseLayer() {
    return tide::createAutoreleased<PausePageLayer>();
}

bool PausePageLayer::init() {
    if (!ModalLayer::init()) return false;

    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    tide::Sprite* mask = tide::Sprite::create("UIImage/mask.png");
    mask->setAnchorPoint(tide::Vec2(0, 0));
    mask->setPosition(0, 0);
    addChild(mask);

    tide::Sprite* paused = tide::Sprite::create("UIImage/paused.png");
    paused->setPosition(mask->getContentSize().width / 2, visible.height - 150);
    mask->addChild(paused);

    auto handler = [this](tide::Ref* sender) { buttonClick(sender); };
    tide::MenuItemImage* resume =
        tide::MenuItemImage::create("UIImage/continue.png", "UIImage/continue.png", handler);
    tide::MenuItemImage* restart =
        tide::MenuItemImage::create("UIImage/restart.png", "UIImage/restart.png", handler);
    tide::MenuItemImage* main =
        tide::MenuItemImage::create("UIImage/main.png", "UIImage/main.png", handler);
    const float middle = visible.height / 2;
    // The height loses its fraction before the gap of 20 is added: a picture 80.5 high gives a
    // step of 100, so with middle at 480 the buttons sit at 580, 480 and 380.
    const float step = static_cast<float>(static_cast<int>(resume->getContentSize().height)) + 20;
    resume->setTag(kContinueTag);
    resume->setKeyboardDefault(true);
    resume->setPosition(0, middle + step);
    restart->setTag(kRestartTag);
    restart->setPosition(0, middle);
    main->setTag(kMainTag);
    main->setPosition(0, middle - step);

    menu_ = tide::Menu::create({resume, restart, main});
    menu_->setPosition(320, 0);
    mask->addChild(menu_);
    return true;
}

void PausePageLayer::buttonClick(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    // The tag is copied into the answer, which then needs nothing more from the button.
    const int tag = button->getTag();
    // The listener may replace the scene; the answer keeps the layer alive.
    answer([this, tag] {
        SoundMgr::createSoundMgr()->playEffectSound("effect/bubble_btn.mp3");
        // The listener hears the tag before the layer closes; without a listener the press just
        // closes it.
        if (listener_) listener_->pauseLayerClickCall(tag);
        close();
    });
}
