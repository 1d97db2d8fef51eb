/*
 * Checks keyboard focus over menus and tables: which targets can be reached, in what order Tab and
 * the arrows visit them, and when a press turns into a tap. Tests place named buttons, drive one
 * KeyboardFocus by next, move and press, and read the result back through two maps, one from node
 * to name and one counting presses. A newly shown focus takes no press until stepFrame has run
 * kSettleFrames times, so tests that expect a tap run those frames first. The rest covers the ring
 * drawn round the focus, pop-ups, a screen's default button and table rows.
 */
#include "engine/widgets/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/TableView.h"
#include "support/ClaimingLayer.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

// A screen of named 100 x 60 buttons; presses are counted by name.
class KeyboardFocusTest : public ::testing::Test {
  protected:
    void SetUp() override { scene = harness.runNewScene(); }

    MenuItem* button(Menu* menu, const std::string& name, Vec2 at) {
        // The count is made on the first press, so a button that was never pressed has no entry
        // and presses.empty() means that nothing was tapped.
        MenuItem* item = MenuItem::create([this, name](Ref*) { ++presses[name]; });
        item->setContentSize(Size(100, 60));
        item->setPosition(at);
        menu->addChild(item);
        // Registered by address so that focusedName() and candidateNames() can turn a node back
        // into its name.
        names[item] = name;
        return item;
    }
    Menu* menuOn(Node* parent) {
        Menu* menu = Menu::create();
        parent->addChild(menu);
        return menu;
    }
    std::string focusedName() const {
        // With nothing focused the lookup is for null, which is never a key, so the answer is the
        // empty name.
        auto it = names.find(focus.focused());
        return it == names.end() ? "" : it->second;
    }
    std::vector<std::string> candidateNames() const {
        std::vector<std::string> out;
        // at() throws for a node that button() did not make, so an unexpected candidate fails the
        // test instead of passing unnamed.
        for (const FocusTarget& t : focus.candidates()) out.push_back(names.at(t.node));
        return out;
    }

    test::EngineHarness harness;
    Scene* scene = nullptr;
    KeyboardFocus focus;
    // The nodes are not owned here. The pointers serve as keys and are never followed, so an entry
    // may outlast its button.
    std::map<const Node*, std::string> names;
    std::map<std::string, int> presses;
};

// Two rows: a, b, c across the top (b a little lower: still the same row),
// d below the middle; e is disabled and f hidden.
TEST_F(KeyboardFocusTest, TabAndArrowsGoInScreenOrder) {
    Menu* menu = menuOn(scene);
    // The buttons are added out of screen order, so a list in order of adding would give d, c, a,
    // b and fail.
    button(menu, "d", {320, 300});
    button(menu, "c", {520, 600});
    button(menu, "a", {120, 600});
    button(menu, "b", {320, 590});
    button(menu, "e", {320, 100})->setEnabled(false);
    button(menu, "f", {520, 100})->setVisible(false);
    EXPECT_EQ(candidateNames(), (std::vector<std::string>{"a", "b", "c", "d"}));

    const struct {
        const char* what;
        KeyCode key;
        bool shift;
        const char* then;
    } steps[] = {
        {"the first key focuses the first", KeyCode::Tab, false, "a"},
        {"tab", KeyCode::Tab, false, "b"},
        {"right", KeyCode::Right, false, "c"},
        {"nothing right of c", KeyCode::Right, false, "c"},
        {"down from c goes to d", KeyCode::Down, false, "d"},
        {"up from d: b is straight above", KeyCode::Up, false, "b"},
        {"left", KeyCode::Left, false, "a"},
        {"shift-tab wraps to the last", KeyCode::Tab, true, "d"},
        {"tab wraps to the first", KeyCode::Tab, false, "a"},
    };
    // Each step starts from the focus the last one left, so the rows of the table depend on their
    // order.
    for (const auto& s : steps) {
        if (s.key == KeyCode::Tab)
            focus.next(s.shift);
        else
            focus.move(s.key);
        EXPECT_EQ(focusedName(), s.then) << s.what;
    }
    EXPECT_TRUE(presses.empty()) << "moving presses nothing";
}

