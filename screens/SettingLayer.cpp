/*
 * Lays out the settings panel, shows the sound manager's two pause flags as switches and writes
 * each turn of a switch back to it. init builds from the top down, since a row hangs from the
 * height of what stands above it, and sets the switches only once their handlers are in place.
 * Both buttons share one handler that tells them apart by tag and acts through answerWithPress.
 * building_ ties init to the switch handlers: while it is set they apply the state without the
 * click.
 */
#include "screens/SettingLayer.h"

#include <cmath>

#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/SlideSwitch.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameEvents.h"
#include "screens/NewbieGuideLayer.h"
#include "screens/SettingLayout.h"
#include "ui/ActionFactory.h"

namespace {

// A row label on the panel, anchor (0, 1), with its switch at kSwitchX.
tide::SlideSwitch* addSwitchRow(tide::Node* panel, const char* picture, float top) {
    tide::Sprite* label = tide::Sprite::create(picture);
    label->setAnchorPoint(tide::Vec2(0, 1));
    // The top is cut to a whole number, 412.5 to 412, so the label hangs from a whole y whatever
    // the panel measures.
    label->setPosition(SettingLayout::kRowLeft, std::trunc(top));
    panel->addChild(label);
    tide::SlideSwitch* toggle =
        tide::SlideSwitch::create(SettingLayout::kSwitchMask, SettingLayout::kSwitchOn,
                                  SettingLayout::kSwitchOff, SettingLayout::kSwitchThumb);
    // The switch is a child of the label, so this position is measured on the label and moves with
    // it. init relies on that link to read the row's height through the switch's parent.
    toggle->setPosition(SettingLayout::kSwitchX, label->getContentSize().height / 2);
    label->addChild(toggle);
    return toggle;
}

}  // namespace

SettingLayer* SettingLayer::createLayer() {
    return tide::createAutoreleased<SettingLayer>();
}

bool SettingLayer::init() {
    if (!ModalLayer::init()) return false;
    building_ = true;
    const tide::Size visible = getContentSize();

    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, SettingLayout::kVeilOpacity}));
    tide::Sprite* title = tide::Sprite::create(SettingLayout::kTitlePicture);
    title->setPosition(visible.width / 2, visible.height - title->getContentSize().height);
    addChild(title);

    panel_ = ActionFactory::getInstance()->getNormalUIBgSprite(SettingLayout::kPanelMiddles);
    panel_->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel_->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel_);
    const tide::Size size = panel_->getContentSize();

    tide::Sprite* heading = tide::Sprite::create(SettingLayout::kHeadingPicture);
    heading->setAnchorPoint(tide::Vec2(0, 1));
    const float headingTop = size.height - SettingLayout::kTopMargin;
    heading->setPosition(SettingLayout::kRowLeft, headingTop);
    panel_->addChild(heading);

    // Tops are counted down from the panel's height H. With a heading 40 high, musicTop is H - 20
    // - 40 - 20 = H - 80; with a music label 50 high, the effects row then starts at H - 80 - 50 -
    // 20 = H - 150.
    const float musicTop = headingTop - heading->getContentSize().height - SettingLayout::kRowGap;
    musicSwitch_ = addSwitchRow(panel_, SettingLayout::kMusicLabelPicture, musicTop);
    const float musicHeight = musicSwitch_->getParent()->getContentSize().height;
    effectSwitch_ = addSwitchRow(panel_, SettingLayout::kEffectsLabelPicture,
                                 musicTop - musicHeight - SettingLayout::kRowGap);

    auto handler = [this](tide::Ref* sender) { onButtonClicked(sender); };
    tide::MenuItemImage* close = tide::MenuItemImage::create(SettingLayout::kClosePicture,
                                                             SettingLayout::kClosePicture, handler);
    close->setPosition(size.width - SettingLayout::kCloseInset,
                       size.height - SettingLayout::kCloseInset);
    close->setTag(SettingLayout::kCloseTag);
    close->setKeyboardDefault(true);
    tide::MenuItemImage* howToPlay = tide::MenuItemImage::create(
        SettingLayout::kHowToPlayPicture, SettingLayout::kHowToPlayPicture, handler);
    howToPlay->setPosition(size.width / 2, SettingLayout::kHowToPlayY);
    howToPlay->setTag(SettingLayout::kHowToPlayTag);
    tide::Sprite* caption = tide::Sprite::create(SettingLayout::kHowToPlayCaption);
    const tide::Size buttonSize = howToPlay->getContentSize();
    caption->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    howToPlay->addChild(caption);
    tide::Menu* menu = tide::Menu::create({close, howToPlay});
    menu->setPosition(0, 0);
    panel_->addChild(menu);

    musicSwitch_->setValueChangedCallback(
        [this](tide::SlideSwitch* sender, bool on) { musicCallbackSwitch(sender, on); });
    effectSwitch_->setValueChangedCallback(
        [this](tide::SlideSwitch* sender, bool on) { effectCallbackSwitch(sender, on); });
    // Both report while the building flag is set; the effects handler, last,
    // clears it.
    SoundMgr* sound = SoundMgr::createSoundMgr();
    // The music switch must be set first: the effects handler clears building_, so in the other
    // order the music report would click while the pop-up opens. The manager keeps "paused" and
    // the switch shows "on", hence the negation.
    musicSwitch_->setOn(!sound->getMusicPaused());
    effectSwitch_->setOn(!sound->getEffectPaused());
    return true;
}

// A sender that is not a node, or a node with another tag, is ignored.
void SettingLayer::onButtonClicked(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    if (button->getTag() == SettingLayout::kCloseTag)
        answerWithPress(button, [this] { closeBtnCall(); });
    else if (button->getTag() == SettingLayout::kHowToPlayTag)
        answerWithPress(button, [this] { howToPlayBtnCall(); });
}

// On clears the pause flag before it asks for the music; off pauses the music before it sets the
// flag. The click comes last, after the new state is in place.
void SettingLayer::musicCallbackSwitch(tide::SlideSwitch*, bool on) {
    SoundMgr* sound = SoundMgr::createSoundMgr();
    if (on) {
        sound->setMusicPaused(false);
        sound->resumeScreenMusic();
    } else {
        sound->pauseBgMusic();
        sound->setMusicPaused(true);
    }
    if (!building_) sound->playEffectSound(SettingLayout::kClickEffect);
}

void SettingLayer::effectCallbackSwitch(tide::SlideSwitch*, bool on) {
    SoundMgr* sound = SoundMgr::createSoundMgr();
    // The new state is stored before the click is asked for. The other order would click when
    // effects are turned off and stay silent when they are turned on.
    sound->setEffectPaused(!on);
    if (!building_) sound->playEffectSound(SettingLayout::kClickEffect);
    building_ = false;
}

void SettingLayer::closeBtnCall() {
    // close() takes the layer off its parent, which may drop the last reference to it; keep holds
    // the layer until the post has returned.
    tide::RefPtr<SettingLayer> keep(this);
    close();
    tide::Engine::get().broadcasts().post(GameEvents::kMenuTableOn);
}

void SettingLayer::howToPlayBtnCall() {
    // When no guide can be built, nothing is added and the settings stay as they are.
    if (NewbieGuideLayer* guide = NewbieGuideLayer::createLayer())
        addChild(guide, SettingLayout::kGuideZOrder);
}
