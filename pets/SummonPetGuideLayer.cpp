/*
 * Shows a promotion picture with two buttons over a dark veil. init picks the picture at random
 * and hangs the menu on it; a tap or the back key ends in close(), and the get-now button then
 * opens the summon overlay.
 */
#include "pets/SummonPetGuideLayer.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetScreensLayout.h"
#include "ui/RandomHelpers.h"
#include "ui/UIManager.h"

namespace L = PetScreensLayout;

namespace {

constexpr float kGetNowY = 55;

}  // namespace

SummonPetGuideLayer* SummonPetGuideLayer::create() {
    return tide::createAutoreleased<SummonPetGuideLayer>();
}

bool SummonPetGuideLayer::init() {
    if (!ModalLayer::init()) return false;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, L::kVeilOpacity}));
    char picture[48];
    std::snprintf(picture, sizeof picture, L::kGuideBackground,
                  randfromto(0, L::kGuideBackgrounds));
    tide::Sprite* background = tide::Sprite::create(picture);
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background);
    // The menu is a child of the picture, so both buttons are placed in the picture's own
    // coordinates: on a 600 x 800 picture a 60 x 60 close button goes to (570, 770).
    const tide::Size size = background->getContentSize();

    auto handler = [this](tide::Ref* sender) { onButton(sender); };
    tide::MenuItemImage* close =
        tide::MenuItemImage::create(L::kGuideClose, L::kGuideClose, handler);
    close->setTag(L::kGuideCloseTag);
    close->setKeyboardDefault(true);
    const tide::Size closeSize = close->getContentSize();
    close->setPosition(size.width - closeSize.width / 2, size.height - closeSize.height / 2);
    tide::MenuItemImage* getNow =
        tide::MenuItemImage::create(L::kGuideGetNow, L::kGuideGetNow, handler);
    getNow->setTag(L::kGuideGetNowTag);
    getNow->setPosition(size.width / 2, kGetNowY);
    tide::Menu* menu = tide::Menu::create({close, getNow});
    menu->setPosition(0, 0);
    background->addChild(menu);
    return true;
}

void SummonPetGuideLayer::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    answerWithPress(button, [this, tag] {
        // Closed before summoning opens, so the two overlays aren't stacked; tag was captured by
        // value, so nothing of the button is read here.
        close();
        if (tag == L::kGuideGetNowTag) UIManager::getInstance()->showPetSummonLayer();
    });
}

void SummonPetGuideLayer::onBackKey() {
    answer([this] { close(); });
}
