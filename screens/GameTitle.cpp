/*
 * Draws the title bar with its buttons, carrot slots and carrot label, and starts a round from it.
 * The carrot count and its timer belong to a CarrotEnergy child; whenever that reports a change,
 * redrawCarrots() copies its count and text to the screen. A round start can first be shown as a
 * preview with showSpentForRound(), then either paid by startGame() or taken back by
 * clearSpentForRound(). Button presses run after their press effect, and only while
 * buttonsEnabled_ is set. A carrot purchase rebuilds the whole bar.
 */
#include "screens/GameTitle.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "profile/CarrotStore.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "props/PropListPanel.h"
#include "round/GameScene.h"
#include "screens/CarrotEnergy.h"
#include "screens/SettingLayer.h"
#include "ui/ActionFactory.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace {

constexpr const char* kTag = "GameTitle";
constexpr int kLabelStyle = 0;
constexpr int kGlowZOrder = -1;
constexpr float kGlowScale = 0.7f;
constexpr float kGlowTurnSeconds = 2.0f;
constexpr float kRedDotShift = 10;

// getCarrotLabelText() returns a reference, so its answer without a label must be an object that
// outlives the call.
const std::string kEmpty;

}  // namespace

GameTitle* GameTitle::create(int carrots) {
    return tide::createAutoreleased<GameTitle>(carrots);
}

bool GameTitle::init(int carrots) {
    if (!tide::Node::init()) return false;
    carrotCount_ = carrots;
    initAllItem();
    carrotsBought_ = tide::Engine::get().broadcasts().observe(
        GameEvents::kCarrotsBought, [this](tide::Ref*) { updateAllItem(); });
    return true;
}

// Must not run from inside the energy node's changed call-back, because it removes that node. The
// member pointers are stale between the removal and initAllItem(), which sets them all anew.
void GameTitle::updateAllItem() {
    if (energy_) energy_->unschedule(CarrotEnergy::kRefillTimer);
    removeAllChildren();
    initAllItem();
}

// Expects the bar to have no children from an earlier build. The pointers are cleared first, as
// they may still name removed nodes, and redrawCarrots() relies on null to tell that a part is not
// there yet.
void GameTitle::initAllItem() {
    energy_ = nullptr;
    carrotLabel_ = nullptr;
    carrotIcons_ = nullptr;
    menu_ = nullptr;
    redDot_ = nullptr;
    dotShown_ = false;
    spentForRound_ = false;

    tide::Sprite* background = tide::Sprite::create(kBackgroundPicture);
    background->setAnchorPoint(tide::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background);
    // Set before setTitleInfo() and addBamboos(), which centre everything on half this height.
    setContentSize(background->getContentSize());

    // The carrot rules live in an invisible child, so their timer runs and
    // stops with the bar.
    energy_ = CarrotEnergy::create();
    addChild(energy_);
    // The order matters: catchUp() reports its result through the call-back, and redrawCarrots()
    // needs the icon node and the label to exist by then. Hooked up after catchUp(), the bar would
    // show no carrots until the next change.
    setTitleInfo();
    energy_->setChangedCallback([this] { redrawCarrots(); });
    energy_->catchUp();
}

