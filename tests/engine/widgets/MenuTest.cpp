/*
 * Checks how a menu turns touches into button presses. The fixture makes picture buttons that log
 * their names when activated, and the tests send touches through the engine harness, so the whole
 * path from touch dispatch to callback is run. A touch selects the item under it, moves may change
 * the selection, and the lift activates an item only if it is still selected and under the finger.
 * Where a touch must pass the menu by, a ClaimingLayer counts what reaches it. Other tests cover
 * the touch area, turned parents, callbacks that remove their own menu, pop-ups and second
 * fingers.
 */
#include "engine/widgets/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/widgets/MenuItemImage.h"
#include "support/ClaimingLayer.h"
#include "support/EngineHarness.h"
#include "support/TempAssets.h"

namespace tide {
namespace {

using test::ClaimingLayer;

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pictures have to be there before button() asks for them. They share one size, so a
        // button is 100 x 50 in each of its states.
        assets.picture("btn/normal.png", 100, 50, {255, 0, 0, 255});
        assets.picture("btn/pressed.png", 100, 50, {0, 255, 0, 255});
        assets.picture("btn/off.png", 100, 50, {90, 90, 90, 255});
        scene = h.runNewScene();
    }
    // A button centred at `at` that logs its name when activated.
    MenuItemImage* button(const std::string& name, Vec2 at, const std::string& disabled = "") {
        // An empty name for the disabled picture leaves the item without one, and
        // getDisabledImage() is then null.
        MenuItemImage* item = MenuItemImage::create("btn/normal.png", "btn/pressed.png", disabled,
                                                    [this, name](Ref* sender) {
                                                        activated.push_back(name);
                                                        senders.push_back(sender);
                                                    });
        item->setPosition(at);
        return item;
    }

    test::EngineHarness h;
    test::TempAssets assets;
    Scene* scene = nullptr;
    std::vector<std::string> activated;
    // Kept to compare addresses with the item that was tapped; nothing is called through these
    // pointers.
    std::vector<Ref*> senders;
};

TEST_F(MenuTest, SelectsOnBeganAndActivatesOnEndOnlyOverTheItem) {
    MenuItemImage* a = button("a", Vec2(200, 300));
    MenuItemImage* b = button("b", Vec2(400, 300));
    scene->addChild(Menu::create({a, b}));

    // The button reaches from (150, 275) to (250, 325), so this point is off its centre but
    // inside.
    h.touchDown(Vec2(210, 310));
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(a->shownImage(), a->getSelectedImage());
    EXPECT_TRUE(activated.empty());
    h.touchUp(Vec2(210, 310));
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
    EXPECT_EQ(senders.at(0), a);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(a->shownImage(), a->getNormalImage());

    // Item a covers x 150 to 250 and b 350 to 450, so the point at 300 lies in the gap between
    // them.
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // down, moves..., up
        const char* expected;    // activated item, or "" for none
        const char* selectedBeforeUp;
    } cases[] = {
        {"slid off and released outside", {{200, 300}, {300, 300}, {300, 300}}, "", ""},
        {"slid off and back", {{200, 300}, {300, 300}, {220, 290}, {220, 290}}, "a", "a"},
        {"slid onto another item", {{200, 300}, {300, 300}, {390, 310}, {390, 310}}, "b", "b"},
        {"lifted over an item it had left", {{200, 300}, {300, 300}, {220, 290}}, "", ""},
        {"released elsewhere without a move", {{200, 300}, {500, 700}}, "", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        activated.clear();
        h.touchDown(c.path.front());
        // The first point is the touch down and the last the lift, so a path of two points makes
        // no move.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) h.touchMove(c.path[i]);
        const std::string selected = a->isSelected() ? "a" : b->isSelected() ? "b" : "";
        // Read before the lift, as the lift clears it. In the case without a move a is still
        // selected here, and it is the place of the lift that stops it; in the case of an item
        // left behind nothing is selected, so a lift over a does nothing.
        EXPECT_EQ(selected, c.selectedBeforeUp);
        h.touchUp(c.path.back());
        EXPECT_EQ(activated.empty() ? "" : activated.front(), std::string(c.expected));
        EXPECT_LE(activated.size(), 1u);
        EXPECT_FALSE(a->isSelected() || b->isSelected());
    }
}

