/*
 * Follows one finger across the menu's items and turns it into select, unselect and activate
 * calls. onTouchBegan stores the touch id and the item hit, onTouchMoved shifts the selection, and
 * the end or cancel clears both. While tracking_ is true selected_ may be null, which means the
 * finger has slid off the items but may still come back. Disabling the menu, switching touches
 * off, removing children and leaving the scene go through dropTouch, so no item stays pressed.
 */
#include "engine/widgets/Menu.h"

#include "engine/core/Engine.h"
#include "engine/widgets/TouchHitTest.h"

namespace tide {

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(items);
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    Layer::init();
    setAnchorPoint(Vec2(0, 0));
    setPosition(Vec2(0, 0));
    setTouchPriority(kHandlerPriority);
    setSwallowsTouches(true);
    Layer::setTouchEnabled(true);
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

void Menu::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) dropTouch();
}

void Menu::setTouchEnabled(bool enabled) {
    if (!enabled) dropTouch();
    Layer::setTouchEnabled(enabled);
}

MenuItem* Menu::itemForTouch(Vec2 worldPoint) const {
    const auto& children = getChildren();
    // Last drawn first: the item on top takes the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        // A hidden or disabled item is passed over rather than blocking, so the touch can reach an
        // item beneath it.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->hitTest(worldPoint)) return item;
    }
    return nullptr;
}

void Menu::dropTouch() {
    tracking_ = false;
    // The menu forgets the item before calling the virtual unselect, so code reached from there
    // already finds no touch in progress. The local reference keeps the item alive until the call
    // returns.
    RefPtr<MenuItem> item = selected_;
    selected_ = nullptr;
    if (item) item->unselect();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Done before the removal, so the item is unselected while it is still a child of the menu.
    if (child && child == selected_.get()) dropTouch();
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    dropTouch();
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
    dropTouch();
    Layer::onExit();
}

bool Menu::onTouchBegan(const Touch& touch) {
    // A touch we track can vanish without an end when touches were switched
    // off in the middle of it; the dispatcher then knows of no other finger.
    if (tracking_ && Engine::get().touches().activeTouchCount() <= 1) dropTouch();
    // A second finger is refused while one is tracked, so its later events cannot disturb the
    // selection.
    if (tracking_ || !enabled_ || !isRunning() || !isShownInTree(this)) return false;
    MenuItem* item = itemForTouch(touch.location);
    if (!item) return false;
    tracking_ = true;
    touchId_ = touch.id;
    selected_ = item;
    item->select();
    return true;
}

bool Menu::wouldClaimTouch(Vec2 location) const {
    // As onTouchBegan decides; a touch we track with no finger left is stale.
    if (tracking_ && Engine::get().touches().activeTouchCount() > 0) return false;
    return enabled_ && isRunning() && isShownInTree(this) && itemForTouch(location);
}

void Menu::collectFocusTargets(std::vector<FocusTarget>& out) const {
    if (!enabled_ || !isRunning() || !isTouchEnabled() || !isShownInTree(this)) return;
    for (const auto& child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child.get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Rect touch = item->touchRect();
        if (touch.size.width <= 0 || touch.size.height <= 0) continue;
        const AffineTransform toWorld = item->nodeToWorldTransform();
        const Vec2 centre = toWorld.apply(Vec2(touch.midX(), touch.midY()));
        // An item mostly covered by another is reached through that one.
        if (itemForTouch(centre) != item) continue;
        // The reported frame is the content size, while the touch area above only decides whether
        // the item can be reached. Both rectangles have the same centre, since touchRect grows or
        // shrinks about the middle of the content.
        const Size size = item->getContentSize();
        out.push_back({item, toWorld.applyToRect(Rect(0, 0, size.width, size.height)), centre,
                       item->isKeyboardDefault()});
    }
}

void Menu::onTouchMoved(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    MenuItem* item = itemForTouch(touch.location);
    // Moves within one item, or outside them all, stop here, so select and unselect run only when
    // the item changes.
    if (item == selected_.get()) return;
    RefPtr<MenuItem> previous = selected_;
    selected_ = item;
    if (previous) previous->unselect();
    if (item) item->select();
}

void Menu::onTouchEnded(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    // Settle the menu first: the callback may remove it or replace the scene.
    RefPtr<MenuItem> item = selected_;
    // Decided before the state is cleared. The item under the end point must be the one already
    // selected: a finger that lifts over another item, with no move reported there first,
    // activates neither.
    const bool stillOver = item && enabled_ && itemForTouch(touch.location) == item.get();
    tracking_ = false;
    selected_ = nullptr;
    if (!item) return;
    item->unselect();
    if (stillOver) item->activate();
}

void Menu::onTouchCancelled(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    dropTouch();
}

}  // namespace tide
