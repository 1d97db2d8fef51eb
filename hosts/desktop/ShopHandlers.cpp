#include "ShopHandlers.h"

#include <vector>

#include "AutoPlayFinger.h"
#include "engine/base/Random48.h"
#include "shop/ShopLayout.h"

namespace {

// Frames for a pressed button's press effect and what it opens or closes.
constexpr int kAfterPressFrames = 20;
// How often the player looks at a shop waiting for the host.
constexpr int kWaitingFrames = 10;

// A shop's buy buttons are drawn from the shops' sheet, unlike its close
// button: the player sees the sheet's picture.
constexpr const char* kBuyLook = ShopLayout::kSheetTexture;

// The highest buy button drawn: the carrot shop's first pack is at the top.
const SeenButton* topmost(const AutoPlayScreen& screen, const char* picture) {
    const SeenButton* best = nullptr;
    for (const SeenButton& button : screen.buttons)
        if (button.shows(picture) && (!best || button.centre.y > best->centre.y)) best = &button;
    return best;
}

int press(const SeenButton& button, AutoPlayContext& context) {
    context.finger().tap(button.centre);
    context.answered();
    return kAfterPressFrames;
}

// Both shops end a visit the same way: the close button, when in sight.
int closeShop(const AutoPlayScreen& screen, AutoPlayContext& context) {
    if (const SeenButton* close = screen.button(ShopLayout::kClosePicture))
        return press(*close, context);
    return kAfterPressFrames;
}

}  // namespace

bool RubyShopHandler::wants(const AutoPlayScreen& screen) const {
    // Still wanted under a notice or the prize (their handlers come first),
    // so the visit's plan survives them.
    return screen.rubyShopShown;
}

void RubyShopHandler::reset() {
    decided_ = false;
    wantsToBuy_ = false;
    bought_ = false;
}

int RubyShopHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    if (screen.purchaseWaiting) return kWaitingFrames;
    if (!decided_) {
        decided_ = true;
        wantsToBuy_ = context.dice().nextDouble() < kBuyChance;
    }
    if (wantsToBuy_ && !bought_) {
        std::vector<const SeenButton*> packs;
        for (const SeenButton& button : screen.buttons)
            if (button.shows(kBuyLook)) packs.push_back(&button);
        if (!packs.empty()) {
            bought_ = true;
            const SeenButton* pack =
                packs[static_cast<size_t>(context.dice().nextLong()) % packs.size()];
            context.orderStarted();
            return press(*pack, context);
        }
    }
    return closeShop(screen, context);
}

bool CarrotShopHandler::wants(const AutoPlayScreen& screen) const {
    return screen.carrotShopShown && !screen.noticeShown &&
           screen.button(ShopLayout::kClosePicture);
}

int CarrotShopHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    const bool outOfCarrots = screen.menu && screen.menu->carrots <= 0;
    if (outOfCarrots && !tried_) {
        if (const SeenButton* buy = topmost(screen, kBuyLook)) {
            tried_ = true;
            return press(*buy, context);
        }
    }
    return closeShop(screen, context);
}
