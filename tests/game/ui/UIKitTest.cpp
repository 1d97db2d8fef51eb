/*
 * Drives the shared UI pieces on a running scene and checks what a player would see or touch:
 * panel and label layout, the button press effect, the modal notice and the table's touch reports.
 * Layout tests register pictures of known size and compare the resulting sizes and positions with
 * sums of those numbers. Interaction tests send touches through the harness and then step frames,
 * since a button's callback comes only after its press effect has played. Results are read from
 * local counters, the recorded sounds or the shared round data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/services/RecordingAudioEngine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "profile/GameEvents.h"
#include "round/GameData.h"
#include "support/CaseName.h"
#include "support/GameHarness.h"
#include "ui/ActionFactory.h"
#include "ui/KKTableView.h"
#include "ui/LevelLabel.h"
#include "ui/NotifiLayer.h"
#include "ui/VERORLabel.h"

namespace {

class UIKit : public ::testing::Test {
  protected:
    // These sizes are the numbers behind the layout checks: the panel's bottom, middle and top
    // pieces are 40, 30 and 50 high. The pictures are registered before the scene runs, so tests
    // can build widgets at once.
    UIKit() {
        h.assets().picture("btn/bgdown.png", 500, 40);
        h.assets().picture("btn/bgmiddle.png", 480, 30);
        h.assets().picture("btn/bgtop.png", 500, 50);
        h.assets().picture("btn/close.png", 60, 60);
        h.assets().picture("btn/redBtn.png", 200, 80);
        h.assets().picture("btn/ok.png", 80, 40);
        h.assets().text("effect/android/bubble_btn.ogg", "ogg");
        scene = h.runNewScene();
    }
    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
};

// With three middles the panel is 40 + 90 + 50 = 180 high. Its children are in stacking order: the
// bottom, middles at y 40, 70 and 100, then the top at 130. The middles are placed by x 250, half
// the panel's width, but the top by x 0.
TEST_F(UIKit, PanelStacksBottomMiddlesAndTop) {
    tide::Node* panel = ActionFactory::getInstance()->getUIBgSprite(3);
    EXPECT_EQ(panel->getContentSize(), tide::Size(500, 40 + 3 * 30 + 50));
    const auto& parts = panel->getChildren();
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[1]->getPosition(), tide::Vec2(250, 40));
    EXPECT_EQ(parts[3]->getPosition(), tide::Vec2(250, 100));
    EXPECT_EQ(parts[4]->getPosition(), tide::Vec2(0, 130));
    // The table background is the same stack with 14 middles, 40 + 420 + 50 = 510 high.
    EXPECT_EQ(ActionFactory::getInstance()->getTableViewUIBgSprite()->getContentSize().height,
              40 + 14 * 30 + 50);
}

TEST_F(UIKit, PressEffectClicksScalesAndThenCalls) {
    tide::Node* button = tide::Node::create();
    scene->addChild(button);
    int calls = 0;
    button->runAction(ActionFactory::getInstance()->createButtonScaleAction([&] { ++calls; }));
    auto& audio = static_cast<tide::RecordingAudioEngine&>(h.engine().audio());
    // No frame has run yet, so the click must sound at the press itself and not when the effect
    // ends.
    ASSERT_FALSE(audio.playedEffects().empty());
    EXPECT_EQ(audio.playedEffects().back(), "effect/android/bubble_btn.ogg");
    // Six frames of 1/60 s take the button to its largest scale, and six more bring it back. The
    // callback belongs to the end of the whole 0.2 s, so it must not have run at the halfway
    // point.
    h.frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.2f);
    EXPECT_EQ(calls, 0);
    h.frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(calls, 1);
}

struct GlyphCase {
    char c;
    int style;
    const char* image;
};

class VERORGlyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(VERORGlyphs, PictureNamePerCharacterAndStyle) {
    EXPECT_EQ(VERORLabel::characterImage(GetParam().c, GetParam().style), GetParam().image);
}

// The style chooses the prefix and the character the rest: '7' in style 3 gives font/y7.png.
// Punctuation is spelled as a word, so ',' in style 1 gives font/b_comma.png. A new style or
// character needs its picture name to follow this pattern.
INSTANTIATE_TEST_SUITE_P(Table, VERORGlyphs,
                         ::testing::Values(GlyphCase{'7', 3, "font/y7.png"},
                                           GlyphCase{'0', 0, "font/w0.png"},
                                           GlyphCase{',', 1, "font/b_comma.png"},
                                           GlyphCase{'%', 2, "font/r_percent.png"},
                                           GlyphCase{':', 4, "font/y_g_sem.png"},
                                           GlyphCase{'+', 6, "font/bk_plus.png"},
                                           GlyphCase{'(', 7, "font/gray_left.png"},
                                           GlyphCase{')', 0, "font/w_right.png"},
                                           GlyphCase{'*', 0, "font/w_chenghao.png"},
                                           GlyphCase{'.', 0, "font/w_dunhao.png"}),
                         [](const auto& info) { return tide::test::caseName(info.param.image); });

TEST_F(UIKit, VERORLabelLaysCharactersSideBySideAndReanchorsOnChange) {
    h.assets().picture("font/y1.png", 20, 30);
    h.assets().picture("font/y2.png", 24, 34);
    h.assets().picture("font/y_comma.png", 8, 10);
    VERORLabel* label = VERORLabel::create("12", 3);
    label->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    // The widths add up, 20 + 24 = 44, and the height is that of the tallest character, 34. The
    // second character starts where the first ends, at x 20.
    EXPECT_EQ(label->getContentSize(), tide::Size(44, 34));
    EXPECT_EQ(label->getChildren()[1]->getPosition(), tide::Vec2(20, 0));
    label->setString("1,21");
    // The new text is 20 + 8 + 24 + 20 = 72 wide. With the anchor in the middle and the label at
    // the origin, its left edge must move to -36; an offset kept from the old width would give
    // -22.
    EXPECT_EQ(label->getContentSize(), tide::Size(72, 34));
    EXPECT_EQ(label->getChildrenCount(), 4u);
    EXPECT_NEAR(label->boundingBox().minX(), -36, 1e-3);
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

TEST_F(UIKit, LevelBadgeShowsTheNumberUpToNineAndMaxAbove) {
    h.assets().picture("level_label.png", 50, 50);
    h.assets().picture("level_number.png", 280, 50);
    h.assets().picture("btn/MAX2.png", 60, 30);
    LevelLabel* badge = LevelLabel::create(9);
    // The digit strip is 280 wide, and one digit takes a tenth of it, 28. From level 10 on, the 60
    // wide MAX picture takes the digit's place beside the badge.
    EXPECT_EQ(badge->getContentSize(), tide::Size(50 + 28, 50));
    badge->setLevel(10);
    EXPECT_EQ(badge->getContentSize(), tide::Size(50 + 60, 50));
    int shown = 0;
    // Only visible children count, so a digit that is hidden but still attached does not fail the
    // check.
    for (const auto& child : badge->getChildren()) shown += child->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 2);  // the badge and MAX
}

// A layer below the notice that counts what reaches it.
struct Screen : tide::Layer {
    int touches = 0;
    bool onTouchBegan(const tide::Touch&) override {
        ++touches;
        return true;
    }
};

// Taps the same screen button while the notice is up and again after it has closed. The second tap
// has to work, which shows that the notice blocked the first one and that the point was not simply
// off the button.
TEST_F(UIKit, NoticeIsModalButItsOwnButtonsWork) {
    Screen* below = tide::createAutoreleased<Screen>();
    below->setTouchEnabled(true);
    scene->addChild(below);
    int menuPresses = 0;
    tide::MenuItemImage* screenButton = tide::MenuItemImage::create(
        "btn/close.png", "btn/close.png", [&](tide::Ref*) { ++menuPresses; });
    screenButton->setPosition(100, 100);
    scene->addChild(tide::Menu::create({screenButton}));

    int heard = 0;
    tide::Subscription listening =
        h.engine().broadcasts().observe(GameEvents::kRubyNotEnough, [&](tide::Ref*) { ++heard; });
    // The test holds its own reference, so the notice can still be asked for its parent after it
    // has taken itself off the scene.
    tide::RefPtr<NotifiLayer> notice =
        NotifiLayer::create("金币不足", true, GameEvents::kRubyNotEnough);
    scene->addChild(notice.get(), 2000);

    h.tap(tide::Vec2(100, 100));  // the screen's button under the veil
    h.tap(tide::Vec2(10, 900));
    EXPECT_EQ(menuPresses, 0);
    EXPECT_EQ(below->touches, 0);

    // OK sits at (panel width / 2, 100) in the panel, which is centred on the screen.
    const tide::Size panel = ActionFactory::getInstance()->getNormalUIBgSprite(2)->getContentSize();
    const tide::Vec2 ok(320, 480 - panel.height / 2 + 100);
    h.tap(ok);
    // The 0.2 s press effect has to finish before the event is sent and the notice leaves; 0.25 s
    // is 15 frames against the 12 it needs.
    h.advance(0.25);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(notice->getParent(), nullptr);
    h.tap(tide::Vec2(100, 100));
    EXPECT_EQ(menuPresses, 1);
}

TEST_F(UIKit, NoticeWithoutOkClosesOnlyByItsCloseButton) {
    tide::RefPtr<NotifiLayer> notice = NotifiLayer::create("再试一次", false);
    scene->addChild(notice.get(), 2000);
    h.tap(tide::Vec2(320, 480));
    h.advance(0.3);
    EXPECT_NE(notice->getParent(), nullptr);
    const tide::Size panel = ActionFactory::getInstance()->getNormalUIBgSprite(2)->getContentSize();
    // The close button is reached 20 left of the panel's right edge, at the height of its top
    // edge.
    h.tap(tide::Vec2(320 - panel.width / 2 + panel.width - 20, 480 + panel.height / 2));
    h.advance(0.3);
    EXPECT_EQ(notice->getParent(), nullptr);
    // The scene has no other touch receiver here, so a count of zero means the closed notice has
    // left none of its own registered.
    EXPECT_EQ(h.engine().touches().delegateCount(), 0u);
}

TEST_F(UIKit, NoticeKeepsTheScreenBelowCoveredUntilItsPressEnds) {
    Screen* below = tide::createAutoreleased<Screen>();
    below->setTouchEnabled(true);
    scene->addChild(below);
    tide::RefPtr<NotifiLayer> notice = NotifiLayer::create("再试一次", false);
    scene->addChild(notice.get(), 2000);
    const tide::Size panel = ActionFactory::getInstance()->getNormalUIBgSprite(2)->getContentSize();
    h.tap(tide::Vec2(320 - panel.width / 2 + panel.width - 20, 480 + panel.height / 2));

    // The press plays for 0.2 s; a tap meanwhile still lands on the notice.
    h.advance(0.1);
    ASSERT_NE(notice->getParent(), nullptr);
    h.tap(tide::Vec2(10, 900));
    EXPECT_EQ(below->touches, 0);

    // Together with the 0.1 s before it, this passes the end of the press. The same tap that the
    // notice swallowed must now reach the layer below, once.
    h.advance(0.2);
    EXPECT_EQ(notice->getParent(), nullptr);
    h.tap(tide::Vec2(10, 900));
    EXPECT_EQ(below->touches, 1);
}

// Serves three rows of 100, which exactly fill the 300 high tables below, and remembers the index
// of the last row touched. It stays -1 until a touch counts as a tap.
struct Rows : tide::TableViewDataSource, tide::TableViewDelegate {
    int tapped = -1;
    tide::Size cellSizeForTable(tide::TableView*) override { return tide::Size(400, 100); }
    size_t numberOfCellsInTableView(tide::TableView*) override { return 3; }
    tide::TableViewCell* tableCellAtIndex(tide::TableView* table, size_t) override {
        tide::TableViewCell* cell = table->dequeueCell();
        return cell ? cell : tide::TableViewCell::create();
    }
    void tableCellTouched(tide::TableView*, tide::TableViewCell* cell) override {
        tapped = static_cast<int>(cell->getIdx());
    }
};

TEST_F(UIKit, TappingTableRemembersWhereTheTouchBeganAndEnded) {
    Rows rows;
    KKTableView* table = KKTableView::createKK(&rows, tide::Size(400, 300));
    // As the pet list keeps it: the round data's table touch point.
    table->setTouchPointListener(
        [](tide::Vec2 at) { GameData::createGameData()->setTableTouchPoint(at); });
    table->setDelegate(&rows);
    table->setPosition(100, 200);
    scene->addChild(table);
    // The finger moves by 2 in each direction between down and up. Both points must be reported,
    // and the small movement must still count as a tap on a row.
    h.touchDown(tide::Vec2(150, 260));
    EXPECT_EQ(GameData::createGameData()->getTableTouchPoint(), tide::Vec2(150, 260));
    h.touchUp(tide::Vec2(152, 262));
    EXPECT_EQ(GameData::createGameData()->getTableTouchPoint(), tide::Vec2(152, 262));
    EXPECT_GE(rows.tapped, 0);

    // A hidden table must ignore the touch, so the stored point stays at the last one reported
    // while it was visible.
    table->setVisible(false);
    h.touchDown(tide::Vec2(300, 300));
    EXPECT_EQ(GameData::createGameData()->getTableTouchPoint(), tide::Vec2(152, 262));
    h.touchUp(tide::Vec2(300, 300));
}

TEST_F(UIKit, TableTellsTheEndPointBeforeTheTapAndNobodyWithoutAListener) {
    // Notes how many points the listener had received when the tap arrived. Two means that both
    // the start and the end were reported first, so a tap handler can rely on the end point.
    struct HeardRows : Rows {
        std::vector<tide::Vec2>* heard = nullptr;
        size_t heardAtTap = 0;
        void tableCellTouched(tide::TableView* t, tide::TableViewCell* cell) override {
            heardAtTap = heard->size();
            Rows::tableCellTouched(t, cell);
        }
    };
    std::vector<tide::Vec2> heard;
    HeardRows rows;
    rows.heard = &heard;
    KKTableView* table = KKTableView::createKK(&rows, tide::Size(400, 300));
    table->setTouchPointListener([&](tide::Vec2 at) { heard.push_back(at); });
    table->setDelegate(&rows);
    table->setPosition(100, 200);
    scene->addChild(table);
    h.touchDown(tide::Vec2(150, 260));
    h.touchUp(tide::Vec2(151, 261));
    ASSERT_GE(rows.tapped, 0);
    EXPECT_EQ(heard, (std::vector<tide::Vec2>{{150, 260}, {151, 261}}));
    EXPECT_EQ(rows.heardAtTap, 2u) << "the end point is known when the tap arrives";

    // The UI kit keeps no point of its own anywhere: without a listener the
    // round data is left alone.
    GameData::createGameData()->setTableTouchPoint(tide::Vec2(1, 1));
    // An empty function takes the listener away. The stored (1, 1) differs from the touch point,
    // so a write from anywhere else would show.
    table->setTouchPointListener({});
    h.touchDown(tide::Vec2(150, 260));
    h.touchUp(tide::Vec2(150, 260));
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(GameData::createGameData()->getTableTouchPoint(), tide::Vec2(1, 1));
}

}  // namespace
