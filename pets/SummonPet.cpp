/*
 * Runs one capsule-machine spin as a chain of call-backs. init builds the machine and the menu; a
 * tap goes through onButton to starLuckCallBack, which pays and keeps the outcome in result_
 * before anything moves. The switch animation then calls luckBallDrop, whose falling ball calls
 * summonPetCall, and that closes the overlay and hands ball_ and result_ to the result overlay.
 * spinning_ is set after a paid summon and isn't cleared in this class, so one overlay shows one
 * spin at most; it also blocks the buttons and the back key meanwhile.
 */
#include "pets/SummonPet.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/EaseActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetOverlayButtons.h"
#include "pets/PetScreensLayout.h"
#include "profile/GameEvents.h"
#include "profile/TTUserDefault.h"
#include "ui/ActionFactory.h"
#include "ui/UIManager.h"

namespace L = PetScreensLayout;

namespace {

constexpr int kVeilTag = 110;
constexpr int kMachineTag = 100;
constexpr int kSwitchTag = 101;
constexpr int kLightTag = 102;
constexpr int kCoverTag = 103;
constexpr float kSwitchTurn = 90;
constexpr float kSwitchSeconds = 0.5f;
// The switch takes 0.5 + 0.9 + 0.5 = 1.9 s before the ball drops, longer than the 1.45 s of the
// light.
constexpr float kSwitchPause = 0.9f;
constexpr float kLightFrameSeconds = 0.05f;
constexpr int kLightFrames = 20;
constexpr int kLightHoldFrame = 10;
// Frame 10 is shown once in its turn and 9 times more, so it stands for 10 x 0.05 = 0.5 s; the
// light plays 10 + 9 + 10 = 29 frames in 1.45 s.
constexpr int kLightHolds = 9;
constexpr float kRaysTurn = 220;
constexpr float kRaysSeconds = 2;
constexpr float kBallRaise = 28;
constexpr float kBallDrop = 40;
constexpr float kBallSeconds = 0.4f;
constexpr const char kSpinSound[] = "effect/bubble_gacha_spin.mp3";
constexpr const char kOutSound[] = "effect/bubble_gacha_out.mp3";
constexpr const char kOpenSound[] = "effect/bubble_gacha_open.mp3";

std::string numbered(const char* format, int n) {
    char name[64];
    // A longer name is cut at 63 characters rather than written past the buffer.
    std::snprintf(name, sizeof name, format, n);
    return name;
}

void playSound(const char* name) {
    SoundMgr::createSoundMgr()->playEffectSound(name);
}

}  // namespace

SummonPet* SummonPet::create() {
    return tide::createAutoreleased<SummonPet>();
}

bool SummonPet::init() {
    if (!ModalLayer::init()) return false;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    veil_ = tide::ColorLayer::create(tide::Color4B{0, 0, 0, L::kVeilOpacity});
    addChild(veil_, 0, kVeilTag);
    tide::Sprite* title = tide::Sprite::create(L::kSummonTitle);
    title->setAnchorPoint(tide::Vec2(0.5f, 1));
    title->setPosition(visible.width / 2, visible.height);
    veil_->addChild(title);
    tide::Sprite* info = tide::Sprite::create(L::kSummonInfo);
    info->setPosition(visible.width / 2, info->getContentSize().height);
    veil_->addChild(info);

    tide::Sprite* machine = tide::Sprite::create(L::kMachine);
    machine->setAnchorPoint(tide::Vec2(0.5f, 1));
    machine->setPosition(visible.width / 2, visible.height / 2);
    // Drawn above the cover (3) and the spin's rays (1), which are its siblings in the veil.
    veil_->addChild(machine, 6, kMachineTag);
    machineFront_ = tide::Sprite::create(L::kMachineFront);
    machineFront_->setPosition(38, -20);
    machine->addChild(machineFront_, 10);
    switch_ = tide::Sprite::create(L::kSwitch);
    const tide::Size switchSize = switch_->getContentSize();
    switch_->setPosition(switchSize.width / 2 + 197, switchSize.height / 2 + 67);
    machine->addChild(switch_, 1, kSwitchTag);
    tide::Sprite* cover = tide::Sprite::create(L::kLuckCover);
    cover->setAnchorPoint(tide::Vec2(0.5f, 0));
    cover->setPosition(visible.width / 2, visible.height / 2);
    veil_->addChild(cover, 3, kCoverTag);
    light_ = tide::Sprite::create(numbered(L::kLuckLight, 1));
    light_->setPosition(-30, -100);
    // The negative order puts the light behind the cover that holds it.
    cover->addChild(light_, -1, kLightTag);

    auto handler = [this](tide::Ref* sender) { onButton(sender); };
    tide::MenuItemImage* close = PetOverlayButtons::cornerClose(L::kSummonCloseTag, handler);
    ActionFactory* kit = ActionFactory::getInstance();
    tide::MenuItem* ruby = kit->createNormalRedMenuItem(L::kSpinRubyCaption, handler);
    ruby->setTag(L::kSummonRubyTag);
    tide::MenuItem* gold = kit->createNormalRedMenuItem(L::kSpinGoldCaption, handler);
    gold->setTag(L::kSummonGoldTag);
    PetOverlayButtons::placePair(ruby, gold);
    menu_ = tide::Menu::create({close, ruby, gold});
    menu_->setPosition(0, 0);
    addChild(menu_, 1, L::kSummonMenuTag);
    return true;
}

