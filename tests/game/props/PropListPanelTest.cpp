/*
 * Drives the menu's prop list as a player does and checks who pays for what, in gold or rubies.
 * The usual path is balances(), which stores money and opens the budgets, then remember() for
 * earlier selections, then build(), where the panel charges those selections, and then taps or
 * money changes from outside. A selection lowers the open budget, while the stored balance pays
 * for it at commitPropBudgets(). The remaining tests cover the random draw and its delayed report,
 * screens laid over the list, and the swap of the pet row.
 */
#include "props/PropListPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"
#include "profile/StoredKeys.h"
#include "props/EmptyPetMenuItem.h"
#include "props/PropItem.h"
#include "props/PropListDataSource.h"
#include "props/PropListLayout.h"
#include "props/PropsController.h"
#include "props/RandomPropItem.h"
#include "support/GameHarness.h"
#include "ui/KKTableView.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace {

using namespace PropListLayout;

// The rows that sell something, from top to bottom, which is also the order in which build()
// charges them. The pet row and the closing row are left out.
constexpr int kPropRows[] = {kAimLineRow,     kFireBubbleRow, kBigSallyRow,
                             kColorBubbleRow, kRandomRow,     kReviveRow};

// Keeps a list rather than the last value, so a test can tell a single report from a repeated one.
struct Listener : RandomActionCallback {
    std::vector<int> reports;
    void onRandomActionFinished(int propType) override { reports.push_back(propType); }
};

// The menu's panel on the generated pack, touched as a player would.
class PropPanel : public ::testing::Test {
  protected:
    PropPanel() {
        h.usePack();
        scene = h.runNewScene();
    }

    tide::SettingsStore& store() { return h.engine().settings(); }
    GameGroup& group() { return *GameGroup::createGameGroup(); }
    // What is left of the open budget after the current selections, not the stored balance; the
    // same goes for rubies().
    int gold() const { return GameGroup::totleGoldToBuyProps; }
    int rubies() const { return GameGroup::totleRubyToBuyProps; }

    // What the menu does when it is built: stored balances, budgets open.
    void balances(int gold, int rubies) {
        // The balances are stored first because openPropBudgets() starts the budgets from them.
        // Opening adds one holder, and the budgets stay open until that holder closes them or they
        // are committed.
        store().setIntegerForKey(StoredKeys::kGold, gold);
        store().setIntegerForKey(StoredKeys::kRubyCount, rubies);
        group().openPropBudgets();
    }
    // Leaves the flag an earlier tap would have left, so it has to be set before build() to be
    // charged there.
    void remember(int kind) { store().setBoolForKey(PropPetKeyTables::propKey(kind), true); }
    bool stored(int kind) { return store().getBoolForKey(PropPetKeyTables::propKey(kind), false); }

    // Stands for the menu being built anew. An earlier panel is removed first, so that two panels
    // do not react to the same taps and money events; pointers to its rows must not be used
    // afterwards. The scene holds the panel, and the raw pointer here only refers to it.
    PropListPanel* build() {
        if (panel) panel->removeFromParentAndCleanup(true);
        panel = PropListPanel::create();
        panel->setPosition(20, 100);
        scene->addChild(panel);
        h.frames(1);
        return panel;
    }

    KKTableView* table() { return panel->getTableView(); }
    // Asks the data source and not the table, so a row scrolled out of view is found as well. Null
    // for a row that is not a PropItem.
    PropItem* row(int index) {
        return dynamic_cast<PropItem*>(panel->getDataSource()->getRow(index));
    }
    float offsetY() { return table()->getContentOffset().y; }
    // Takes a point in the table's view and gives the world position the harness needs for
    // touches.
    tide::Vec2 viewPoint(tide::Vec2 p) { return table()->convertToWorldSpace(p); }

    // Drags the list (from the middle of its view) by `dy` and lets it settle.
    void drag(float dy) {
        // Moves in ten steps of one frame each, so a drag of 200 goes 20 per frame. The last step
        // already reaches the full distance, so lifting the finger adds no movement, and the
        // second afterwards lets the list come to rest.
        const float midY = table()->getViewSize().height / 2;
        tide::Vec2 at = viewPoint({kCellWidth / 2, midY});
        h.touchDown(at);
        h.frames(1);
        for (int i = 1; i <= 10; ++i) {
            h.touchMove({at.x, at.y + dy * i / 10});
            h.frames(1);
        }
        h.frames(3);  // holding still: no coasting
        h.touchUp({at.x, at.y + dy});
        h.advance(1);
    }

