#pragma once

#include <functional>
#include <vector>

#include "engine/core/Layer.h"

namespace tide {
class Menu;
class ScrollView;
}  // namespace tide

// The base of every pop-up. While it is in the running scene it:
// - claims every touch at kTouchPriority (-128) and swallows it, so nothing
//   under it moves. Its own menus still work: they claim at the same priority
//   and, entering after the pop-up, are newer, and among equal priorities the
//   newest handler runs first (see TouchDispatcher). A pop-up opened over this
//   one is newer still and takes the touches from it, its menus and lists;
// - takes the back key (it is the newest back-key handler), and by default
//   does nothing with it, so the screen below never sees it;
// - gives each tap one answer: the first answer turns every menu inside the
//   pop-up off until the answer is done, so a second tap during the press
//   effect does nothing, while the pop-up goes on swallowing;
// - keeps itself alive while an answer runs, so the answer may remove it,
//   replace the scene or open another pop-up.
// `close()` gives up the touches and the back key and removes the pop-up,
// once: closing again, or after the pop-up has been removed, does nothing.
//
// How to write a pop-up:
// 1. Derive from ModalLayer; in `init(...)` call ModalLayer::init() first,
//    then build the veil, the panel and the menus as children.
// 2. Give the menu items a handler that answers through `answerWithPress`
//    (the press effect, then the answer), or `answer` where the answer must
//    come at once (the engine is paused, so no action would run).
// 3. In the answer, do the work and call `close()` when the pop-up is done.
//    An answer that leaves the pop-up open (a shortage notice over it, a
//    page turned) gets its buttons back by itself.
// 4. A scrolling list inside the pop-up goes through `registerList`, or the
//    pop-up's own claim would keep it from ever scrolling.
// 5. Observe broadcasts into `tide::Subscription` members, so that they end
//    with the pop-up.
// 6. Override `onBackKey` only where the back key should answer, e.g.
//    `answer([this] { close(); })` for a pop-up that back closes.
//
// A pop-up must not change its touch priority or swallowing once shown: that
// registers it anew, newer than its own menus and lists.
class ModalLayer : public tide::Layer {
  public:
    // The modal priority, the one the engine's menus use too.
    static constexpr int kTouchPriority = -128;

    // Visible size, touches on at kTouchPriority (swallowing), back key on.
    bool init() override;

    // Every touch that reaches the pop-up is claimed.
    bool onTouchBegan(const tide::Touch&) override { return true; }
    bool wouldClaimTouch(tide::Vec2) const override { return true; }
    // Takes the back key and does nothing.
    void onBackKey() override {}

    // Gives up touches and back key and removes the pop-up from its parent
    // (with clean-up). Idempotent; safe from the pop-up's own call-backs.
    void close();
    bool isClosed() const { return closed_; }
    // An answer is running (for answerWithPress: from the tap on).
    bool isAnswering() const { return answering_; }

  protected:
    // Lets `list`, a scroll or table view somewhere inside this pop-up, take
    // the touches that begin in its view: it claims at kTouchPriority and,
    // registered after the pop-up, comes before it. Call it while building
    // the pop-up (or while it is the topmost pop-up: the list registers anew
    // and would otherwise come before a pop-up above). Returns `list`.
    tide::ScrollView* registerList(tide::ScrollView* list);

    // Runs `then` now as the pop-up's answer, kept alive throughout. Returns
    // false, running nothing, while another answer runs or once closed.
    bool answer(std::function<void()> then);
    // The press effect on `button` (one of this pop-up's), then `then` as
    // the answer. The menus go off at the tap; a second tap meanwhile is
    // refused (false). When the pop-up is removed before the press ends, the
    // answer never comes.
    bool answerWithPress(tide::Node* button, std::function<void()> then);

  private:
    // Turns every enabled menu in the pop-up off; false when one may not start.
    bool beginAnswer();
    // The answer is over: the menus it turned off go on again unless closed.
    void finishAnswer(const std::function<void()>& then);
    void collectMenus(tide::Node* node);

    std::vector<tide::RefPtr<tide::Menu>> disabledMenus_;
    bool answering_ = false;
    bool closed_ = false;
};
