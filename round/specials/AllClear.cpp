/*
 * Answers an emptied row with a bonus banner and a refill of the board. check() counts the all
 * clear and calls showBanner(), which starts two independent chains: the banner's slide ends in
 * bannerEnded(), which restarts the row timer, and the panda's cheer ends in cheerEnded(), which
 * adds five rows and schedules their landing call. The callbacks hold a plain this pointer, so the
 * object has to outlive the running actions and the timer.
 */
#include "round/specials/AllClear.h"

#include <string>
#include <vector>

#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/Sprite.h"
#include "round/GameData.h"
#include "round/RoundLayout.h"
#include "round/specials/PetSpecial.h"
#include "ui/VERORLabel.h"

namespace {

constexpr int kAllClearBonus = 10000;
// The wheel's own picture stands at 0 degrees, so 23 more at 15 to 345 degrees close the circle of
// 24.
constexpr int kRibbonCount = 23;
constexpr float kCheerFrameSeconds = 0.2f;
constexpr float kFiveRowsLandSeconds = 0.5f;
constexpr const char* kFiveRowsTimer = "fiveRowDropedCall";

}  // namespace

void AllClear::check() {
    if (!round_.bubbleRowLessThan2()) return;
    // Raised before showBanner() multiplies it by 10000: the first all clear starts from 10000,
    // the second from 20000. Raised afterwards, the first would start from 0.
    state().allClearCount += 1;
    state().boardSettled = false;
    // Rows stay stopped while the banner is up; bannerEnded() restarts their timer.
    round_.stopAddBubblerFromTop();
    showBanner();
    round_.playEffect("effect/bubble_clear_vo.mp3");
}

void AllClear::showBanner() {
    if (BubbleSprite* fire = round_.getFireSprite()) fire->setVisible(false);

    tide::Layer* banner = tide::Layer::create();
    banner->setContentSize(tide::Size(640, 960));
    round_.getBoardLayer()->addChild(banner, RoundLayout::kAirZOrder,
                                     RoundLayout::kAllClearLayerTag);
    banner->setPosition(640, 0);
    // Half a second in, one second at rest and half a second out, so bannerEnded() runs about 2 s
    // after the all clear.
    banner->runAction(tide::Sequence::create(
        {tide::MoveTo::create(0.5f, tide::Vec2(0, 0)), tide::DelayTime::create(1),
         tide::MoveTo::create(0.5f, tide::Vec2(-400, 0)),
         tide::CallFuncN::create([this](tide::Node* node) { bannerEnded(node); })}));

    // A wheel of ribbons, alternating two pictures every 15 degrees.
    tide::Sprite* wheel = tide::Sprite::create("UIImage/caitiao1.png");
    wheel->setAnchorPoint(tide::Vec2(0, 0));
    wheel->setPosition(320, 600);
    banner->addChild(wheel);
    for (int i = 1; i <= kRibbonCount; ++i) {
        tide::Sprite* ribbon =
            tide::Sprite::create(i % 2 == 1 ? "UIImage/caitiao.png" : "UIImage/caitiao1.png");
        ribbon->setAnchorPoint(tide::Vec2(0, 0));
        ribbon->setPosition(0, 0);
        ribbon->setRotation(15.0f * static_cast<float>(i));
        wheel->addChild(ribbon);
    }
    wheel->runAction(tide::RepeatForever::create(tide::RotateBy::create(10, 360)));

    // An action left from a throw could go on changing the picture during the cheer. The refill
    // hangs on the end of the new sequence, so stopping the panda's actions early would also
    // cancel cheerEnded().
    if (state().pandaSprite) {
        state().pandaSprite->stopAllActions();
        std::vector<std::string> files =
            tide::Animation::numberedNames("panda/clear/%d.png", 1, 11);
        files.emplace_back("panda/pandaThrowLeft/1.png");
        state().pandaSprite->runAction(tide::Sequence::create(
            {tide::Animate::create(tide::Animation::createWithFiles(files, kCheerFrameSeconds)),
             tide::CallFunc::create([this] { cheerEnded(); })}));
    } else {
        // With no cheer to wait for, the five rows are added at once, while the banner is still
        // sliding in.
        cheerEnded();
    }

    // Each all clear of the round pays more, and pets 3 and 5 more still.
    const bool withPet = state().petType >= 0;
    if (withPet) round_.pet().cheer();
    const int bonus = round_.pet().allClearBonus(state().allClearCount * kAllClearBonus);
    tide::Sprite* picture = tide::Sprite::create(withPet ? "UIImage/clear_pet_bonus.png"
                                                         : "UIImage/clear_bonus_item.png");
    picture->setPosition(320, 420);
    banner->addChild(picture);
    GameData::createGameData()->setScoreValue(bonus);
    VERORLabel* label = VERORLabel::create(std::to_string(bonus), 2);
    label->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    label->setPosition(320, 420 - picture->getContentSize().height + 30);
    banner->addChild(label);
    tide::Sprite* cheer = tide::Sprite::create("panda/allclear.png");
    cheer->setPosition(320, 600);
    banner->addChild(cheer);
}

void AllClear::bannerEnded(tide::Node*) {
    round_.getBoardLayer()->removeChildByTag(RoundLayout::kAllClearLayerTag);
    round_.restartRowTimer();
}

void AllClear::cheerEnded() {
    round_.addfiveRowBubble();
    round_.roundNode().scheduleOnce(
        kFiveRowsTimer, [this](float) { round_.fiveRowDropedCall(); }, kFiveRowsLandSeconds);
}
