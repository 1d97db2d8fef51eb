/*
 * Builds the list of tappable targets anew from the running scene for each key, and each frame
 * while something is focused, then finds the focused node in it by pointer, so no index or
 * rectangle is kept between calls. Moving, tabbing and pressing share that start; a focused index
 * of -1 means the focus has to appear first, at the target startingTarget picks. focus() records
 * the node and showRing places the ring around it. stepFrame must run once a frame, because it
 * advances the count that press() waits on and drops a focus whose target is gone.
 */
#include "engine/widgets/KeyboardFocus.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"

namespace tide {
namespace {

constexpr float kRingWidth = 4;
constexpr float kRingGap = 4;
constexpr Color4B kRingColor{255, 220, 40, 230};

// A frame of four bars around its content size, drawn with plain
// rectangles so that it needs no picture.
class FocusRing : public Node {
  public:
    static FocusRing* create() { return createAutoreleased<FocusRing>(); }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              uint8_t displayedOpacity) override {
        const Size s = getContentSize();
        Color4B c = kRingColor;
        // The product is computed as int, so it cannot overflow a byte: at opacity 128 the ring's
        // alpha is 230 * 128 / 255 = 115.
        c.a = static_cast<uint8_t>(c.a * displayedOpacity / 255);
        const float w = kRingWidth;
        // The top and bottom bars reach w past both sides and cover the corners, while the side
        // bars span only the height. No two bars overlap, so the translucent colour is not blended
        // twice anywhere. A 100 x 40 ring gets horizontal bars 108 wide.
        renderer.fillRect(nodeToWorld, Rect(-w, -w, s.width + 2 * w, w), c);
        renderer.fillRect(nodeToWorld, Rect(-w, s.height, s.width + 2 * w, w), c);
        renderer.fillRect(nodeToWorld, Rect(-w, 0, w, s.height), c);
        renderer.fillRect(nodeToWorld, Rect(s.width, 0, w, s.height), c);
    }
};

void collectFrom(Node* node, std::vector<FocusTarget>& out) {
    // A hidden node ends the walk here, so nothing below it is collected even if its children are
    // visible themselves.
    if (!node->isVisible()) return;
    if (auto* provider = dynamic_cast<FocusTargetProvider*>(node)) {
        std::vector<FocusTarget> found;
        provider->collectFocusTargets(found);
        const TouchDelegate* handler = provider->focusTouchHandler();
        const TouchDispatcher& touches = Engine::get().touches();
        for (const FocusTarget& t : found) {
            const auto claimers = touches.claimersAt(t.tapPoint);
            if (std::find(claimers.begin(), claimers.end(), handler) != claimers.end())
                out.push_back(t);
        }
    }
    // A copy: a provider's collection may not change the tree, but be safe.
    const std::vector<RefPtr<Node>> children = node->getChildren();
    for (const auto& child : children) collectFrom(child.get(), out);
}

// Sorts by height first, then cuts the list into rows and sorts each by x. One comparison with a
// tolerance would not do, since "about the same height" is not transitive and std::stable_sort
// needs a consistent order. A row is measured from its topmost target: heights 100, 85 and 75 give
// the row 100, 85 (15 apart) and a new row at 75 (25 below 100).
void sortInScreenOrder(std::vector<FocusTarget>& targets) {
    std::stable_sort(
        targets.begin(), targets.end(),
        [](const FocusTarget& a, const FocusTarget& b) { return a.tapPoint.y > b.tapPoint.y; });
    for (size_t row = 0; row < targets.size();) {
        size_t end = row + 1;
        while (end < targets.size() &&
               targets[row].tapPoint.y - targets[end].tapPoint.y <= KeyboardFocus::kRowTolerance)
            ++end;
        std::stable_sort(
            targets.begin() + static_cast<std::ptrdiff_t>(row),
            targets.begin() + static_cast<std::ptrdiff_t>(end),
            [](const FocusTarget& a, const FocusTarget& b) { return a.tapPoint.x < b.tapPoint.x; });
        row = end;
    }
}

// Where a focus that appears starts: the first preferred candidate (the
// screen's safe answer), else `fallback` (the first in screen order; the
// last for Shift-Tab).
const FocusTarget& startingTarget(const std::vector<FocusTarget>& all,
                                  const FocusTarget& fallback) {
    for (const FocusTarget& t : all)
        if (t.preferred) return t;
    return fallback;
}

}  // namespace

KeyboardFocus::KeyboardFocus() = default;

KeyboardFocus::~KeyboardFocus() {
    if (ring_ && Engine::current()) ring_->removeFromParent();
}

std::vector<FocusTarget> KeyboardFocus::candidates() const {
    std::vector<FocusTarget> all;
    if (Scene* scene = Engine::get().runner().getRunningScene()) collectFrom(scene, all);
    // The ring itself is no provider; nothing else to drop.
    sortInScreenOrder(all);
    return all;
}

int KeyboardFocus::indexOfFocused(const std::vector<FocusTarget>& all) const {
    // Without this check, a target that has no node would match an empty focus.
    if (!focused_) return -1;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].node == focused_.get()) return static_cast<int>(i);
    return -1;
}

