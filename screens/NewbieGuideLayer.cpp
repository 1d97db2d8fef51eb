/*
 * Shows the how-to-play pages one at a time on a single full-screen menu button. A tap on the
 * button and a touch beside it both go through answer() to nextPage, which counts pageNumber_ up
 * and either swaps the button's pictures or closes the guide.
 */
#include "screens/NewbieGuideLayer.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemSprite.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameGroup.h"
#include "screens/SettingLayout.h"

namespace {

tide::Sprite* pageSprite(int page, float height) {
    const std::string file =
        NewbieGuideLayer::pagePicture(page, GameGroup::createGameGroup()->deviceIsIphone5());
    // The rectangle takes the guide's page width and the given height out of the picture, so the
    // page fills the height of the layer.
    return tide::Sprite::create(file, tide::Rect(0, 0, SettingLayout::kGuidePageWidth, height));
}

}  // namespace

NewbieGuideLayer* NewbieGuideLayer::createLayer() {
    return tide::createAutoreleased<NewbieGuideLayer>();
}

std::string NewbieGuideLayer::pagePicture(int page, bool tall) {
    char name[64];
    std::snprintf(name, sizeof name,
                  tall ? SettingLayout::kGuideTallPageFormat : SettingLayout::kGuidePageFormat,
                  page);
    return name;
}

bool NewbieGuideLayer::init() {
    if (!ModalLayer::init()) return false;
    pageNumber_ = 1;
    const tide::Size visible = getContentSize();

    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, SettingLayout::kVeilOpacity}));

    // The normal and the pressed state each get a sprite of their own showing the same page, so a
    // press does not change the picture. showPage has to replace both for the same reason.
    pageButton_ = tide::MenuItemSprite::create(
        pageSprite(pageNumber_, visible.height), pageSprite(pageNumber_, visible.height),
        [this](tide::Ref* sender) { onButtonClicked(sender); });
    pageButton_->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    pageButton_->setPosition(visible.width / 2, visible.height / 2);
    tide::Menu* menu = tide::Menu::create({pageButton_});
    menu->setPosition(0, 0);
    // Beside the veil, not on it: the veil's opacity would show through the page.
    addChild(menu);
    return true;
}

void NewbieGuideLayer::onButtonClicked(tide::Ref*) {
    answer([this] { nextPage(); });
}

void NewbieGuideLayer::onTouchEnded(const tide::Touch&) {
    // Only touches the page button did not take end here.
    answer([this] { nextPage(); });
}

void NewbieGuideLayer::nextPage() {
    ++pageNumber_;
    // From page 8 the count goes to 9, which is past the last page, so the guide closes and no
    // ninth picture is asked for.
    if (pageNumber_ > SettingLayout::kGuidePages) {
        close();
        return;
    }
    showPage();
}

void NewbieGuideLayer::showPage() {
    const float height = getContentSize().height;
    pageButton_->setNormalImage(pageSprite(pageNumber_, height));
    pageButton_->setSelectedImage(pageSprite(pageNumber_, height));
}
