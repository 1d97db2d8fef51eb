#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/FocusTargetProvider.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Node.h"

namespace tide {

// The keyboard focus: one of the things a player could tap now, marked by a
// ring, moved by the arrow keys and Tab, and pressed by a tap.
//
// The candidates are the targets of every FocusTargetProvider in the running
// scene (a menu's shown, enabled items; a table's rows in view) that a touch
// at their tap point would reach: the provider's handler is among the
// handlers that would claim it (TouchDispatcher::claimersAt). So a pop-up,
// which claims every touch, leaves only its own buttons; what is under it
// cannot be focused or pressed.
//
// Screen order is top to bottom, rows (tap points within kRowTolerance in
// height) left to right; Tab goes forward, Shift-Tab back, both wrapping.
// An arrow goes to the nearest candidate on that side (distance along the
// arrow plus twice the distance across it; up and down skip the row), or
// nowhere. The first key with nothing focused focuses the screen's safe
// answer, the first candidate whose item is a keyboard default
// (MenuItem::setKeyboardDefault), else the first candidate (Shift-Tab: the
// last): no key presses a button that was not focused first. A focus that has just appeared takes
// no press for kSettleFrames frames, so keys meant for something else (aiming, when a pop-up opens
// over the round) do not press the button it lands on.
//
// The ring is a node drawn with plain rectangles (no picture), added to the
// running scene above everything while something is focused; it follows the
// target every frame (stepFrame) and the focus drops when the target is no
// longer a candidate (removed, covered, disabled).
//
// Engine-bound: uses Engine::get(); one per keyboard, main thread only.
class KeyboardFocus {
  public:
    // The focus's taps, apart from the mouse, the fingers and the aim.
    static constexpr int kTouchId = 1001;
    static constexpr float kRowTolerance = 20;
    static constexpr int kSettleFrames = 15;

    KeyboardFocus();
    ~KeyboardFocus();
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    // The candidates now, in screen order.
    std::vector<FocusTarget> candidates() const;
    // Moves the focus by an arrow (Left, Right, Up, Down); Tab moves to the
    // next (`backwards`: the previous). Whether the focus moved or appeared.
    bool move(KeyCode arrow);
    bool next(bool backwards);
    // Taps the focused target at its tap point through the touch dispatcher,
    // as a finger would (press effects and one-answer rules apply). With
    // nothing focused it shows the focus where a key would start it instead.
    // Whether it tapped.
    bool press();
    // Drops the focus and hides the ring (the mouse took over).
    void clear();
    // Once a frame: keeps the ring on its target, or drops a focus that is
    // no candidate.
    void stepFrame();

    // The focused target's node, or null.
    Node* focused() const { return focused_.get(); }
    // The ring's node while shown (for tests), else null.
    Node* ring() const;

  private:
    // The candidate index of the focused node, or -1.
    int indexOfFocused(const std::vector<FocusTarget>& all) const;
    void focus(const FocusTarget& target);
    void showRing(const Rect& area);

    RefPtr<Node> focused_;
    RefPtr<Node> ring_;
    // Frames since the focus appeared (moves within it do not count).
    int shownFrames_ = 0;
};

}  // namespace tide
