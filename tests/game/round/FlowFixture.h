#pragma once

#include <string>

#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "platform/AnalyticsRecorder.h"
#include "profile/GameGroup.h"
#include "round/PausePageLayer.h"
#include "round/ReviveLayer.h"
#include "tests/game/round/RoundFixture.h"

namespace round_test {

// The pictures of the round's flow, at sizes that give the animations made of
// them their real lengths (a missing frame would be skipped) and the buttons
// their touch areas.
inline void writeFlowAssets(tide::test::TempAssets& assets) {
    for (int i = 1; i <= 11; ++i) assets.picture(numbered("panda/clear/%d.png", i), 8, 8);
    assets.picture("panda/pandaThrowLeft/1.png", 8, 8);
    assets.picture("UIImage/pauseMenu.png", 64, 64);
    assets.picture("UIImage/mask.png", 640, 960);
    assets.picture("UIImage/paused.png", 300, 100);
    for (const char* name : {"UIImage/continue.png", "UIImage/restart.png", "UIImage/main.png"})
        assets.picture(name, 300, 96);
    assets.picture("revive/reviveBg.png", 580, 480);
    for (const char* name :
         {"revive/reviveBuy.png", "revive/reviveBuy1.png", "revive/reviveClose.png"})
        assets.picture(name, 180, 84);
    assets.picture("revive/reviveBottle.png", 100, 130);
    assets.picture("revive/angel.png", 120, 160);
    for (int i = 1; i <= 2; ++i) assets.picture(numbered("revive/wings%d.png", i), 120, 60);
    assets.picture("circle1.png", 60, 60);
    assets.picture("UIImage/clear_bonus_item.png", 300, 100);
    assets.picture("powerAndColor/power.png", 60, 68);
    assets.picture("powerAndColor/color.png", 60, 68);
    for (int i = 1; i <= 4; ++i) assets.picture(numbered("line/line%d.png", i), 640, 20);
    // The notice's buttons.
    assets.picture("btn/redBtn.png", 200, 80);
    assets.picture("btn/close.png", 60, 60);
}

// A round test with the pictures of the round's flow.
class FlowTest : public RoundTest {
  protected:
    static constexpr tide::Vec2 kPauseButton{600, 920};
    // The pause layer's buttons, 96 high: continue, restart and main menu.
    static constexpr tide::Vec2 kContinueButton{320, 480 + 96 + 20};
    static constexpr tide::Vec2 kRestartButton{320, 480};
    static constexpr tide::Vec2 kMainButton{320, 480 - 96 - 20};

    void SetUp() override {
        RoundTest::SetUp();
        writeFlowAssets(assets);
    }

    GameGroup* profile() { return GameGroup::createGameGroup(); }
    tide::Scene* running() { return harness.engine().runner().getRunningScene(); }
    bool paused() { return harness.engine().runner().isPaused(); }

    // The round layer's child with tag 12312, as a pause layer or a revive panel.
    PausePageLayer* pauseLayer() const {
        return dynamic_cast<PausePageLayer*>(round->getChildByTag(GameScene::kPauseLayerTag));
    }
    ReviveLayer* revivePanel() const {
        return dynamic_cast<ReviveLayer*>(round->getChildByTag(GameScene::kPauseLayerTag));
    }
    tide::Node* onBoard(int tag) const { return round->getBoardLayer()->getChildByTag(tag); }
    bool gameOverShown() const { return onBoard(GameScene::kGameOverLayerTag) != nullptr; }

    // Taps the middle of a button, as a finger would, and lets its press play.
    void press(tide::Node* button, double pressSeconds = 0.25) {
        ASSERT_NE(button, nullptr);
        const tide::Size size = button->getContentSize();
        harness.tap(button->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
        harness.advance(pressSeconds);
    }

    // A push that brings a bubble from row 1 into row 0: a death after a push.
    void pushIntoRowZero(int lowType = 2) {
        clearBoard();
        fillRow(3, 12);
        place(lowType, 5, 1);
        round->bubbleShakeCall();
    }

    // How many analytics events of `call` were recorded ("onCompleted", ...).
    static int analyticsCount(const std::string& call) {
        int count = 0;
        for (const std::string& line : AnalyticsRecorder::getInstance().lines())
            if (line.find("\"call\":\"" + call + "\"") != std::string::npos) ++count;
        return count;
    }
};

}  // namespace round_test