TEST_F(KeyboardFocusTest, APressTapsOnlyTheFocusedButton) {
    Menu* menu = menuOn(scene);
    button(menu, "a", {120, 600});
    button(menu, "b", {320, 600});
    // With no focus yet, press() puts it on the first candidate and returns false, as no tap was
    // made.
    EXPECT_FALSE(focus.press()) << "nothing focused: the press only shows the focus";
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(focusedName(), "a");
    focus.move(KeyCode::Right);
    EXPECT_FALSE(focus.press()) << "a focus that has just appeared takes no press yet";
    EXPECT_TRUE(presses.empty());
    // The wait belongs to the button now focused, b, which the move above has just reached.
    for (int i = 0; i < KeyboardFocus::kSettleFrames; ++i) focus.stepFrame();
    EXPECT_TRUE(focus.press());
    EXPECT_EQ(presses, (std::map<std::string, int>{{"b", 1}}));
    // press() begins and ends its touch within the one call, so no finger is left down to block
    // later touches.
    EXPECT_EQ(harness.engine().touches().activeTouchCount(), 0u) << "the tap is over";
}

TEST_F(KeyboardFocusTest, APopUpLeavesOnlyItsOwnButtons) {
    Menu* below = menuOn(scene);
    button(below, "under", {320, 600});
    focus.next(false);
    ASSERT_EQ(focusedName(), "under");

    // A pop-up claims every touch at the menus' priority; its menu, newer, comes first.
    auto* popUp = test::ClaimingLayer::create(Menu::kHandlerPriority);
    scene->addChild(popUp);
    button(menuOn(popUp), "ok", {320, 400});
    EXPECT_EQ(candidateNames(), (std::vector<std::string>{"ok"}));
    // The focus was set before the pop-up came; this step checks it again and drops it, as "under"
    // is no longer a candidate.
    focus.stepFrame();
    EXPECT_EQ(focus.focused(), nullptr) << "the covered button lost the focus";
    // With the focus gone, this press works like a first one: it shows the focus on "ok" and taps
    // nothing. The frames below then let it settle.
    EXPECT_FALSE(focus.press());
    EXPECT_TRUE(presses.empty()) << "a press over a pop-up never reaches what lies under it";
    for (int i = 0; i < KeyboardFocus::kSettleFrames; ++i) focus.stepFrame();
    EXPECT_TRUE(focus.press());
    EXPECT_EQ(presses, (std::map<std::string, int>{{"ok", 1}}));
    EXPECT_EQ(popUp->began, 0) << "the pop-up's own button took the tap";
}

TEST_F(KeyboardFocusTest, TheRingFramesTheFocusedButtonOnTopAndGoesWithIt) {
    Menu* menu = menuOn(scene);
    MenuItem* a = button(menu, "a", {120, 600});
    EXPECT_EQ(focus.ring(), nullptr);
    focus.next(false);
    Node* ring = focus.ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getParent(), scene);
    EXPECT_EQ(scene->getChildren().back().get(), ring) << "drawn above everything";
    const Rect box = ring->boundingBox();
    // A 100 x 60 button centred on (120, 600) reaches from (70, 570) to (170, 630), so the ring's
    // box has to hold both corners.
    EXPECT_TRUE(box.containsPoint(Vec2(70, 570)) && box.containsPoint(Vec2(170, 630)));

    a->setPosition(Vec2(400, 200));
    // The ring is moved by stepFrame, so the new position is looked at after one frame.
    focus.stepFrame();
    EXPECT_TRUE(ring->boundingBox().containsPoint(Vec2(400, 200))) << "it follows the button";
    a->removeFromParent();
    // The button has left the scene, and this step has to let go of both the focus and the ring.
    focus.stepFrame();
    EXPECT_EQ(focus.focused(), nullptr);
    EXPECT_EQ(focus.ring(), nullptr);
    // Showing the ring asked for no picture that could not be found.
    EXPECT_EQ(harness.engine().missingResourceCount(), 0u);
}