TEST_F(MenuTest, CancelOrTouchesOffUnselectWithoutActivating) {
    MenuItemImage* a = button("a", Vec2(200, 300));
    scene->addChild(Menu::create({a}));
    h.touchDown(Vec2(200, 300));
    ASSERT_TRUE(a->isSelected());
    // A cancelled touch ends without a lift, so the item has to be unselected here or it would
    // stay pressed.
    h.engine().touches().cancelAll();
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(activated.empty());

    // Touches switched off under the finger: unselected, and the menu takes
    // the next touch once they are on again.
    Menu* menu = static_cast<Menu*>(a->getParent());
    h.touchDown(Vec2(200, 300));
    menu->setTouchEnabled(false);
    EXPECT_FALSE(a->isSelected());
    // The finger goes up while the menu takes no touches, so this lift must not count. The single
    // "a" expected at the end comes from the tap.
    h.touchUp(Vec2(200, 300));
    menu->setTouchEnabled(true);
    h.tap(Vec2(200, 300));
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, DisabledInvisibleOrHiddenItemsAndDisabledMenusTakeNoTouch) {
    // A screen layer below the menu sees whatever the menu does not claim.
    ClaimingLayer* below = ClaimingLayer::create(0);
    scene->addChild(below);
    // Stands between the scene and the menu so that a parent can be hidden without hiding the
    // layer below as well.
    Node* holder = Node::create();
    scene->addChild(holder);
    MenuItemImage* a = button("a", Vec2(200, 300), "btn/off.png");
    Menu* menu = Menu::create({a});
    holder->addChild(menu);

    a->setEnabled(false);
    EXPECT_EQ(a->shownImage(), a->getDisabledImage());
    h.tap(Vec2(200, 300));
    EXPECT_TRUE(activated.empty());
    // The layer saw the touch, so the disabled item did not just ignore it but let it through.
    EXPECT_EQ(below->began, 1);
    a->setEnabled(true);
    EXPECT_EQ(a->shownImage(), a->getNormalImage());

    struct Case {
        const char* what;
        // Called with true to switch something off and with false to put it back, so the cases do
        // not affect each other.
        std::function<void(bool)> set;
    } cases[] = {
        {"item invisible", [&](bool off) { a->setVisible(!off); }},
        {"menu disabled", [&](bool off) { menu->setEnabled(!off); }},
        {"menu invisible", [&](bool off) { menu->setVisible(!off); }},
        {"a parent invisible", [&](bool off) { holder->setVisible(!off); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        below->began = 0;
        activated.clear();
        c.set(true);
        h.tap(Vec2(200, 300));
        EXPECT_TRUE(activated.empty());
        EXPECT_EQ(below->began, 1);  // not swallowed
        c.set(false);
        h.tap(Vec2(200, 300));
        EXPECT_EQ(activated.size(), 1u);
        // Still 1: the second tap was claimed by the menu and did not reach the layer below.
        EXPECT_EQ(below->began, 1);
    }
}

TEST_F(MenuTest, MissingPicturesFallBackToTheNormalOne) {
    MenuItemImage* plain = button("plain", Vec2(200, 300));  // no disabled picture
    // This item's pressed picture does not exist, and it has no callback, as it is selected
    // directly and never tapped.
    MenuItemImage* lost = MenuItemImage::create("btn/normal.png", "btn/none.png", nullptr);
    scene->addChild(Menu::create({plain, lost}));
    EXPECT_EQ(plain->getDisabledImage(), nullptr);
    plain->setEnabled(false);
    EXPECT_EQ(plain->shownImage(), plain->getNormalImage());
    // The normal picture has to be visible as well as chosen; hiding it for the missing one would
    // leave an empty button.
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
    lost->select();
    EXPECT_EQ(lost->shownImage(), lost->getNormalImage());
    EXPECT_TRUE(lost->getNormalImage()->isVisible());

    // A button whose picture is missing still builds, with no size and no touch.
    MenuItemImage* blank =
        MenuItemImage::create("btn/gone.png", "", [this](Ref*) { activated.push_back("blank"); });
    ASSERT_NE(blank, nullptr);
    blank->setPosition(500, 500);
    scene->addChild(Menu::create({blank}));
    // The item takes its size from the picture, so without one there is no area for the tap below
    // to hit.
    EXPECT_EQ(blank->getContentSize(), Size());
    h.tap(Vec2(500, 500));
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, EnlargedTouchArea) {
    MenuItemImage* a = button("a", Vec2(320, 480));  // 100 x 50: x 270..370, y 455..505
    scene->addChild(Menu::create({a}));
    // The area grows about the item's centre, (320, 480). Scale 2 gives x 220 to 420 and y 430 to
    // 530, so 410 hits and 421 misses; scale 0.5 gives x 295 to 345, so 340 hits and 350 misses.
    struct Case {
        float scale;
        Vec2 point;
        bool hit;
    } cases[] = {
        {1, {365, 500}, true},  {1, {390, 480}, false},   {1, {320, 520}, false},
        {2, {410, 480}, true},  {2, {320, 529}, true},    {2, {421, 480}, false},
        {2, {320, 531}, false}, {0.5f, {340, 480}, true}, {0.5f, {350, 480}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.scale << " at " << c.point.x << "," << c.point.y);
        activated.clear();
        a->setTouchAreaScale(c.scale);
        h.tap(c.point);
        EXPECT_EQ(!activated.empty(), c.hit);
    }
    a->setTouchAreaScale(1);
    // The inset widens the area by 30 on the left and on the right: from -30 to 130 in the item's
    // space, 240 to 400 on screen. The tap at 395 is past the picture's own edge at 370.
    a->setTouchRectInset(30, 0);
    EXPECT_EQ(a->touchRect(), Rect(-30, 0, 160, 50));
    activated.clear();
    h.tap(Vec2(395, 480));
    EXPECT_EQ(activated.size(), 1u);
}

TEST_F(MenuTest, HitTestFollowsScaledAndTurnedParents) {
    // The item is 100 wide and 50 high; its parent doubles it and turns it a
    // quarter turn clockwise, so on screen it stands 100 wide and 200 high.
    Node* parent = Node::create();
    parent->setPosition(320, 480);
    parent->setScale(2);
    parent->setRotation(90);
    scene->addChild(parent);
    MenuItemImage* a = button("a", Vec2(0, 0));
    Menu* menu = Menu::create({a});
    parent->addChild(menu);
    // (50, 25) is the middle of the item in its own space. The offsets below are taken from it, so
    // it is checked first.
    const Vec2 centre = a->convertToWorldSpace(Vec2(50, 25));
    EXPECT_NEAR(centre.x, 320, 1e-3);
    EXPECT_NEAR(centre.y, 480, 1e-3);
    // From the centre the turned item reaches 50 sideways and 100 up and down. Without the turn it
    // would be 100 and 50, so (95, 0) would hit and (0, 95) would miss, the reverse of what is
    // expected.
    struct Case {
        Vec2 offset;
        bool hit;
    } cases[] = {
        {{0, 0}, true},   {{0, 95}, true},  {{0, -95}, true},  {{45, 0}, true},
        {{60, 0}, false}, {{95, 0}, false}, {{0, 110}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y);
        activated.clear();
        h.tap(centre + c.offset);
        EXPECT_EQ(!activated.empty(), c.hit);
    }

    // Turned a twelfth of a turn, the box around the item's screen rectangle
    // also holds points just off its edges, which must not hit.
    parent->setRotation(30);
    // The upright rectangle round the turned item. At 30 degrees it has empty corners and strips
    // that are in the box but not on the item.
    const Rect box = a->nodeToWorldTransform().applyToRect(Rect(0, 0, 100, 50));
    struct Local {
        Vec2 point;  // in the item's own space
        bool hit;
    } locals[] = {
        {{2, 2}, true},    {{98, 48}, true},  {{50, 25}, true},   {{50, -6}, false},
        {{50, 56}, false}, {{-6, 25}, false}, {{106, 25}, false}, {{80, 56}, false},
    };
    for (const Local& l : locals) {
        SCOPED_TRACE(::testing::Message() << "local " << l.point.x << "," << l.point.y);
        const Vec2 world = a->convertToWorldSpace(l.point);
        // The case tells an exact test from a test on the box around the item.
        if (!l.hit) {
            // Makes sure that a missing point really lies in the box; one outside it would be
            // missed by a rough test too and prove nothing.
            EXPECT_TRUE(box.containsPoint(world));
        }
        activated.clear();
        h.tap(world);
        EXPECT_EQ(!activated.empty(), l.hit);
    }
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuOrReplaceTheScene) {
    // Declared ahead of the item because the callback refers to it. The callback runs at the tap,
    // by which time the menu has been set.
    Menu* menu = nullptr;
    MenuItemImage* closer = MenuItemImage::create("btn/normal.png", "", [&](Ref* sender) {
        activated.push_back("close");
        // This runs while the menu is still handling the touch, so the menu and the item must both
        // last until that is over, although the scene has let them go.
        menu->removeFromParent();
        static_cast<Node*>(sender)->removeFromParent();
    });
    closer->setPosition(200, 300);
    menu = Menu::create({closer});
    scene->addChild(menu);
    h.frames(1);  // the creation references are gone: the scene alone holds the menu
    h.tap(Vec2(200, 300));
    EXPECT_EQ(activated.size(), 1u);
    // A removed menu must also leave the touch dispatcher, or later touches would go to a menu
    // that is gone.
    EXPECT_EQ(h.engine().touches().delegateCount(), 0u);
    h.frames(2);

    MenuItemImage* leaver = MenuItemImage::create("btn/normal.png", "", [&](Ref*) {
        activated.push_back("leave");
        // Goes further than the first callback: the whole scene that holds the menu is replaced
        // from inside its own touch.
        h.engine().runner().replaceScene(Scene::create());
    });
    leaver->setPosition(200, 300);
    scene->addChild(Menu::create({leaver}));
    h.frames(1);
    h.tap(Vec2(200, 300));
    h.frames(2);
    // The log still begins with "close" from the first half, so the last entry is the one to look
    // at.
    EXPECT_EQ(activated.back(), "leave");
    // Only the addresses are compared, as the old scene may be gone by now.
    EXPECT_NE(h.engine().runner().getRunningScene(), scene);
    EXPECT_EQ(h.engine().touches().delegateCount(), 0u);
}

TEST_F(MenuTest, ModalPopUpTakesTouchesFromOlderMenusButNotFromItsOwn) {
    scene->addChild(Menu::create({button("screen", Vec2(200, 300))}));
    // Shows that the button works before the pop-up comes, so that its silence afterwards is the
    // pop-up's doing.
    h.tap(Vec2(200, 300));
    ASSERT_EQ(activated, std::vector<std::string>{"screen"});

    // The pop-up comes later, at the menus' priority, and claims every touch.
    ClaimingLayer* popUp = ClaimingLayer::create(Menu::kHandlerPriority);
    popUp->addChild(Menu::create({button("ok", Vec2(320, 600))}));
    scene->addChild(popUp, 2000);
    activated.clear();
    h.tap(Vec2(200, 300));
    EXPECT_TRUE(activated.empty());
    // The tap on the covered button went to the pop-up, which counts it.
    EXPECT_EQ(popUp->began, 1);
    h.tap(Vec2(320, 600));
    EXPECT_EQ(activated, std::vector<std::string>{"ok"});
    // Still 1: the pop-up's menu was asked before the pop-up itself, so this tap was not added.
    EXPECT_EQ(popUp->began, 1);

    // With the pop-up out of the scene, the same tap must reach the older menu again.
    popUp->removeFromParent();
    activated.clear();
    h.tap(Vec2(200, 300));
    EXPECT_EQ(activated, std::vector<std::string>{"screen"});
}

TEST_F(MenuTest, OneTouchAtATimeAndTopmostItemWins) {
    MenuItemImage* under = button("under", Vec2(200, 300));
    MenuItemImage* over = button("over", Vec2(220, 300));
    scene->addChild(Menu::create({under, over}));
    // The items cover x 150 to 250 and 170 to 270, so 210 is on both, and the one added later has
    // to win.
    h.touchDown(Vec2(210, 300));
    EXPECT_TRUE(over->isSelected());
    EXPECT_FALSE(under->isSelected());
    // At 160 there is only "under", so a menu that followed this finger would show it as selected.
    h.touchDown(Vec2(160, 300), 1);  // a second finger is not the menu's
    EXPECT_FALSE(under->isSelected());
    h.touchUp(Vec2(160, 300), 1);
    h.touchUp(Vec2(210, 300));
    // One entry: the second finger's lift activated nothing and did not end the first touch.
    EXPECT_EQ(activated, std::vector<std::string>{"over"});
}

}  // namespace
}  // namespace tide