void SummonPet::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button || spinning_) return;
    // The tag is copied now and captured by value, so the call-back doesn't need the button to be
    // still there.
    const int tag = button->getTag();
    // The menu goes off at this tap: a second tap during the press pays nothing.
    answerWithPress(button, [this, tag] {
        if (tag == L::kSummonRubyTag)
            starLuckCallBack(true);
        else if (tag == L::kSummonGoldTag)
            starLuckCallBack(false);
        else
            close();
    });
}

void SummonPet::onBackKey() {
    if (spinning_) return;
    answer([this] { close(); });
}

void SummonPet::starLuckCallBack(bool rubies) {
    // Checked again because the press lies between the tap and this call, and the overlay may have
    // been closed meanwhile.
    if (isClosed() || spinning_) return;
    result_ = PetPurchase::summon(rubies ? PetCurrency::Rubies : PetCurrency::Gold);
    if (result_.payment == PetPayment::NotEnough) {
        // Only the ruby notice carries an event, kRubyNotEnough; both leave spinning_ false and
        // start no animation.
        if (rubies)
            UIManager::getInstance()->showNotifyLayer(
                TTUserDefault::getStringForKey("notEnoughRuby"), true, GameEvents::kRubyNotEnough);
        else
            UIManager::getInstance()->showNotifyLayer(
                TTUserDefault::getStringForKey("notEnoughGold"), true);
        return;
    }
    // Other refusals, such as NotStored, start no show either, since result_ then holds no pet to
    // present.
    if (result_.payment != PetPayment::Paid) return;
    spinning_ = true;
    // Gone for good: the spin is paid, only the show is left.
    menu_->removeFromParent();
    // The overlay held the menu as its child, so the pointer may dangle after the removal.
    menu_ = nullptr;

    playSound(kSpinSound);
    switch_->runAction(tide::Sequence::create(
        {tide::RotateBy::create(kSwitchSeconds, kSwitchTurn), tide::DelayTime::create(kSwitchPause),
         tide::CallFunc::create([] { playSound(kSpinSound); }),
         tide::RotateBy::create(kSwitchSeconds, kSwitchTurn),
         tide::CallFunc::create([this] { luckBallDrop(); })}));

    std::vector<std::string> frames =
        tide::Animation::numberedNames(L::kLuckLight, 1, kLightHoldFrame);
    for (int i = 0; i < kLightHolds; ++i)
        frames.push_back(numbered(L::kLuckLight, kLightHoldFrame));
    for (const std::string& name :
         tide::Animation::numberedNames(L::kLuckLight, kLightHoldFrame + 1, kLightFrames))
        frames.push_back(name);
    light_->runAction(
        tide::Animate::create(tide::Animation::createWithFiles(frames, kLightFrameSeconds)));

    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    tide::Sprite* rays = tide::Sprite::create(L::kSpinRays);
    rays->setPosition(320, visible.height / 2);
    veil_->addChild(rays, 1);
    rays->runAction(tide::RotateBy::create(kRaysSeconds, kRaysTurn));
}

void SummonPet::luckBallDrop() {
    // The capsule is only for show: the pet is already in result_. The draw still takes one number
    // from the generator the wheel uses, so it shifts later draws. The remainder 0 to 2 becomes 1
    // to 3.
    ball_ = static_cast<int>(tide::Engine::get().random().nextLong() % L::kBalls) + 1;
    tide::Sprite* ball = tide::Sprite::create(numbered(L::kBall, ball_));
    const tide::Size front = machineFront_->getContentSize();
    // Starts 28 above the centre of the front piece and falls 40, to rest 12 below it; order -1
    // keeps it behind that piece.
    ball->setPosition(front.width / 2, front.height / 2 + kBallRaise);
    machineFront_->addChild(ball, -1);
    ball->runAction(tide::Sequence::create({tide::EaseBounceInOut::create(tide::MoveBy::create(
                                                kBallSeconds, tide::Vec2(0, -kBallDrop))),
                                            tide::CallFunc::create([this] { summonPetCall(); })}));
    playSound(kOutSound);
}

void SummonPet::summonPetCall() {
    if (isClosed()) return;
    // close() may drop the last reference to this overlay, and ball_ and result_ are read after
    // it.
    tide::RefPtr<SummonPet> keep(this);
    close();
    UIManager::getInstance()->showPetBornLayer(ball_, result_);
    playSound(kOpenSound);
}
