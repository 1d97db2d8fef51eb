/*
 * Draws the top bar by throwing all its children away and creating them again from GameGroup's
 * stored values, then keeps the labels current as balances change. There are two ways to refresh:
 * setGameData() rebuilds everything, while showPendingBalances() only rewrites the ruby and gold
 * texts from GameGroup's static pending totals. Two broadcasts drive these after init(), and
 * updateGold() and updateExp() let a screen change the profile and the bar in one call. The label
 * pointers are shared by both ways and are replaced at each rebuild.
 */
#include "screens/GameTopTitle.h"

#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/actions/ActionInterval.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "ui/ActionFactory.h"
#include "ui/NumberText.h"
#include "ui/VERORLabel.h"

namespace {

constexpr int kDigitStyle = 0;
constexpr int kLevelStyle = 7;
constexpr float kIconPause = 2.0f;
constexpr float kIconFrameSeconds = 0.05f;
constexpr float kAddRubyGap = 30;
constexpr float kExpBarX = 20;
constexpr float kPercentX = 30;
constexpr float kLevelDrop = 3;
constexpr int kExpBarZOrder = -1;
// Z-orders among the experience bar's children: the frame lies over the mask, and the percentage
// over both, so the text stays readable wherever the mask stands.
constexpr int kExpMaskZOrder = 1;
constexpr int kExpFrameZOrder = 2;
constexpr int kPercentZOrder = 10;

// The text getters return references, so they need a string that outlives the call when a label
// has not been built.
const std::string kEmpty;

// A picture that glints now and then: a pause, then its frames once.
void glintForever(tide::Sprite* icon, const std::vector<std::string>& frames) {
    tide::Animation* animation = tide::Animation::createWithFiles(frames, kIconFrameSeconds);
    // The pause comes first in the sequence, so after a rebuild an icon rests for 2 s before it
    // glints again.
    icon->runAction(tide::RepeatForever::create(tide::Sequence::create(
        {tide::DelayTime::create(kIconPause), tide::Animate::create(animation)})));
}

std::vector<std::string> numbered(const char* format, int first, int last) {
    return tide::Animation::numberedNames(format, first, last);
}

// The anchor is the middle of the left edge, so a longer number grows to the right and its start
// stays at `at`.
VERORLabel* addNumberLabel(tide::Node* parent, int value, tide::Vec2 at) {
    VERORLabel* label = VERORLabel::create(insertCommaToNum(value), kDigitStyle);
    label->setAnchorPoint(tide::Vec2(0, 0.5f));
    label->setScale(GameTopTitle::kLabelScale);
    label->setPosition(at);
    parent->addChild(label, GameTopTitle::kLabelZOrder);
    return label;
}

// The content size leaves out the node's own scale: a label 150 wide at scale 0.4 takes up 60 in
// the bar.
float shownWidth(const tide::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

}  // namespace

GameTopTitle* GameTopTitle::create() {
    return tide::createAutoreleased<GameTopTitle>();
}

bool GameTopTitle::init() {
    if (!tide::Node::init()) return false;
    setContentSize(tide::Size(kWidth, kHeight));
    setGameData();
    tide::Broadcasts& broadcasts = tide::Engine::get().broadcasts();
    pendingChanged_ = broadcasts.observe(GameEvents::kPendingBalancesChanged,
                                         [this](tide::Ref*) { showPendingBalances(); });
    // The rebuild must come first: it makes new labels with the stored counts, and the pending
    // totals are then written over them. The other way round, the stored counts would stay on
    // show.
    balanceChanged_ = broadcasts.observe(GameEvents::kRubyBalanceChanged, [this](tide::Ref*) {
        setGameData();
        showPendingBalances();
    });
    return true;
}

void GameTopTitle::setGameData() {
    // From here the label pointers refer to removed children until each is assigned again below,
    // so read none of them before its new label is made.
    removeAllChildren();
    GameGroup* group = GameGroup::createGameGroup();
    const float y = kRowY;

    // Rubies and the add-ruby button.
    tide::Sprite* ruby = tide::Sprite::create("menu/topdiamond0.png");
    ruby->setAnchorPoint(tide::Vec2(0, 0.5f));
    ruby->setPosition(kRubyIconX, y);
    addChild(ruby);
    std::vector<std::string> glint = numbered("menu/topdiamond%d.png", 0, 11);
    // Ending on the first picture brings the icon back to its resting look before the next pause.
    glint.push_back("menu/topdiamond0.png");
    glintForever(ruby, glint);
    const float rubyWidth = ruby->getContentSize().width;
    rubyLabel_ = addNumberLabel(this, group->getRubyCount(), tide::Vec2(rubyWidth + kRubyIconX, y));

    tide::MenuItemImage* addRuby = tide::MenuItemImage::create(
        "menu/add_bamboo_btn.png", "menu/add_bamboo_btn.png",
        [this](tide::Ref* sender) { onAddRubyPressed(static_cast<tide::Node*>(sender)); });
    // The button's centre, worked out from the ruby label's drawn width. The label starts at the
    // icon's width + 20 while the sum adds 30, which leaves 10 between number and button. With an
    // icon 40 wide, a label drawn 60 wide and a button 50 wide, the number spans 60 to 120, the
    // centre is 40 + 60 + 25 + 30 = 155 and the button begins at 130.
    addRubyPosition_ = tide::Vec2(
        rubyWidth + shownWidth(rubyLabel_) + addRuby->getContentSize().width / 2 + kAddRubyGap, y);
    addRuby->setPosition(addRubyPosition_);
    tide::Menu* menu = tide::Menu::create({addRuby});
    // With the menu at the origin, the button's position inside it is also its position in the
    // bar, which is what getAddRubyButtonPosition() promises.
    menu->setPosition(0, 0);
    addChild(menu);

    // Gold.
    tide::Sprite* gold = tide::Sprite::create("menu/topgold0.png");
    gold->setAnchorPoint(tide::Vec2(0, 0.5f));
    gold->setPosition(kGoldIconX, y);
    addChild(gold);
    glintForever(gold, numbered("menu/topgold%d.png", 0, 12));
    // The icon is anchored at its left edge, so its centre lies half a width further right.
    goldIconPosition_ = tide::Vec2(kGoldIconX + gold->getContentSize().width / 2, y);
    goldLabel_ = addNumberLabel(this, group->getTotleGold(),
                                tide::Vec2(gold->getContentSize().width + kGoldIconX, y));

    // The experience bar hangs off the star that carries the level.
    tide::Sprite* star = tide::Sprite::create("UIImage/bigstar1.png");
    star->setPosition(kStarX, y);
    addChild(star);
    const tide::Size starSize = star->getContentSize();
    tide::Sprite* bar = tide::Sprite::create("menu/exp_progress.png");
    bar->setAnchorPoint(tide::Vec2(0, 0.5f));
    bar->setPosition(kExpBarX, starSize.height / 2);
    star->addChild(bar, kExpBarZOrder);
    tide::Sprite* frame = tide::Sprite::create("menu/exp_frame.png");
    frame->setAnchorPoint(tide::Vec2(0, 0));
    frame->setPosition(0, 0);
    bar->addChild(frame, kExpFrameZOrder);

    // Single precision, as the bar has always been filled; more than 100 %
    // is possible after a level gain and the mask then stands past the end.
    const int percent = static_cast<int>(static_cast<float>(group->getLevelExp()) /
                                         static_cast<float>(group->getExpToLevelUp()) * 100.0f);
    // The percentage has already lost its fraction in the cast, and the bar's width is cut to a
    // whole number too. For 30 of 80 experience, 37.5 becomes 37, and on a bar 200 wide the mask
    // stands at 37 x 2 = 74.
    const float barWidth = static_cast<float>(static_cast<int>(bar->getContentSize().width));
    maskX_ = static_cast<float>(percent) * (barWidth / 100.0f);
    tide::Sprite* mask = tide::Sprite::create("menu/exp_mask.png");
    mask->setAnchorPoint(tide::Vec2(0, 0));
    // Anchored at its left edge, the mask begins where the filled share ends and covers what lies
    // to the right.
    mask->setPosition(maskX_, 0);
    bar->addChild(mask, kExpMaskZOrder);

    // Room for any int: at most 11 characters, the percent sign and the terminator make 13.
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", percent);
    percentLabel_ = VERORLabel::create(text, kDigitStyle);
    percentLabel_->setAnchorPoint(tide::Vec2(0, 0.5f));
    percentLabel_->setScale(kLabelScale);
    percentLabel_->setPosition(kPercentX, bar->getContentSize().height / 2);
    bar->addChild(percentLabel_, kPercentZOrder);

    std::snprintf(text, sizeof text, "%d", group->getGameLevel());
    levelLabel_ = VERORLabel::create(text, kLevelStyle);
    levelLabel_->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    levelLabel_->setScale(kLabelScale);
    levelLabel_->setPosition(starSize.width / 2, starSize.height / 2 - kLevelDrop);
    star->addChild(levelLabel_, kLabelZOrder);
}

// Only the label's text changes, so the icons' animations and the add-ruby button carry on
// undisturbed. The text comes from the pending total, not from `amount`.
void GameTopTitle::updateGold(int amount) {
    GameGroup::createGameGroup()->setTotleGold(amount);
    if (goldLabel_) goldLabel_->setString(insertCommaToNum(GameGroup::totleGoldToBuyProps));
}

// The experience has to be stored before the rebuild, which reads experience and level back from
// GameGroup. The rebuild also puts the stored ruby and gold counts back into their labels.
bool GameTopTitle::updateExp(int gain) {
    const bool levelGained = GameGroup::createGameGroup()->setLevelExp(gain);
    setGameData();
    return levelGained;
}

void GameTopTitle::showPendingBalances() {
    if (rubyLabel_) rubyLabel_->setString(insertCommaToNum(GameGroup::totleRubyToBuyProps));
    if (goldLabel_) goldLabel_->setString(insertCommaToNum(GameGroup::totleGoldToBuyProps));
}

// The press only starts the scale animation; the shop is opened from that action's callback, which
// is why the flag is tested at both moments.
void GameTopTitle::onAddRubyPressed(tide::Node* button) {
    if (!addRubyEnabled_) return;
    button->runAction(ActionFactory::getInstance()->createButtonScaleAction([this] {
        // A round start may have begun during the press.
        if (!addRubyEnabled_) return;
        openRubyShop();
    }));
}

void GameTopTitle::openRubyShop() {
    GameGroup::createGameGroup()->showRubyShop();
}

const std::string& GameTopTitle::getRubyText() const {
    return rubyLabel_ ? rubyLabel_->getString() : kEmpty;
}
const std::string& GameTopTitle::getGoldText() const {
    return goldLabel_ ? goldLabel_->getString() : kEmpty;
}
const std::string& GameTopTitle::getPercentText() const {
    return percentLabel_ ? percentLabel_->getString() : kEmpty;
}
const std::string& GameTopTitle::getLevelText() const {
    return levelLabel_ ? levelLabel_->getString() : kEmpty;
}
