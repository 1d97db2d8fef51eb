/*
 * Feeds touches and back key presses through the harness and checks who hears them and in what
 * order. Recorders write their name and the touch phase into one shared log, so a single
 * comparison covers order, swallowing and silence. The later tests use real layers, whose
 * registration follows their entering and leaving the running scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

// A delegate whose answers are set by the test. claim is what onTouchBegan returns, and log must
// be set before the first touch because the handlers use it unchecked.
struct Recorder : TouchDelegate {
    std::string name;
    bool claim = true;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onBegan;
    bool onTouchBegan(const Touch&) override {
        log->push_back(name + ".began");
        // The hook runs after the log entry, so the entry is in place whatever the hook does to
        // the registrations.
        if (onBegan) onBegan();
        return claim;
    }
    void onTouchMoved(const Touch&) override { log->push_back(name + ".moved"); }
    void onTouchEnded(const Touch&) override { log->push_back(name + ".ended"); }
    void onTouchCancelled(const Touch&) override { log->push_back(name + ".cancelled"); }
};

class TouchDispatch : public ::testing::Test {
  protected:
    Recorder& add(const std::string& name, int priority, bool swallows, bool claim = true) {
        // The dispatcher is given a raw pointer, so every recorder has its own heap object: its
        // address, and the reference returned here, stay valid when the vector grows.
        auto r = std::make_unique<Recorder>();
        r->name = name;
        r->claim = claim;
        r->log = &log;
        h.engine().touches().addTargetedDelegate(r.get(), priority, swallows);
        recorders.push_back(std::move(r));
        return *recorders.back();
    }
    test::EngineHarness h;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Recorder>> recorders;
};

TEST_F(TouchDispatch, LowerPriorityFirstAndSwallowingStops) {
    add("menu", -128, true);
    add("layer", 0, true);
    h.tap(Vec2(10, 10));
    // The menu claims and swallows the touch, so the layer does not even hear its beginning.
    EXPECT_EQ(log, (std::vector<std::string>{"menu.began", "menu.ended"}));
}

TEST_F(TouchDispatch, NonSwallowingClaimLetsOthersSeeTheTouch) {
    add("recorder", -10, false);
    add("board", 0, true);
    h.touchDown(Vec2(1, 1));
    h.touchMove(Vec2(2, 2));
    h.touchUp(Vec2(2, 2));
    // Follow-ups go out phase by phase to both claimers in priority order, not one delegate's
    // whole touch after the other's.
    EXPECT_EQ(log, (std::vector<std::string>{"recorder.began", "board.began", "recorder.moved",
                                             "board.moved", "recorder.ended", "board.ended"}));
}

TEST_F(TouchDispatch, UnclaimedTouchGetsNoFollowUps) {
    // Swallowing takes effect only with a claim, so this delegate does not block the one below it.
    add("peek", 0, true, /*claim=*/false);
    add("below", 5, true);
    h.tap(Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"peek.began", "below.began", "below.ended"}));
}

// A modal pop-up at -128 registered after the screen's -128 menu sees the
// touch first and swallows it; its own button, registered after it, sees it
// before the pop-up does.
TEST_F(TouchDispatch, EqualPriorityNewestFirstMakesModalsWork) {
    add("screenMenu", -128, true);
    add("popup", -128, true);
    add("popupButton", -128, true, /*claim=*/false);
    h.tap(Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"popupButton.began", "popup.began", "popup.ended"}));
}

TEST_F(TouchDispatch, HandlerUnregisteringItselfAndAnotherDuringDispatch) {
    Recorder& first = add("first", 0, false, false);
    Recorder& second = add("second", 1, false);
    add("third", 2, false);
    // Both removals happen while the dispatcher is going through its delegates. The second one has
    // not been reached yet and must be skipped, while the third must still get its turn.
    first.onBegan = [&] {
        h.engine().touches().removeDelegate(&first);
        h.engine().touches().removeDelegate(&second);
        add("late", -50, true);  // joins from the next touch on
    };
    h.tap(Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"first.began", "third.began", "third.ended"}));
    log.clear();
    h.tap(Vec2());
    // At -50 the new delegate now comes before the third one and swallows the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"late.began", "late.ended"}));
}

TEST_F(TouchDispatch, SecondFingerIsItsOwnTouch) {
    add("table", 0, true);
    // The last argument tells the fingers apart. They are lifted in the opposite order, so an end
    // must be matched to its own touch and not to the oldest one.
    h.touchDown(Vec2(0, 0), 0);
    h.touchDown(Vec2(5, 5), 1);
    h.touchUp(Vec2(5, 5), 1);
    h.touchUp(Vec2(0, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"table.began", "table.began", "table.ended",
                                             "table.ended"}));
    EXPECT_EQ(h.engine().touches().activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, CancelAllReachesTheClaimer) {
    add("board", 0, true);
    h.touchDown(Vec2());
    h.engine().touches().cancelAll();
    // The finger is still down after the cancel, but lifting it must not add an end to a touch
    // that was cancelled.
    h.touchUp(Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"board.began", "board.cancelled"}));
}

TEST(TouchLayers, LayerRegistersOnEnterAndLeavesOnExit) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    struct Board : Layer {
        int began = 0;
        bool onTouchBegan(const Touch&) override {
            ++began;
            return true;
        }
    };
    Board* board = createAutoreleased<Board>();
    // Enabling touches outside the scene registers nothing yet; the count rises when the layer is
    // added to the running scene.
    board->setTouchEnabled(true);
    EXPECT_EQ(h.engine().touches().delegateCount(), 0u);
    scene->addChild(board);
    EXPECT_EQ(h.engine().touches().delegateCount(), 1u);
    h.tap(Vec2(3, 3));
    EXPECT_EQ(board->began, 1);
    board->removeFromParent();
    EXPECT_EQ(h.engine().touches().delegateCount(), 0u);
}

TEST(TouchLayers, LayerRemovingItselfInsideItsTouchIsSafe) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    struct Popup : Layer {
        bool onTouchBegan(const Touch&) override { return true; }
        // Removal drops the scene's reference while this method is still running, so something
        // must keep the layer alive until the call returns.
        void onTouchEnded(const Touch&) override { removeFromParent(); }
    };
    Popup* popup = createAutoreleased<Popup>();
    popup->setTouchEnabled(true);
    scene->addChild(popup);
    h.frames(1);  // the pool lets go; the scene is the only owner now
    h.tap(Vec2());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(h.engine().touches().delegateCount(), 0u);
}

TEST(BackKey, GoesToTheNewestEnabledLayerOnly) {
    test::EngineHarness h;
    Scene* scene = h.runNewScene();
    struct Screen : Layer {
        int presses = 0;
        void onBackKey() override { ++presses; }
    };
    Screen* menu = createAutoreleased<Screen>();
    menu->setBackKeyEnabled(true);
    scene->addChild(menu);
    Screen* shop = createAutoreleased<Screen>();
    shop->setBackKeyEnabled(true);
    scene->addChild(shop);
    // The result tells whether a layer took the key. With both enabled, the one added last gets it
    // alone.
    EXPECT_TRUE(h.pressBack());
    EXPECT_EQ(shop->presses, 1);
    EXPECT_EQ(menu->presses, 0);
    // With the shop gone the key falls back to the menu, and once that has left too the press is
    // reported as unhandled.
    shop->removeFromParent();
    h.pressBack();
    EXPECT_EQ(menu->presses, 1);
    menu->removeFromParent();
    EXPECT_FALSE(h.pressBack());
}

}  // namespace
}  // namespace tide
