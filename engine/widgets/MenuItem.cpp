/*
 * Keeps a button's pressed and enabled state, its callback and the shape of its touch area.
 * Changes of state end in the virtual updateImages, through which a subclass switches its look.
 * The touch area is worked out from the current content size whenever it is asked for, so it
 * follows a later resize.
 */
#include "engine/widgets/MenuItem.h"

#include "engine/base/Log.h"
#include "engine/widgets/TouchHitTest.h"

namespace tide {

MenuItem* MenuItem::create(Callback callback) {
    return createAutoreleased<MenuItem>(std::move(callback));
}

bool MenuItem::init(Callback callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;
    callback(this);
}

void MenuItem::select() {
    selected_ = true;
    updateImages();
}

void MenuItem::unselect() {
    selected_ = false;
    updateImages();
}

void MenuItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Cleared before updateImages runs, so the new look is chosen from both final flags.
    if (!enabled) selected_ = false;
    updateImages();
    noteVisualChange();
}

void MenuItem::setTouchAreaScale(float scale) {
    // Written as a negated test so that NaN is refused too; a plain scale <= 0 would let it
    // through.
    if (!(scale > 0)) {
        TIDE_LOGW("MENU", "touch area scale %f ignored; it must be positive",
                  static_cast<double>(scale));
        return;
    }
    touchAreaScale_ = scale;
}

void MenuItem::setTouchRectInset(float dx, float dy) {
    insetX_ = dx;
    insetY_ = dy;
}

Rect MenuItem::touchRect() const {
    const Size size = getContentSize();
    const float w = size.width * touchAreaScale_ + 2 * insetX_;
    // A content width of 100 with scale 1.5 and inset 10 gives 170 by the matching line above, and
    // the area then runs from x = -35 to 135.
    const float h = size.height * touchAreaScale_ + 2 * insetY_;
    // An inset that narrows past nothing collapses to an empty area at the centre, which hitTest
    // refuses.
    if (w < 0 || h < 0) return Rect(size.width / 2, size.height / 2, 0, 0);
    return Rect((size.width - w) / 2, (size.height - h) / 2, w, h);
}

bool MenuItem::hitTest(Vec2 worldPoint) const {
    // An item of no size (a missing picture) takes no touches, not even on its centre.
    const Rect area = touchRect();
    if (area.size.width <= 0 || area.size.height <= 0) return false;
    return nodeContainsWorldPoint(*this, worldPoint, area);
}

}  // namespace tide
