/*
 * Keeps up to three child nodes as the looks of a button and makes one of them visible according
 * to the enabled and selected flags. The three setters share replaceImage, which swaps a slot and
 * keeps the child list in step, and then call updateImages to choose again what is shown. Since
 * one node may fill several slots, it is added once and removed only when its last slot lets go of
 * it.
 */
#include "engine/widgets/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace tide {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal) {
        TIDE_LOGE("MENU", "a sprite button needs a normal image");
        return false;
    }
    MenuItem::init(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    auto holds = [this](const Node* n) {
        return n && (normal_.get() == n || selectedImage_.get() == n || disabled_.get() == n);
    };
    // The same node may serve several looks; any other parent is an error.
    if (image && image->getParent() && !(image->getParent() == this && holds(image))) {
        TIDE_LOGE("MENU", "a button image must not have a parent; ignored");
        return;
    }
    // The old node is held here while its slot is overwritten. Only after that does holds tell
    // whether another look still uses it; asked earlier, it would find the node in the slot being
    // replaced.
    RefPtr<Node> old = slot;
    slot = image;
    if (old && !holds(old.get())) removeChild(old.get(), true);
    // A node already serving another look is a child by now, so it is not added a second time.
    if (image && !image->getParent()) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image, kImageZOrder);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) return;  // the normal look is required
    replaceImage(normal_, image);
    // Reads the slot rather than the argument: when replaceImage refuses the new node, the size
    // stays that of the node kept.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateImages();
}

Node* MenuItemSprite::shownImage() const {
    // Disabled is tested first, so it wins over selected.
    if (!isEnabled()) return disabled_ ? disabled_.get() : normal_.get();
    if (isSelected()) return selectedImage_ ? selectedImage_.get() : normal_.get();
    return normal_.get();
}

void MenuItemSprite::updateImages() {
    Node* shown = shownImage();
    // Compares nodes, not slots, so a node shared by the normal and selected looks stays visible
    // in either state.
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

}  // namespace tide
