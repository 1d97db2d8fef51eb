/*
 * Computes button places from the visible screen size, so that the overlays using these helpers
 * look alike on any screen.
 */
#include "pets/PetOverlayButtons.h"

#include "engine/core/Engine.h"
#include "engine/widgets/MenuItemImage.h"
#include "pets/PetScreensLayout.h"

namespace L = PetScreensLayout;

namespace {

constexpr float kCloseInset = 30;

}  // namespace

namespace PetOverlayButtons {

tide::MenuItemImage* cornerClose(int tag, tide::MenuItem::Callback handler) {
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    tide::MenuItemImage* close =
        tide::MenuItemImage::create(L::kOverlayClose, L::kOverlayClose, std::move(handler));
    close->setTag(tag);
    close->setKeyboardDefault(true);
    // One full height below the top edge leaves half a button's height free above it.
    close->setPosition(visible.width - kCloseInset,
                       visible.height - close->getContentSize().height);
    return close;
}

void placePair(tide::Node* left, tide::Node* right) {
    const float width = tide::Engine::get().runner().getVisibleSize().width;
    const tide::Size button = left->getContentSize();
    // Only the left button is measured, hence the need for equal sizes. On a screen 640 wide,
    // buttons of 200 and a gap of 40 give a margin of 100 and centres at 200 and 440.
    const float margin = (width - 2 * button.width - L::kButtonGap) / 2;
    const float y = button.height / 2 + L::kButtonRowY;
    left->setPosition(margin + button.width / 2, y);
    right->setPosition(width - margin - button.width / 2, y);
}

}  // namespace PetOverlayButtons
