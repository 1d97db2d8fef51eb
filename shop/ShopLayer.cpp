#include "shop/ShopLayer.h"

#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "shop/ShopLayout.h"

bool ShopLayer::init() {
    if (!ModalLayer::init()) return false;
    tide::Engine& engine = tide::Engine::get();
    sheet_ = engine.frames().useSheet(ShopLayout::kSheet, ShopLayout::kSheetTexture);
    digits_ = engine.frames().useSheet(ShopLayout::kDigitSheet, ShopLayout::kDigitSheetTexture);
    setContentSize(engine.runner().getVisibleSize());
    return true;
}

void ShopLayer::onExit() {
    // Gone with its scene: a flag left set would keep the shop from ever
    // opening again.
    releaseShowingFlag();
    ModalLayer::onExit();
}

void ShopLayer::releaseShowingFlag() {
    if (flagReleased_) return;
    flagReleased_ = true;
    clearShowingFlag();
}
