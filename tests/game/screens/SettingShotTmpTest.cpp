/*
 * Walks the menu through four states, each built on the one before (settings open, music switch
 * tapped, guide shown, prize pop-up requested), and saves a screenshot of each under /tmp; it
 * asserts nothing, so the images have to be looked at.
 */
#include <gtest/gtest.h>
#include "engine/backend/sdl/SdlOffscreen.h"
#include "screens/MenuFixture.h"
#include "screens/SettingLayer.h"
#include "ui/UIManager.h"
#include "screens/SettingLayout.h"
#include "engine/widgets/SlideSwitch.h"
namespace {
class ShotTmp : public zorpix::test::MenuFixture {};
TEST_F(ShotTmp, Shots) {
    openMenu();
    tapBarButton(GameTitle::kSettingsTag);
    h.advance(0.5);
    tide::saveScreenshot(h.engine(), "/tmp/zx-set-1.png");
    SettingLayer* layer = childOf<SettingLayer>(menu);
    tapNode(layer->getMusicSwitch());
    h.advance(0.5);
    tide::saveScreenshot(h.engine(), "/tmp/zx-set-2.png");
    layer->howToPlayBtnCall();
    h.advance(0.2);
    tide::saveScreenshot(h.engine(), "/tmp/zx-set-3.png");
    UIManager::getInstance()->showPrizeLayer(nullptr, GameGroup::getLoginPrizeText(7, 68), true);
    h.advance(0.2);
    tide::saveScreenshot(h.engine(), "/tmp/zx-set-4.png");
}
}
