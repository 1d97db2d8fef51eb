#include "ui/ModalLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/TableViewCell.h"
#include "support/ClaimingLayer.h"
#include "support/GameHarness.h"
#include "ui/KKTableView.h"

namespace {

constexpr tide::Vec2 kFirstButton{200, 150};
constexpr tide::Vec2 kSecondButton{400, 150};
constexpr tide::Vec2 kBelowButton{100, 800};
constexpr tide::Vec2 kOutside{600, 900};

// Ten rows of 400 x 100 in a 400 x 300 view at (120, 330): room to scroll.
struct Rows : tide::TableViewDataSource, tide::TableViewDelegate {
    tide::Size cellSizeForTable(tide::TableView*) override { return tide::Size(400, 100); }
    size_t numberOfCellsInTableView(tide::TableView*) override { return 10; }
    tide::TableViewCell* tableCellAtIndex(tide::TableView* table, size_t) override {
        tide::TableViewCell* cell = table->dequeueCell();
        return cell ? cell : tide::TableViewCell::create();
    }
    void tableCellTouched(tide::TableView*, tide::TableViewCell*) override { ++taps; }
    int taps = 0;
};

// A pop-up with two buttons that answer with their index through the press
// effect, a menu that starts off, and optionally a list.
class PopUp : public ModalLayer {
  public:
    using ModalLayer::answer;

    static PopUp* create(Rows* rows = nullptr) { return tide::createAutoreleased<PopUp>(rows); }
    bool init(Rows* rows) {
        if (!ModalLayer::init()) return false;
        std::vector<tide::MenuItem*> items;
        for (int i = 0; i < 2; ++i) {
            auto* item = tide::MenuItemImage::create(
                "btn/close.png", "btn/close.png", [this, i](tide::Ref* sender) {
                    answerWithPress(static_cast<tide::Node*>(sender), [this, i] { onAnswer(i); });
                });
            item->setPosition(i == 0 ? kFirstButton : kSecondButton);
            items.push_back(item);
        }
        addChild(tide::Menu::createWithItems(items));
        offMenu = tide::Menu::create();
        offMenu->setEnabled(false);
        addChild(offMenu);
        if (rows) {
            table = KKTableView::createKK(rows, tide::Size(400, 300));
            table->setDelegate(rows);
            table->setPosition(120, 330);
            addChild(registerList(table));
        }
        return true;
    }

    // Notes the answer; closes unless told to stay.
    void onAnswer(int i) {
        answers.push_back(i);
        if (!stays) close();
        if (afterAnswer) afterAnswer(*this);
    }

    std::vector<int> answers;
    bool stays = false;
    std::function<void(PopUp&)> afterAnswer;
    tide::Menu* offMenu = nullptr;
    KKTableView* table = nullptr;
};

// A pop-up that the back key closes.
class BackClosing : public PopUp {
  public:
    static BackClosing* create() { return tide::createAutoreleased<BackClosing>(nullptr); }
    void onBackKey() override {
        answer([this] { close(); });
    }
};

// The screen under the pop-ups: a layer taking touches and the back key, and
// an older menu at the modal priority.
struct Screen : tide::test::ClaimingLayer {
    static Screen* create() { return tide::createAutoreleased<Screen>(); }
    bool init() override {
        ClaimingLayer::init(0);
        setBackKeyEnabled(true);
        return true;
    }
    void onBackKey() override { ++backKeys; }
    int backKeys = 0;
};

class Modal : public ::testing::Test {
  protected:
    Modal() {
        h.assets().picture("btn/close.png", 60, 60);
        h.assets().text("effect/android/bubble_btn.ogg", "ogg");
        scene = h.runNewScene();
        below = Screen::create();
        scene->addChild(below);
        auto* button = tide::MenuItemImage::create("btn/close.png", "btn/close.png",
                                                   [this](tide::Ref*) { ++belowPresses; });
        button->setPosition(kBelowButton);
        scene->addChild(tide::Menu::create({button}));
    }

    PopUp* show(PopUp* popUp) {
        scene->addChild(popUp, 2000);
        return popUp;
    }