bool KeyboardFocus::move(KeyCode arrow) {
    const std::vector<FocusTarget> all = candidates();
    if (all.empty()) return false;
    const int at = indexOfFocused(all);
    if (at < 0) {
        focus(startingTarget(all, all.front()));
        return true;
    }
    const Vec2 from = all[static_cast<size_t>(at)].tapPoint;
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (static_cast<int>(i) == at) continue;
        const Vec2 d = all[i].tapPoint - from;
        float along = 0, across = 0;
        switch (arrow) {
            case KeyCode::Left:
                along = -d.x, across = std::fabs(d.y);
                break;
            case KeyCode::Right:
                along = d.x, across = std::fabs(d.y);
                break;
            case KeyCode::Up:
                along = d.y, across = std::fabs(d.x);
                break;
            case KeyCode::Down:
                along = -d.y, across = std::fabs(d.x);
                break;
            default:
                return false;
        }
        // Up and down leave the row; left and right may step a little up or down.
        const bool vertical = arrow == KeyCode::Up || arrow == KeyCode::Down;
        // Straight neighbours are kept apart by this threshold: 1 keeps Left and Right from
        // choosing something directly above or below, and also excludes everything on the other
        // side, where `along` is negative.
        if (along < (vertical ? kRowTolerance : 1)) continue;
        // Going right from (100, 100), a target at (160, 100) scores 60 and one at (130, 130)
        // scores 30 + 2 * 30 = 90, so the farther but level one wins. On equal scores the earlier
        // in screen order stays.
        const float score = along + 2 * across;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    if (best < 0) return false;
    focus(all[static_cast<size_t>(best)]);
    return true;
}

bool KeyboardFocus::next(bool backwards) {
    const std::vector<FocusTarget> all = candidates();
    if (all.empty()) return false;
    const int at = indexOfFocused(all);
    const int n = static_cast<int>(all.size());
    if (at < 0) {
        focus(startingTarget(all, backwards ? all.back() : all.front()));
        return true;
    }
    // Going back adds n - 1 rather than subtracting 1, which keeps the remainder from turning
    // negative: with four targets, index 0 goes to (0 + 3) % 4 = 3.
    focus(all[static_cast<size_t>((at + (backwards ? n - 1 : 1)) % n)]);
    return true;
}

bool KeyboardFocus::press() {
    const std::vector<FocusTarget> all = candidates();
    const int at = indexOfFocused(all);
    if (at < 0) {
        if (!all.empty()) focus(startingTarget(all, all.front()));
        return false;
    }
    // A refused press leaves the focus and its count alone, so a later press works once stepFrame
    // has counted far enough.
    if (shownFrames_ < kSettleFrames) return false;
    const Vec2 p = all[static_cast<size_t>(at)].tapPoint;
    TouchDispatcher& touches = Engine::get().touches();
    // A tap, as a finger gives it: down and up at one point.
    touches.touchBegan(kTouchId, p);
    touches.touchEnded(kTouchId, p);
    return true;
}

void KeyboardFocus::clear() {
    // The ring node is only hidden and is used again by the next showRing. The frame count needs
    // no reset here, as focus() restarts it when nothing was focused.
    focused_ = nullptr;
    if (ring_) ring_->setVisible(false);
}

void KeyboardFocus::stepFrame() {
    if (!focused_) return;
    ++shownFrames_;
    const std::vector<FocusTarget> all = candidates();
    const int at = indexOfFocused(all);
    if (at < 0) {
        clear();
        return;
    }
    showRing(all[static_cast<size_t>(at)].area);
}

Node* KeyboardFocus::ring() const {
    return ring_ && ring_->isVisible() && ring_->getParent() ? ring_.get() : nullptr;
}

void KeyboardFocus::focus(const FocusTarget& target) {
    // Must be tested before focused_ is assigned: only a focus that appears from nothing starts
    // the settling wait again, not one that moves between targets.
    if (!focused_) shownFrames_ = 0;
    focused_ = target.node;
    showRing(target.area);
}

void KeyboardFocus::showRing(const Rect& area) {
    Scene* scene = Engine::get().runner().getRunningScene();
    if (!scene) return;
    if (!ring_) ring_ = FocusRing::create();
    // After a scene change the ring still hangs in the old scene, or in none; ring_ keeps it alive
    // while it is moved over.
    if (ring_->getParent() != scene) {
        ring_->removeFromParent();
        scene->addChild(ring_.get(), INT_MAX);
    }
    ring_->setVisible(true);
    // Both corners are converted, not just the origin, so the size comes out in scene units even
    // if the scene is scaled. Unscaled, an 80 x 30 area gives a ring of 88 x 38, with the bars
    // drawn outside that.
    const Vec2 origin = scene->convertToNodeSpace(area.origin - Vec2(kRingGap, kRingGap));
    const Vec2 corner = scene->convertToNodeSpace(
        area.origin + Vec2(area.size.width + kRingGap, area.size.height + kRingGap));
    if (ring_->getPosition() != origin) ring_->setPosition(origin);
    const Size size(corner.x - origin.x, corner.y - origin.y);
    if (ring_->getContentSize() != size) ring_->setContentSize(size);
}

}  // namespace tide