void GameTitle::setTitleInfo() {
    const float y = getContentSize().height / 2;
    auto press = [this](tide::Ref* sender) { onButtonPressed(static_cast<tide::Node*>(sender)); };

    tide::MenuItemImage* settings =
        tide::MenuItemImage::create(kSettingsPicture, kSettingsPicture, press);
    settings->setTag(kSettingsTag);
    settings->setPosition(settings->getContentSize().width / 2 + kSettingsLeft, y);

    tide::MenuItemImage* addCarrot =
        tide::MenuItemImage::create(kAddCarrotPicture, kAddCarrotPicture, press);
    addCarrot->setTag(kAddCarrotTag);
    const float addCarrotWidth = addCarrot->getContentSize().width;
    // Places the picture by its centre so that its right edge stays at kAddCarrotRight whatever
    // its width: one 60 wide is centred 30 to the left of it.
    addCarrot->setPosition(kAddCarrotRight - addCarrotWidth / 2, y);

    std::vector<tide::MenuItem*> items{settings, addCarrot};
    if (GameGroup::createGameGroup()->needMoreGames()) {
        tide::MenuItemImage* moreGames =
            tide::MenuItemImage::create(kMoreGamesPicture, kMoreGamesPicture, press);
        moreGames->setTag(kMoreGamesTag);
        moreGames->setPosition(kMoreGamesX - addCarrotWidth / 2, y);
        const tide::Size size = moreGames->getContentSize();
        tide::Sprite* glow = tide::Sprite::create("menu/addwalleffect1.png");
        glow->setScale(kGlowScale);
        glow->setPosition(size.width / 2, size.height / 2);
        glow->runAction(tide::RepeatForever::create(tide::RotateBy::create(kGlowTurnSeconds, 360)));
        moreGames->addChild(glow, kGlowZOrder);
        // The dot stays away once runButtonAction() has stored the click; dotShown_ remembers that
        // this build of the bar drew it.
        if (!tide::Engine::get().settings().getBoolForKey(StoredKeys::kMoreGameClickedToday,
                                                          false)) {
            redDot_ = tide::Sprite::create(kRedDotPicture);
            redDot_->setAnchorPoint(tide::Vec2(1, 1));
            redDot_->setPosition(size.width + kRedDotShift, size.height);
            moreGames->addChild(redDot_);
            dotShown_ = true;
        }
        items.push_back(moreGames);
    }
    menu_ = tide::Menu::createWithItems(items);
    menu_->setPosition(0, 0);
    addChild(menu_);

    addBamboos();
    // The countdown or the surplus.
    carrotLabel_ = VERORLabel::create("", kLabelStyle);
    carrotLabel_->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    carrotLabel_->setScale(kCarrotLabelScale);
    carrotLabel_->setPosition(kCarrotLabelX, y);
    addChild(carrotLabel_);
}

// Lays the slots edge to edge, each starting where the last one's width ended. The icon node is
// added after them, so the carrots cover the empty slots.
void GameTitle::addBamboos() {
    const float y = getContentSize().height / 2;
    float x = kBamboosStartX;
    for (int slot = 0; slot < CarrotStore::kRefillCeiling; ++slot) {
        tide::Sprite* empty = tide::Sprite::create(kEmptySlotPicture);
        empty->setAnchorPoint(tide::Vec2(0, 0.5f));
        empty->setPosition(x, y);
        addChild(empty);
        slotWidth_ = empty->getContentSize().width;
        x += slotWidth_;
    }
    // The carrots themselves are drawn by redrawCarrots() over the slots.
    carrotIcons_ = tide::Node::create();
    addChild(carrotIcons_);
}

// Rebuilds the icons from scratch at every change, which is each second while the refill timer
// runs. With 7 carrots, five are drawn and the label reads "+2"; with 3, three are drawn beside
// the countdown. Carrots advance by their own width, so that picture must be as wide as the empty
// slot to line up.
void GameTitle::redrawCarrots() {
    if (!energy_ || !carrotIcons_) return;
    carrotCount_ = energy_->getCarrotCount();
    carrotIcons_->removeAllChildren();
    const float y = getContentSize().height / 2;
    float x = kBamboosStartX;
    for (int i = 0; i < energy_->getShownCarrotCount(); ++i) {
        tide::Sprite* carrot = tide::Sprite::create(kCarrotPicture);
        carrot->setAnchorPoint(tide::Vec2(0, 0.5f));
        carrot->setPosition(x, y);
        carrotIcons_->addChild(carrot);
        x += carrot->getContentSize().width;
    }
    if (carrotLabel_ && carrotLabel_->getString() != energy_->getLabelText())
        carrotLabel_->setString(energy_->getLabelText());
}

// More than a redraw: a stored count of exactly 4 restarts the refill period, so time already run
// in it is lost.
void GameTitle::updateBamboos() {
    if (energy_) energy_->updateBamboos();
}

void GameTitle::showSpentForRound() {
    if (!energy_) return;
    spentForRound_ = true;
    energy_->showSpentForRound();
}