    zorpix::test::GameHarness h;
    tide::Scene* scene = nullptr;
    Screen* below = nullptr;
    int belowPresses = 0;
};

TEST_F(Modal, CoversTheScreenBelowUntilClosedWhileItsOwnButtonsWork) {
    const size_t touchHandlers = h.engine().touches().delegateCount();
    const size_t backHandlers = h.engine().backKeys().delegateCount();
    tide::RefPtr<PopUp> popUp = show(PopUp::create());
    h.tap(kBelowButton);
    h.tap(kOutside);
    EXPECT_EQ(belowPresses, 0);
    EXPECT_EQ(below->began, 0);
    EXPECT_TRUE(h.pressBack());
    EXPECT_EQ(below->backKeys, 0);

    h.tap(kFirstButton);
    h.advance(0.25);
    EXPECT_EQ(popUp->answers, std::vector<int>{0});
    EXPECT_TRUE(popUp->isClosed());
    EXPECT_EQ(popUp->getParent(), nullptr);
    EXPECT_EQ(h.engine().touches().delegateCount(), touchHandlers);
    EXPECT_EQ(h.engine().backKeys().delegateCount(), backHandlers);

    h.tap(kBelowButton);
    h.pressBack();
    EXPECT_EQ(belowPresses, 1);
    EXPECT_EQ(below->backKeys, 1);
}

TEST_F(Modal, OneAnswerPerPopUpEvenWhileThePressPlays) {
    tide::RefPtr<PopUp> popUp = show(PopUp::create());
    h.tap(kFirstButton);
    h.frames(3);
    h.tap(kSecondButton);
    h.tap(kFirstButton);
    h.tap(kOutside);  // the pop-up still covers the screen during the press
    EXPECT_TRUE(popUp->isAnswering());
    EXPECT_TRUE(popUp->answers.empty());
    h.advance(0.3);
    EXPECT_EQ(popUp->answers, std::vector<int>{0});
    EXPECT_EQ(below->began, 0);
    EXPECT_FALSE(popUp->answer([] { ADD_FAILURE() << "a closed pop-up answers no more"; }));
}

TEST_F(Modal, AnAnswerThatLeavesThePopUpOpenGivesItsButtonsBack) {
    tide::RefPtr<PopUp> popUp = show(PopUp::create());
    popUp->stays = true;
    h.tap(kFirstButton);
    h.advance(0.25);
    h.tap(kSecondButton);
    h.advance(0.25);
    EXPECT_EQ(popUp->answers, (std::vector<int>{0, 1}));
    EXPECT_FALSE(popUp->isAnswering());
    EXPECT_FALSE(popUp->offMenu->isEnabled());  // it was off before the answers
    EXPECT_EQ(below->began, 0);
}

TEST_F(Modal, TheAnswerKeepsThePopUpAliveAndCloseRunsOnce) {
    // Only the scene holds the pop-up: closing it in the answer drops the last
    // reference, and the answer goes on using it (ASan reports a freed one).
    PopUp* popUp = show(PopUp::create());
    int after = 0;
    popUp->afterAnswer = [&after](PopUp& self) {
        self.close();
        self.answers.push_back(99);
        after = static_cast<int>(self.answers.size());
    };
    h.tap(kSecondButton);
    h.advance(0.25);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // the screen and its menu

    // Closing one removed by someone else, or twice, does nothing.
    tide::RefPtr<PopUp> other = show(PopUp::create());
    scene->removeChild(other.get());
    other->close();
    other->close();
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_FALSE(h.engine().touches().hasDelegate(other.get()));
}

TEST_F(Modal, TheBackKeyGoesToTheTopmostPopUpAndAnswersWhereItIsMeantTo) {
    tide::RefPtr<PopUp> first = show(BackClosing::create());
    tide::RefPtr<PopUp> second = show(PopUp::create());
    h.pressBack();  // the plain pop-up on top takes it and does nothing
    EXPECT_FALSE(second->isClosed());
    EXPECT_FALSE(first->isClosed());
    second->close();
    h.pressBack();
    EXPECT_TRUE(first->isClosed());
    EXPECT_EQ(below->backKeys, 0);
    h.pressBack();
    EXPECT_EQ(below->backKeys, 1);
}

TEST_F(Modal, AListInsideScrollsWhileTheRestIsCoveredAndAPopUpAboveCoversIt) {
    Rows rows;
    tide::RefPtr<PopUp> popUp = show(PopUp::create(&rows));
    KKTableView* table = popUp->table;
    const tide::Vec2 start = table->getContentOffset();

    h.touchDown({320, 400});
    h.frames(1);
    h.touchMove({320, 440});
    h.frames(1);
    h.touchMove({320, 500});
    EXPECT_TRUE(table->isTouchMoved());
    h.touchUp({320, 500});
    EXPECT_GT(table->getContentOffset().y, start.y);
    h.advance(1);  // the glide ends

    h.tap({320, 450});
    EXPECT_EQ(rows.taps, 1);
    h.tap(kOutside);
    EXPECT_EQ(below->began, 0);

    // A notice over the pop-up takes the touches from its list as well.
    tide::RefPtr<PopUp> notice = show(PopUp::create());
    const tide::Vec2 settled = table->getContentOffset();
    h.touchDown({320, 400});
    h.frames(1);
    h.touchMove({320, 500});
    h.touchUp({320, 500});
    h.tap({320, 450});
    EXPECT_EQ(table->getContentOffset(), settled);
    EXPECT_EQ(rows.taps, 1);
    notice->close();
    h.tap({320, 450});
    EXPECT_EQ(rows.taps, 2);
}

}  // namespace