// A screen's safe answer is where the focus starts, whichever key shows it;
// with none (or none that can be tapped) it starts as it always did.
TEST_F(KeyboardFocusTest, AFocusStartsOnTheScreensDefaultElseInScreenOrder) {
    enum class Default { None, Shown, Disabled };
    const struct {
        const char* what;
        Default safe;
        KeyCode key;  // Tab, an arrow, or Space for a press
        bool shift;
        const char* starts;
    } cases[] = {
        {"tab goes to the default", Default::Shown, KeyCode::Tab, false, "close"},
        {"shift-tab too", Default::Shown, KeyCode::Tab, true, "close"},
        {"an arrow too", Default::Shown, KeyCode::Left, false, "close"},
        {"a press only shows it", Default::Shown, KeyCode::Space, false, "close"},
        {"no default: tab, the first", Default::None, KeyCode::Tab, false, "buy"},
        {"no default: shift-tab, the last", Default::None, KeyCode::Tab, true, "more"},
        {"no default: an arrow, the first", Default::None, KeyCode::Down, false, "buy"},
        {"no default: a press, the first", Default::None, KeyCode::Space, false, "buy"},
        {"a disabled default is no candidate", Default::Disabled, KeyCode::Tab, false, "buy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene = harness.runNewScene();
        harness.frames(1);
        // One KeyboardFocus serves all the cases. Without this, a case could begin with the focus
        // the last one left and would not test where a focus starts.
        focus.clear();
        Menu* menu = menuOn(scene);
        // Buy first in screen order, as on the revive panel.
        button(menu, "buy", {120, 600});
        MenuItem* close = button(menu, "close", {320, 600});
        button(menu, "more", {320, 400});
        if (c.safe != Default::None) close->setKeyboardDefault(true);
        // The button keeps its default mark while disabled, so this case shows that a default must
        // also be a candidate; the focus falls back to "buy".
        if (c.safe == Default::Disabled) close->setEnabled(false);
        if (c.key == KeyCode::Tab)
            focus.next(c.shift);
        else if (c.key == KeyCode::Space)
            EXPECT_FALSE(focus.press());
        else
            focus.move(c.key);
        EXPECT_EQ(focusedName(), c.starts);
        EXPECT_NE(focus.ring(), nullptr);
        // This holds for the Space case too, where press() was called but only brought up the
        // focus.
        EXPECT_TRUE(presses.empty()) << "showing the focus presses nothing";
        // Once settled, a press taps the button it started on.
        for (int i = 0; i < KeyboardFocus::kSettleFrames; ++i) focus.stepFrame();
        EXPECT_TRUE(focus.press());
        EXPECT_EQ(presses, (std::map<std::string, int>{{c.starts, 1}}));
        presses.clear();
        // The next case builds new buttons, so the addresses of the old ones are dropped along
        // with their names.
        names.clear();
    }
}

// Rows of a table, tapped through the table.
class Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    Size cellSizeForTable(TableView*) override { return Size(300, 100); }
    // Takes a cell the table has finished with when there is one, and makes a new one otherwise.
    // The cell is left blank, as the test looks only at row numbers.
    TableViewCell* tableCellAtIndex(TableView* table, size_t) override {
        TableViewCell* cell = table->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }
    size_t numberOfCellsInTableView(TableView*) override { return 5; }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
    // Row numbers in the order the table reported the touches.
    std::vector<size_t> touched;
};

TEST_F(KeyboardFocusTest, TableRowsInViewAreReachedAndTappedThroughTheTable) {
    Rows rows;
    TableView* table = TableView::create(&rows, Size(300, 250));
    table->setDelegate(&rows);
    table->setFillOrder(TableView::FillOrder::TopDown);
    table->setPosition(Vec2(100, 100));
    scene->addChild(table);
    // Gives the table a frame in the running scene before its rows are asked for.
    harness.frames(1);
    const std::vector<FocusTarget> targets = focus.candidates();
    // A view 250 high over rows of 100 shows two whole rows and half of a third.
    ASSERT_EQ(targets.size(), 3u) << "the rows in view, the half-shown one too";
    // The first call shows the focus on row 0 and the second moves it to row 1, the row expected
    // below.
    focus.next(false);
    focus.next(false);
    for (int i = 0; i < KeyboardFocus::kSettleFrames; ++i) focus.stepFrame();
    EXPECT_TRUE(focus.press());
    EXPECT_EQ(rows.touched, (std::vector<size_t>{1})) << "the second row from the top";
    // The scene still holds the table when rows goes out of scope at the end of this test, so the
    // table must not keep it as its delegate.
    table->setDelegate(nullptr);
}

}  // namespace
}  // namespace tide