// Does nothing without a preview. Otherwise catchUp() returns to the stored count, adds carrots
// earned meanwhile and, below 5, restarts the timer that the preview had stopped.
void GameTitle::clearSpentForRound() {
    if (!energy_ || !spentForRound_) return;
    spentForRound_ = false;
    energy_->catchUp();
}

// Follows the count as shown at the moment of the call: 4 carrots give x = 130 + 40 x 4 = 290, but
// 250 once showSpentForRound() has taken one off.
tide::Vec2 GameTitle::getUseBambooPoint() const {
    const float x = energy_ ? energy_->getUseBambooX() : kBamboosStartX;
    return tide::Vec2(x, getContentSize().height / 2);
}

// The round is built before the start is committed, so a failed build costs nothing. On either
// failure the preview flag stays set, and the caller can still undo the preview with
// clearSpentForRound().
bool GameTitle::startGame() {
    tide::Scene* round = GameScene::scene();
    if (!round) {
        TIDE_LOGE(kTag, "the round could not be built; nothing is spent");
        return false;
    }
    if (!GameGroup::createGameGroup()->commitRoundStart()) return false;
    spentForRound_ = false;
    tide::Engine::get().runner().replaceScene(round);
    return true;
}

int GameTitle::getCarrotCount() const {
    return carrotCount_;
}

// Counts the icons actually drawn, so it stops at 5 even when getCarrotCount() is higher.
int GameTitle::getShownCarrotCount() const {
    return carrotIcons_ ? static_cast<int>(carrotIcons_->getChildrenCount()) : 0;
}

const std::string& GameTitle::getCarrotLabelText() const {
    return carrotLabel_ ? carrotLabel_->getString() : kEmpty;
}

// The menu sits at (0, 0) of the bar, so an item's position serves as a position in the bar. A
// button that was not built, such as more games when it is not needed, gives a default Vec2.
tide::Vec2 GameTitle::getButtonPosition(int tag) const {
    if (!menu_) return tide::Vec2();
    tide::Node* item = menu_->getChildByTag(tag);
    return item ? item->getPosition() : tide::Vec2();
}

void GameTitle::onButtonPressed(tide::Node* button) {
    if (!buttonsEnabled_) return;
    const int tag = button->getTag();
    // Only the tag is carried to the end of the effect, so the action needs nothing from the
    // button by then.
    button->runAction(ActionFactory::getInstance()->createButtonScaleAction([this, tag] {
        // A round start may have begun during the press.
        if (!buttonsEnabled_) return;
        runButtonAction(tag);
    }));
}

void GameTitle::runButtonAction(int tag) {
    switch (tag) {
        case kSettingsTag:
            openSettingLayer();
            break;
        case kAddCarrotTag:
            UIManager::getInstance()->showBambooShopLayer();
            break;
        case kMoreGamesTag:
            GameGroup::createGameGroup()->showMoreGame();
            // The store is written and flushed just for the press that removes the dot; later
            // presses skip it.
            if (dotShown_) {
                if (redDot_) redDot_->removeFromParent();
                redDot_ = nullptr;
                tide::SettingsStore& store = tide::Engine::get().settings();
                store.setBoolForKey(StoredKeys::kMoreGameClickedToday, true);
                store.flush();
                dotShown_ = false;
            }
            break;
        default:
            break;
    }
}

void GameTitle::openSettingLayer() {
    // Over the bar's parent; the parent's prop panel (tag kPropPanelTag) turns
    // its table off until the layer's close turns it on again.
    tide::Node* parent = getParent();
    if (!parent) return;
    // Two quick taps press twice before the first layer covers the button.
    for (const auto& child : parent->getChildren())
        if (auto* open = dynamic_cast<const SettingLayer*>(child.get()); open && !open->isClosed())
            return;
    SettingLayer* layer = SettingLayer::createLayer();
    if (!layer) return;
    // The table is turned off only once the layer exists; done earlier, a failed creation would
    // leave it off with no layer to close.
    if (auto* panel = dynamic_cast<PropListPanel*>(parent->getChildByTag(kPropPanelTag)))
        panel->setTableViewEnable(false);
    parent->addChild(layer, kSettingsZOrder);
}