    // Scrolls the row into reach if need be, then taps its middle.
    void tapRow(int index) {
        // Drags until the row can be tapped, at most four times, so a list that does not move
        // cannot loop forever. A row the list cannot bring to the middle is still fine once it is
        // in reach.
        const float viewHeight = table()->getViewSize().height;
        for (int tries = 0; tries < 4 && !rowTappable(index, offsetY(), viewHeight); ++tries) {
            // The distance from the row's centre to the middle of the view: with a view 600 high
            // and a centre at 100, the drag is 200.
            drag(viewHeight / 2 - rowCentreInView(index, offsetY()).y);
        }
        ASSERT_TRUE(rowTappable(index, offsetY(), viewHeight)) << "row " << index;
        // The offset is read again here because the drags may have changed it.
        h.tap(viewPoint(rowCentreInView(index, offsetY())));
        h.frames(1);
    }

    bool noticeShown() { return scene->getChildByTag(UIManager::kNotifyTag) != nullptr; }
    void closeNotice() { scene->removeChildByTag(UIManager::kNotifyTag); }

    // An absent icon or texture gives an empty string, so a comparison fails with a readable
    // message instead of a null access. priceText() does the same for a missing label.
    std::string priceIcon(PropItem* item) {
        auto* icon = dynamic_cast<tide::Sprite*>(item->getChildByTag(kPriceIconTag));
        return icon && icon->getTexture() ? icon->getTexture()->name() : "";
    }
    std::string priceText(PropItem* item) {
        auto* label = dynamic_cast<VERORLabel*>(item->getChildByTag(kPriceLabelTag));
        return label ? label->getString() : "";
    }

    // Declared first because the constructor body takes the scene from it; the two pointers below
    // refer to nodes inside that scene.
    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
    PropListPanel* panel = nullptr;
};

// ---- Building: remembered selections -------------------------------------

struct BuildCase {
    // The balances at the start, the flags left from before, and what the budgets and rows should
    // show after one build().
    const char* name;
    int gold, rubies;
    std::vector<int> remembered;
    int goldAfter, rubiesAfter;
    std::vector<int> selectedRows;
    std::vector<int> shownPrices;  // rows 1 to 6
};

class PropPanelBuild : public PropPanel, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(PropPanelBuild, ChargesRememberedSelectionsInRowOrder) {
    const BuildCase& c = GetParam();
    balances(c.gold, c.rubies);
    // The order of this list does not matter: "dropped" names the revive prop first, yet the aim
    // line, higher in the list, is charged first.
    for (int kind : c.remembered) remember(kind);
    build();
    EXPECT_EQ(gold(), c.goldAfter);
    EXPECT_EQ(rubies(), c.rubiesAfter);
    std::vector<int> selected, shown;
    for (int index : kPropRows) {
        if (row(index)->isItemSelected()) selected.push_back(index);
        shown.push_back(row(index)->getShownPrice());
        // Flag and row must agree in both directions, so a selection that could not be paid must
        // also have lost its stored flag.
        EXPECT_EQ(stored(row(index)->getPropType()), row(index)->isItemSelected()) << index;
    }
    EXPECT_EQ(selected, c.selectedRows);
    EXPECT_EQ(shown, c.shownPrices);
}

