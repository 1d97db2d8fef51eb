/*
 * Builds the shared parts of a shop row from pictures and adds each as a child, so positions are
 * in the row's own coordinates.
 */
#include "shop/ShopRow.h"

#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemSprite.h"
#include "engine/widgets/Sprite.h"
#include "shop/ShopLayout.h"

namespace {

constexpr float kPriceBoxX = 260;
constexpr float kDividerX = 280;

}  // namespace

tide::Sprite* ShopRow::addPriceBox(float midY) {
    tide::Sprite* box = tide::Sprite::createWithFrameOrFile(ShopLayout::kPriceBoxPicture);
    box->setAnchorPoint(tide::Vec2(0, 0.5f));
    box->setPosition(kPriceBoxX, midY);
    addChild(box);
    return box;
}

void ShopRow::addBuyButton(float x, float midY, ButtonPressed pressed) {
    tide::MenuItemSprite* buy =
        tide::MenuItemSprite::create(tide::Sprite::createWithFrameOrFile(ShopLayout::kBuyPicture),
                                     tide::Sprite::createWithFrameOrFile(ShopLayout::kBuyPicture),
                                     [pressed = std::move(pressed)](tide::Ref* sender) {
                                         // The sender arrives as a plain Ref; a sender that is not
                                         // a Node is ignored, so `pressed` can take a reference.
                                         if (auto* button = dynamic_cast<tide::Node*>(sender))
                                             pressed(*button);
                                     });
    buy->setPosition(x, midY);
    tide::Menu* menu = tide::Menu::create({buy});
    // At the row's origin, so the button's (x, midY) inside the menu is also its place in the row.
    menu->setPosition(0, 0);
    addChild(menu);
}

void ShopRow::addDivider() {
    tide::Sprite* divider = tide::Sprite::createWithFrameOrFile(ShopLayout::kDividerPicture);
    // Anchored at its bottom centre, so at y 0 the divider stands on the row's lower edge.
    divider->setAnchorPoint(tide::Vec2(0.5f, 0));
    divider->setPosition(kDividerX, 0);
    addChild(divider);
}