// In goldThenRubies the first two rows take 500 gold each, which leaves 0, then big Sally takes 1
// ruby and revive 2, so all 3 are gone. Selected rows show what they paid and the others what they
// would cost now. In dropped, 400 gold covers no prop, the aim line takes the single ruby, and
// nothing is left for the 2 rubies of revive.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropPanelBuild,
    ::testing::Values(
        // Nothing remembered: gold prices, except the revive prop beyond 500 gold.
        BuildCase{"none", 500, 0, {}, 500, 0, {}, {500, 500, 500, 500, 500, 2}},
        // Gold first; once short, rubies; the row order decides who pays what.
        BuildCase{"goldThenRubies",
                  1000,
                  3,
                  {kPropAimLine, kPropPowerBubble, kPropBigDuck, kPropRevive},
                  0,
                  0,
                  {kAimLineRow, kFireBubbleRow, kBigSallyRow, kReviveRow},
                  {500, 500, 1, 1, 1, 2}},
        // Neither budget covers it: the selection and its stored flag are dropped.
        BuildCase{"dropped",
                  400,
                  1,
                  {kPropRevive, kPropAimLine},
                  400,
                  0,
                  {kAimLineRow},
                  {1, 1, 1, 1, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows 1000 gold through two rebuilds. Closing without a commit loses the charge, so the budget
// opens at 1000 again and the remembered prop brings it back to 500. The commit then makes 500 the
// stored balance, and the next build charges that down to 0.
TEST_F(PropPanel, SelectionIsChargedAgainWhenTheMenuIsRebuilt) {
    balances(1000, 0);
    build();
    tapRow(kAimLineRow);
    EXPECT_EQ(gold(), 500);
    // The menu goes without a round (nothing paid) and comes back.
    GameGroup::closePropBudgets();
    group().openPropBudgets();
    build();
    EXPECT_TRUE(row(kAimLineRow)->isItemSelected());
    EXPECT_EQ(gold(), 500);
    // A round was started: the props were paid; the next menu pays again.
    group().commitPropBudgets();
    EXPECT_EQ(group().getTotleGold(), 500);
    group().openPropBudgets();
    build();
    EXPECT_TRUE(row(kAimLineRow)->isItemSelected());
    EXPECT_EQ(gold(), 0);
}

// ---- Taps ----------------------------------------------------------------

TEST_F(PropPanel, LastGoldSpentTurnsTheOthersToRubiesAndAShortageNotice) {
    balances(500, 0);
    build();
    tapRow(kAimLineRow);
    ASSERT_TRUE(row(kAimLineRow)->isItemSelected());
    EXPECT_EQ(gold(), 0);
    EXPECT_TRUE(stored(kPropAimLine));
    // The paid row keeps the price it was bought at, although the budget no longer covers it; only
    // rows not yet selected change to rubies.
    EXPECT_EQ(priceIcon(row(kAimLineRow)), kGoldPriceIcon);
    EXPECT_EQ(priceText(row(kAimLineRow)), "500");
    // Revive is checked on its own below because it costs 2 rubies and not 1.
    for (int index : {kFireBubbleRow, kBigSallyRow, kColorBubbleRow, kRandomRow}) {
        EXPECT_EQ(priceIcon(row(index)), kRubyPriceIcon) << index;
        EXPECT_EQ(priceText(row(index)), "1") << index;
    }
    EXPECT_EQ(priceText(row(kReviveRow)), "2");

    // With 0 gold and 0 rubies the tap must change nothing but show the notice: no selection, no
    // stored flag and no budget below zero.
    tapRow(kFireBubbleRow);
    EXPECT_TRUE(noticeShown());
    EXPECT_FALSE(row(kFireBubbleRow)->isItemSelected());
    EXPECT_FALSE(stored(kPropPowerBubble));
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(rubies(), 0);
}

// Starts with 500 gold and 1 ruby, enough for one prop in each currency, so every change of
// payment shows in the two budgets.
TEST_F(PropPanel, BudgetsSwitchBetweenGoldAndRubiesAsPropsComeAndGo) {
    balances(500, 1);
    build();
    tapRow(kAimLineRow);     // gold
    tapRow(kFireBubbleRow);  // gold is gone: a ruby
    EXPECT_EQ(row(kFireBubbleRow)->getPayment().currency, PropPayment::Currency::Ruby);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(rubies(), 0);

    // Giving back the gold-paid prop pays the ruby-paid one in gold.
    tapRow(kAimLineRow);
    // The 500 gold returned by the aim line goes straight to the fire bubble, whose ruby comes
    // back. That is why gold is still 0 while rubies rise to 1.
    EXPECT_FALSE(row(kAimLineRow)->isItemSelected());
    EXPECT_EQ(row(kFireBubbleRow)->getPayment().currency, PropPayment::Currency::Gold);
    EXPECT_EQ(priceText(row(kFireBubbleRow)), "500");
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(rubies(), 1);
    // The freed ruby now prices the rest.
    EXPECT_EQ(priceText(row(kAimLineRow)), "1");

    // With both props given back, the budgets are exactly the starting 500 and 1, so switching
    // currency neither gained nor lost money.
    tapRow(kFireBubbleRow);
    EXPECT_EQ(gold(), 500);
    EXPECT_EQ(rubies(), 1);
    for (int index : kPropRows) EXPECT_FALSE(row(index)->isItemSelected()) << index;
}

// Buys by tapping and then reads the props through the controller, which ties the flags the panel
// stores to those the controller loads. The random row is left out of the taps.
TEST_F(PropPanel, BoughtFlagsAreTheOnesTheRoundLoads) {
    balances(5000, 0);
    build();
    for (int index : {kAimLineRow, kFireBubbleRow, kBigSallyRow, kColorBubbleRow, kReviveRow})
        tapRow(index);
    PropsController& props = *PropsController::createPropsController();
    props.setPropsState(-1);
    EXPECT_TRUE(props.getSightLine());
    EXPECT_TRUE(props.getPowerBubbleProp());
    EXPECT_TRUE(props.getBigDuck());
    EXPECT_TRUE(props.getColorBubbleProp());
    EXPECT_TRUE(props.getReviveProp());
    // Four props at 500 and revive at 1000 leave 2000.
    EXPECT_EQ(gold(), 5000 - 4 * 500 - 1000);
}

// ---- Money from outside the panel ----------------------------------------

TEST_F(PropPanel, OutsideGainsRepriceTheRows) {
    balances(0, 1);
    build();
    tapRow(kAimLineRow);
    ASSERT_EQ(row(kAimLineRow)->getPayment().currency, PropPayment::Currency::Ruby);
    EXPECT_EQ(priceText(row(kFireBubbleRow)), "1");

    // No tap or rebuild follows: changing the balance is enough to make the panel pay again. The
    // aim line moves from its ruby to 500 of the 600 gold, which leaves 100 and frees the ruby.
    group().setTotleGold(600);  // a gift while the menu is up
    EXPECT_EQ(row(kAimLineRow)->getPayment().currency, PropPayment::Currency::Gold);
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(rubies(), 1);
    EXPECT_EQ(priceText(row(kFireBubbleRow)), "1");  // 100 gold does not cover it
    EXPECT_EQ(priceIcon(row(kFireBubbleRow)), kRubyPriceIcon);
}

TEST_F(PropPanel, SpendersCheckThePendingRubiesSoNothingNegativeIsStored) {
    // 7 rubies, five remembered 1-ruby props: 2 rubies left to spend.
    balances(0, 7);
    for (int kind : {kPropAimLine, kPropPowerBubble, kPropBigDuck, kPropColorBubble, kPropRandom})
        remember(kind);
    build();
    EXPECT_EQ(rubies(), 2);
    // The five selections are still pending: the stored balance stays at 7, while the spendable
    // amount is 7 - 5 = 2.
    EXPECT_EQ(group().getRubyCount(), 7);
    EXPECT_EQ(group().getSpendableRubies(), 2);
    // Five carrots for 5 rubies do not fit; two rubies do.
    EXPECT_LT(group().getSpendableRubies(), 5);
    // An outside purchase lowers the stored balance and the open budget together, to 5 and 0. The
    // five props stay covered, and the commit below pays them from the remaining 5, ending at 0.
    group().updateRubyCount(-2);
    EXPECT_EQ(rubies(), 0);
    for (int index : {kAimLineRow, kFireBubbleRow, kBigSallyRow, kColorBubbleRow, kRandomRow})
        EXPECT_TRUE(row(index)->isItemSelected()) << index;
    group().commitPropBudgets();
    EXPECT_EQ(group().getRubyCount(), 0);
    EXPECT_EQ(group().getSpendableRubies(), 0);  // closed: the stored balance
}

// Opening is counted: two menus hold the budgets here, so the first close leaves them open with
// the 500 already spent on the aim line. After the second close the spendable gold is the stored
// 1000 again.
TEST_F(PropPanel, BudgetsStayOpenWhileAnyMenuHoldsThem) {
    balances(1000, 0);          // the menu on screen
    group().openPropBudgets();  // its replacement is built before it goes
    build();
    tapRow(kAimLineRow);
    GameGroup::closePropBudgets();  // the old menu goes
    EXPECT_TRUE(GameGroup::arePropBudgetsOpen());
    EXPECT_EQ(group().getSpendableGold(), 500);
    GameGroup::closePropBudgets();
    EXPECT_FALSE(GameGroup::arePropBudgetsOpen());
    EXPECT_EQ(group().getSpendableGold(), 1000);  // nothing was committed
}

// The aim line holds the single ruby as a pending charge when the stored one is spent elsewhere.
// The prop can no longer be paid, so it is deselected and its flag cleared, and the commit leaves
// 0 instead of -1.
TEST_F(PropPanel, AnOverdrawnBudgetIsPaidAgainOrDropped) {
    // A spender that ignored the pending balance took the last ruby.
    balances(0, 1);
    build();
    tapRow(kAimLineRow);
    group().updateRubyCount(-1);
    EXPECT_FALSE(row(kAimLineRow)->isItemSelected());
    EXPECT_FALSE(stored(kPropAimLine));
    EXPECT_EQ(rubies(), 0);
    group().commitPropBudgets();
    EXPECT_EQ(group().getRubyCount(), 0);
}

// ---- The random row ------------------------------------------------------

TEST_F(PropPanel, RandomDrawShowsThePropForHalfASecondThenReports) {
    // The random prop is remembered and paid with the 500 gold during build(), so the draw itself
    // has nothing left to charge.
    balances(500, 0);
    remember(kPropRandom);
    build();
    RandomPropItem* random = panel->getRandomPropItem();
    ASSERT_NE(random, nullptr);
    Listener listener;
    random->setActionCallback(&listener);
    random->playRandomAction();
    // Drawing changes the row's prop type at once; the report comes later and must carry this same
    // value.
    const int drawn = random->getPropType();
    EXPECT_GE(drawn, kPropTime);
    EXPECT_LE(drawn, kPropScore20);
    auto* icon = dynamic_cast<tide::Sprite*>(random->getChildByTag(kIconTag));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getTexture(), nullptr);
    EXPECT_EQ(icon->getTexture()->name(), random->getPropsData()->getPropIconPth());
    EXPECT_EQ(priceText(random), "1");  // the gold went on it: shown in rubies
    EXPECT_EQ(gold(), 0);               // nothing charged again

    // Checks just before and just after the show time: nothing 0.05 seconds early, one report 0.05
    // seconds late. The extra second shows that it does not repeat.
    h.advance(RandomPropItem::kShowSeconds - 0.05);
    EXPECT_TRUE(listener.reports.empty());
    h.advance(0.1);
    EXPECT_EQ(listener.reports, std::vector<int>{drawn});
    h.advance(1);
    EXPECT_EQ(listener.reports.size(), 1u);
}

// After the draw the row shows 1 ruby although it was bought with gold, so a refund based on the
// shown price or on the drawn type would go wrong. Both passes must give back 500 gold and no
// ruby.
TEST_F(PropPanel, RefundAfterTheDrawReturnsTheCurrencyPaid) {
    for (bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored" : "not restored");
        balances(500, 0);
        // Needed in both passes, because the refund at the end of the first clears the flag.
        remember(kPropRandom);
        build();
        RandomPropItem* random = panel->getRandomPropItem();
        random->playRandomAction();
        if (restored) {
            random->restore();
            EXPECT_EQ(random->getPropType(), kPropRandom);
            EXPECT_EQ(priceText(random), "500");
        }
        // Lets the show time run out before the row is tapped.
        h.advance(1);
        tapRow(kRandomRow);
        EXPECT_FALSE(random->isItemSelected());
        EXPECT_FALSE(stored(kPropRandom));
        // Without restore() this is the drawn prop, which must not end up flagged as bought; after
        // restore() it is the random prop again.
        EXPECT_FALSE(stored(random->getPropType()));
        EXPECT_EQ(gold(), 500);
        EXPECT_EQ(rubies(), 0);
    }
}

// Restoring before the show time ends has to cancel the waiting report. The second draw shows that
// the cancel affects that one report and not later ones.
TEST_F(PropPanel, RestoreStopsAPendingReport) {
    balances(500, 0);
    remember(kPropRandom);
    build();
    Listener listener;
    RandomPropItem* random = panel->getRandomPropItem();
    random->setActionCallback(&listener);
    random->playRandomAction();
    random->restore();
    h.advance(1);
    EXPECT_TRUE(listener.reports.empty());
    // A later start draws again.
    random->playRandomAction();
    h.advance(1);
    EXPECT_EQ(listener.reports.size(), 1u);
}

TEST_F(PropPanel, RandomRowIsFoundAndShownWhenScrolledOutOfView) {
    balances(500, 0);
    remember(kPropRandom);
    build();
    // Scrolled past its foot, beyond what a drag would leave: row 5 has no cell.
    table()->setContentOffset({0, -(kRandomRow + 1) * kCellHeight - 10});
    // Makes sure the row has no cell, so the lookup below cannot depend on what the table shows.
    ASSERT_EQ(table()->cellAtIndex(kRandomRow), nullptr);
    RandomPropItem* random = panel->getRandomPropItem();
    ASSERT_NE(random, nullptr);
    Listener listener;
    random->setActionCallback(&listener);
    random->playRandomAction();
    // Playing the draw scrolls the row back into view. Its item is then part of the running scene,
    // and the report arrives on time as for a visible row.
    EXPECT_NE(table()->cellAtIndex(kRandomRow), nullptr);
    EXPECT_TRUE(random->isRunning());
    h.advance(RandomPropItem::kShowSeconds + 0.05);
    EXPECT_EQ(listener.reports.size(), 1u);
}

// ---- Covered by other screens ---------------------------------------------

TEST_F(PropPanel, LargeOverlaysTurnTheTableOffUntilTheLastOneCloses) {
    balances(5000, 0);
    build();
    tide::Broadcasts& broadcasts = h.engine().broadcasts();
    // The state is set before the event is posted, so a listener that reads it on the event sees
    // the new value.
    group().setPetListShowing(true);
    broadcasts.post(GameEvents::kShowPetList);
    group().setBuyBambooShowing(true);
    broadcasts.post(GameEvents::kShowBambooShop);

    const float before = offsetY();
    drag(200);
    EXPECT_EQ(offsetY(), before);
    // A plain tap instead of tapRow(), which may first try to drag a list that is switched off
    // here.
    h.tap(viewPoint(rowCentreInView(kAimLineRow, offsetY())));
    EXPECT_FALSE(row(kAimLineRow)->isItemSelected());

    // One of two overlays closes. The list must stay off, so a close event alone does not turn it
    // on again while the other one is showing.
    group().setPetListShowing(false);
    broadcasts.post(GameEvents::kDisposePetList);
    drag(200);
    EXPECT_EQ(offsetY(), before);  // the carrot shop is still up

    group().setBuyBambooShowing(false);
    broadcasts.post(GameEvents::kDisposeBambooShop);
    drag(200);
    EXPECT_NE(offsetY(), before);
    tapRow(kAimLineRow);
    EXPECT_TRUE(row(kAimLineRow)->isItemSelected());
}

// With no money at all the first tap brings up the notice, and the same drag that moves an
// uncovered list must leave the offset as it was.
TEST_F(PropPanel, ShortageNoticeKeepsTheListStill) {
    balances(0, 0);
    build();
    tapRow(kAimLineRow);
    ASSERT_TRUE(noticeShown());
    const float before = offsetY();
    drag(200);
    EXPECT_EQ(offsetY(), before);
}

// ---- The pet row and the closing row -------------------------------------

TEST_F(PropPanel, PetChangeSwapsTheLastRowInItsCell) {
    balances(0, 0);
    build();
    // Without a pet the row holds the empty pet item; both it and the cell are kept to compare
    // with after the event.
    MenuItem* old = panel->getDataSource()->getRow(kPetRow);
    ASSERT_NE(dynamic_cast<EmptyPetMenuItem*>(old), nullptr);
    tide::TableViewCell* cell = table()->cellAtIndex(kPetRow);
    ASSERT_NE(cell, nullptr);  // the top of the list is shown first
    h.engine().broadcasts().post(GameEvents::kPetMenuItemChanged);
    MenuItem* fresh = panel->getDataSource()->getRow(kPetRow);
    EXPECT_NE(fresh, old);
    // The cell fetched before the event now holds the new item, so the row was exchanged in place.
    EXPECT_EQ(cell->getChildByTag(kRowTag), fresh);
    EXPECT_EQ(fresh->getPropType(), kPropNone);
    // Taps on the pet and closing rows buy nothing and leave the list as it is.
    tapRow(kPetRow);
    tapRow(kEndRow);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(panel->getDataSource()->getRow(kPetRow), fresh);
}

// Goes through the states that load pictures and texts: gold and ruby prices, selected and
// unselected rows, the pet and closing rows and a drawn prop. The random row is already selected
// by build(), so its tap in the loop gives it back.
TEST_F(PropPanel, PackHasEveryPictureAndTextThePanelUses) {
    balances(5000, 10);
    remember(kPropRandom);
    build();
    for (int index : kPropRows) tapRow(index);
    tapRow(kPetRow);
    tapRow(kEndRow);
    panel->getRandomPropItem()->playRandomAction();
    h.advance(1);
    // Whole resources and single frames are counted apart, so both counts have to be zero.
    EXPECT_EQ(h.engine().resources().missingCount(), 0u);
    EXPECT_EQ(h.engine().frames().missingFrameCount(), 0u);
}

}  // namespace
