/*
 * Builds the main menu and carries a round start from the tap to the hand-over to the carrot bar.
 * onButtonClicked raises starting_ at once, and startActionCallback runs after the press
 * animation: it checks for a carrot, then either goes straight to startGame or waits for the
 * random draw to report through onRandomActionFinished. From there the flying carrot's own action
 * sequence drives the steps: startSchedular, endSchedular, then bambooActionOver, which asks
 * GameTitle for the round. A start that fails at one of these checks ends in abortStart, which
 * undoes the flag, the disabled controls, the draw and the stopped music.
 */
#include "screens/MenuScene.h"

#include "app/SoundMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "pets/GamePetController.h"
#include "profile/CarrotStore.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"
#include "props/PropListPanel.h"
#include "props/PropType.h"
#include "props/PropsController.h"
#include "props/RandomPropItem.h"
#include "screens/GameTitle.h"
#include "screens/GameTopTitle.h"
#include "screens/MenuLayout.h"
#include "shop/MoreCarrotLayer.h"
#include "ui/ActionFactory.h"
#include "ui/ModalLayer.h"
#include "ui/RandomHelpers.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kTag = "MenuScene";
// The key of the trail's repeating timer: startSchedular schedules under it and endSchedular
// unschedules by it, so both must use this one name.
constexpr const char* kTrailTimer = "flyBambooSchedule";
// The carrot bar the menu shows starts from this count until it reads the store.
constexpr int kTitleStartCarrots = 3;

// A small carrot of the flying carrot's trail: a child at `z`, moving by
// `by` while it fades.
void addTrailCarrot(tide::Node* parent, int z, tide::Vec2 by, float moveSeconds,
                    float fadeSeconds) {
    tide::Sprite* carrot = tide::Sprite::create(MenuLayout::kCarrotPicture);
    carrot->setAnchorPoint(tide::Vec2(0, 0));
    carrot->setPosition(0, 0);
    parent->addChild(carrot, z);
    // The move and the fade run side by side, so the sprite is busy for the longer of the two.
    // Nothing here removes it once it has faded: endSchedular clears those of the flight, and the
    // last burst stays with the flying carrot. Being children, all of them ride along with the
    // carrot while they drift by their own offset.
    carrot->runAction(tide::Spawn::create(
        {tide::MoveBy::create(moveSeconds, by), tide::FadeOut::create(fadeSeconds)}));
}

}  // namespace

tide::Scene* MenuScene::createScene() {
    // Never null: the other screens fall back to the menu's scene.
    tide::Scene* scene = tide::Scene::createWith(create());
    return scene ? scene : tide::Scene::create();
}

MenuScene::~MenuScene() {
    // The random row may outlive the menu for a moment: it must not call back.
    if (propPanel_)
        if (RandomPropItem* random = propPanel_->getRandomPropItem())
            random->setActionCallback(nullptr);
    // The budgets are left open when the menu goes without a round: spenders
    // then see the lower pending balances, which is safe, while closing them
    // here could close those of a newer menu built before this one went.
}

bool MenuScene::init() {
    if (!tide::Layer::init()) return false;
    starting_ = false;
    GamePetController::createPetController()->loadSelectedPet();
    GameGroup::createGameGroup()->openPropBudgets();
    // Taken before buildLayout, because the labels of the two bars built there draw from this
    // sheet.
    digitFont_ = tide::Engine::get().frames().useSheet(MenuLayout::kDigitFontSheet,
                                                       MenuLayout::kDigitFontTexture);
    setBackKeyEnabled(true);
    buildLayout();
    // Observed only once the layout stands, so propPanel_ already has its final value, which may
    // be null, when the handler first runs.
    openTableView_ = tide::Engine::get().broadcasts().observe(
        GameEvents::kMenuTableOn, [this](tide::Ref*) { onOpenTableView(); });
    return true;
}

void MenuScene::buildLayout() {
    visibleSize_ = tide::Engine::get().runner().getVisibleSize();
    const float w = visibleSize_.width;
    const float h = visibleSize_.height;

    tide::Sprite* background = tide::Sprite::create(MenuLayout::kBackground);
    background->setAnchorPoint(tide::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background, MenuLayout::kBackgroundZOrder);

    topTitle_ = GameTopTitle::create();
    topTitle_->setAnchorPoint(tide::Vec2(0, 1));
    topTitle_->setPosition(0, h);
    addChild(topTitle_, MenuLayout::kBarsZOrder, MenuLayout::kTopTitleTag);
    const float topHeight = topTitle_->getContentSize().height;

    gameTitle_ = GameTitle::create(kTitleStartCarrots);
    gameTitle_->setAnchorPoint(tide::Vec2(0.5f, 1));
    gameTitle_->setPosition(w / 2, h - topHeight);
    addChild(gameTitle_, MenuLayout::kBarsZOrder, MenuLayout::kGameTitleTag);
    const float titleHeight = gameTitle_->getContentSize().height;

    propPanel_ = PropListPanel::create();
    if (propPanel_) {
        propPanel_->setAnchorPoint(tide::Vec2(0.5f, 1));
        // The bars stack downwards from the top edge, and the panel is pulled up into the carrot
        // bar by the overlap. For example, with a height of 1000, a top bar of 100, a carrot bar
        // of 120 and an overlap of 20, the panel's top stands at 1000 - 100 - (120 - 20) = 800,
        // which is 20 above the carrot bar's lower edge at 780.
        propPanel_->setPosition(w / 2, h - topHeight - (titleHeight - MenuLayout::kPanelOverlap));
        addChild(propPanel_, MenuLayout::kBarsZOrder, MenuLayout::kPropPanelTag);
    } else {
        // The menu goes on without the panel. A round can still start, except when the random prop
        // was bought: its draw needs the panel's row, so startActionCallback gives that start up.
        TIDE_LOGE(kTag, "the prop panel could not be built");
    }

    auto clicked = [this](tide::Ref* sender) { onButtonClicked(sender); };
    tide::MenuItemImage* start =
        tide::MenuItemImage::create(MenuLayout::kStartButton, MenuLayout::kStartButton, clicked);
    start->setTag(MenuLayout::kStartTag);
    start->setKeyboardDefault(true);
    // Kept as a member because it is also where the carrot's flight ends. The menu holding the
    // button sits at (0, 0), so the same point serves a child of the layer.
    startButtonPosition_ = tide::Vec2(w / 2, start->getContentSize().height / 2);
    start->setPosition(startButtonPosition_);

    tide::MenuItemImage* summon =
        tide::MenuItemImage::create(MenuLayout::kSummonButton, MenuLayout::kSummonButton, clicked);
    summon->setTag(MenuLayout::kSummonTag);
    const tide::Size summonSize = summon->getContentSize();
    summon->setPosition(summonSize.width / 2 + MenuLayout::kSummonMargin,
                        summonSize.height / 2 + MenuLayout::kSummonMargin);

    tide::MenuItemImage* myPets =
        tide::MenuItemImage::create(MenuLayout::kMyPetsButton, MenuLayout::kMyPetsButton, clicked);
    myPets->setTag(MenuLayout::kMyPetsTag);
    const tide::Size myPetsSize = myPets->getContentSize();
    myPets->setPosition(w - myPetsSize.width / 2 - MenuLayout::kMyPetsSideMargin,
                        myPetsSize.height / 2 + MenuLayout::kMyPetsBottomMargin);

    buttons_ = tide::Menu::create({start, summon, myPets});
    buttons_->setPosition(0, 0);
    addChild(buttons_, MenuLayout::kButtonsZOrder);
}

void MenuScene::onButtonClicked(tide::Ref* sender) {
    if (starting_) return;
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // The start is under way from the tap on, so nothing else can be bought,
    // opened or spent during the press, the draw or the flight.
    if (tag == MenuLayout::kStartTag) beginStart();
    // The action itself happens when the press animation calls back, not on the tap. The tag is
    // captured by value, so the callback does not need the sender again.
    button->runAction(ActionFactory::getInstance()->createButtonScaleAction([this, tag] {
        if (tag == MenuLayout::kStartTag) {
            startActionCallback();
            return;
        }
        // A round start began during this press.
        if (starting_) return;
        if (tag == MenuLayout::kMyPetsTag)
            UIManager::getInstance()->showPetListLayer();
        else if (tag == MenuLayout::kSummonTag)
            UIManager::getInstance()->showPetSummonLayer();
    }));
}

void MenuScene::onBackKey() {
    if (starting_) return;
    GameGroup::createGameGroup()->exitGame();
}

void MenuScene::startActionCallback() {
    // Before the draw: with no carrot the draw would relabel the random row
    // for a round that never comes.
    if (!beginStartWithCarrot()) return;
    if (!tide::Engine::get().settings().getBoolForKey(PropPetKeyTables::propKey(kPropRandom),
                                                      false)) {
        TIDE_LOGD(kTag, "start game");
        // Without the random prop there is no drawn type to hand over, so -1 is set in its place;
        // after a draw, onRandomActionFinished sets the drawn type at the same point of the flow.
        PropsController::createPropsController()->setPropsState(-1);
        startGame();
        return;
    }
    TIDE_LOGD(kTag, "play Random Action, then start game");
    RandomPropItem* random = propPanel_ ? propPanel_->getRandomPropItem() : nullptr;
    if (!random) {
        abortStart("the random prop's row is missing");
        return;
    }
    // Set before the animation starts, since the draw's result comes back through this callback
    // and the start waits for it. abortStart and the destructor both clear it again.
    random->setActionCallback(this);
    random->playRandomAction();
}

void MenuScene::onRandomActionFinished(int propType) {
    TIDE_LOGD(kTag, "type=%d", propType);
    // The start was given up while the draw was shown.
    if (!starting_) return;
    PropsController::createPropsController()->setPropsState(propType);
    startGame();
}

void MenuScene::startGame() {
    // One flight at a time.
    if (flyingCarrot_) return;
    // Asked a second time because the draw may have run since startActionCallback asked. On this
    // path beginStart does nothing, as starting_ is already set; when startGame is called
    // directly, it is what raises the flag.
    if (!beginStartWithCarrot()) return;
    SoundMgr* sound = SoundMgr::createSoundMgr();
    sound->playEffectSound("effect/bubble_play.mp3");
    startFlyingCarrot();
    sound->stopBgMusic();
    // Remembers that this start silenced the music, so abortStart restarts it only in that case. A
    // start given up earlier, for want of a carrot for instance, leaves the music playing and must
    // not start it again.
    musicStopped_ = true;
    // Nothing is paid yet: the props and the carrot go in one commit once
    // the round scene exists (GameTitle::startGame).
}

// Safe to call repeatedly: the tap, the check before the draw and the check before the flight all
// come through here, and only the first switches the controls off.
void MenuScene::beginStart() {
    if (starting_) return;
    starting_ = true;
    setStartingLook(true);
}

bool MenuScene::beginStartWithCarrot() {
    beginStart();
    if (CarrotStore::hasCarrotForRound()) return true;
    showMoreCarrots();
    return false;
}

void MenuScene::showMoreCarrots() {
    // The pop-up is added before the start is given up, and the order matters: abortStart switches
    // the controls back on, and coveredByPopUp must already find the pop-up among the children so
    // that the prop table under it stays off. Should the pop-up fail to build, the start is given
    // up all the same.
    if (MoreCarrotLayer* more = MoreCarrotLayer::createLayer())
        addChild(more, MenuLayout::kMoreCarrotZOrder);
    abortStart("no carrot left");
}

// Switching off is unconditional, but switching on has one exception: the prop table stays off
// while a pop-up covers the menu. It is then turned on by onOpenTableView, when the kMenuTableOn
// broadcast arrives and nothing covers the menu any more.
void MenuScene::setStartingLook(bool starting) {
    if (buttons_) buttons_->setEnabled(!starting);
    if (topTitle_) topTitle_->setAddRubyEnabled(!starting);
    if (gameTitle_) gameTitle_->setButtonsEnabled(!starting);
    setBackKeyEnabled(!starting);
    if (!propPanel_) return;
    if (starting)
        propPanel_->setTableViewEnable(false);
    else if (!coveredByPopUp())
        propPanel_->setTableViewEnable(true);
}

bool MenuScene::coveredByPopUp() const {
    // Large overlays are asked for through UIManager because they need not be children of this
    // layer. In the loop below, a pop-up that is closed but still attached does not count, so the
    // table can come back before the pop-up has been removed.
    if (UIManager::anyLargeOverlayShowing()) return true;
    // The more-carrots pop-up and the settings layer stand on the menu itself.
    for (const auto& child : getChildren())
        if (auto* popUp = dynamic_cast<const ModalLayer*>(child.get()); popUp && !popUp->isClosed())
            return true;
    return false;
}

void MenuScene::onOpenTableView() {
    if (starting_ || !propPanel_ || coveredByPopUp()) return;
    propPanel_->setTableViewEnable(true);
}

// Can be called at any stage of a start, so each part is undone only where it exists: the flight
// may not have begun, the panel may be missing and the music may still be playing. Clearing
// flyingCarrot_ also matters for the next attempt, since startGame returns at once while it is
// set.
void MenuScene::abortStart(const char* why) {
    TIDE_LOGW(kTag, "round start given up: %s", why);
    if (flyingCarrot_) {
        flyingCarrot_->removeFromParent();
        flyingCarrot_ = nullptr;
    }
    if (gameTitle_) gameTitle_->clearSpentForRound();
    if (propPanel_) {
        if (RandomPropItem* random = propPanel_->getRandomPropItem()) {
            // Cleared before the row is restored, so a draw still in progress has no menu to
            // report to.
            random->setActionCallback(nullptr);
            random->restore();
        }
    }
    starting_ = false;
    setStartingLook(false);
    if (musicStopped_) {
        musicStopped_ = false;
        SoundMgr::createSoundMgr()->startBgMusic();
    }
}

// Creates the carrot over the one being spent, throws a first burst of small ones and queues the
// whole flight. The starting point goes from the carrot bar's space to world space and then into
// this layer's, because the flying carrot is a child of the layer and not of the bar.
void MenuScene::startFlyingCarrot() {
    // From the carrot being spent, in the menu's space.
    const tide::Vec2 from =
        convertToNodeSpace(gameTitle_->convertToWorldSpace(gameTitle_->getUseBambooPoint())) +
        tide::Vec2(MenuLayout::kFlyStartShiftX, 0);
    flyingCarrot_ = tide::Sprite::create(MenuLayout::kCarrotPicture);
    flyingCarrot_->setAnchorPoint(tide::Vec2(0, 0.5f));
    flyingCarrot_->setPosition(from);
    addChild(flyingCarrot_, MenuLayout::kFlyingCarrotZOrder);

    const int burst = randfromto(8, 10);
    for (int i = 0; i < burst; ++i)
        addTrailCarrot(flyingCarrot_, -1,
                       tide::Vec2(static_cast<float>(randfromto(-30, 40)),
                                  static_cast<float>(randfromto(-30, 40))),
                       randomBetweenFloat(1.1f, 1.2f), randomBetweenFloat(1.1f, 1.2f));

    // The sequence sets the pace: the carrot waits, its slot is emptied and the trail timer
    // starts, it flies to the start button, and the timer stops on arrival. The trail therefore
    // appears only during the flight and not during the wait.
    flyingCarrot_->runAction(tide::Sequence::create(
        {tide::DelayTime::create(MenuLayout::kSpendDelay),
         tide::CallFunc::create([this] { startSchedular(); }),
         tide::MoveTo::create(MenuLayout::kFlightSeconds, startButtonPosition_),
         tide::CallFunc::create([this] { endSchedular(); })}));
}

void MenuScene::startSchedular() {
    // The carrot leaves its slot now; it is paid with the props once the
    // round scene exists.
    if (gameTitle_) gameTitle_->showSpentForRound();
    flyingCarrot_->schedule(
        kTrailTimer, [this](float dt) { flyBambooSchedule(dt); }, MenuLayout::kTrailInterval);
}

void MenuScene::flyBambooSchedule(float /*dt*/) {
    if (!flyingCarrot_) return;
    // The upward drift of 150 to 490 leaves the small carrots behind one that flies down to the
    // button. The fade takes at most 0.6 s and the move at least 0.6 s, so each is invisible by
    // the time it stops moving.
    addTrailCarrot(flyingCarrot_, -1,
                   tide::Vec2(static_cast<float>(randfromto(-130, 130)),
                              static_cast<float>(randfromto(150, 490))),
                   randomBetweenFloat(0.6f, 0.8f), randomBetweenFloat(0.4f, 0.6f));
}

void MenuScene::endSchedular() {
    flyingCarrot_->unschedule(kTrailTimer);
    // The flight's leftovers go first; clearing them after the loop would remove the new burst as
    // well.
    flyingCarrot_->removeAllChildren();
    const int burst = randfromto(15, 20);
    for (int i = 0; i < burst; ++i) {
        const int z = randfromto(-1, 1);
        addTrailCarrot(flyingCarrot_, z,
                       tide::Vec2(static_cast<float>(randfromto(-130, 130)),
                                  static_cast<float>(randfromto(-140, 140))),
                       randomBetweenFloat(1.1f, 1.2f), randomBetweenFloat(1.1f, 1.2f));
    }
    flyingCarrot_->runAction(
        tide::Sequence::create({tide::FadeOut::create(MenuLayout::kFadeSeconds),
                                tide::DelayTime::create(MenuLayout::kLastWait),
                                tide::CallFunc::create([this] { bambooActionOver(); })}));
}

void MenuScene::bambooActionOver() {
    // The last step of a start. GameTitle::startGame reports whether the round came about; if it
    // did not, the menu has to become usable again, as every control has been off since the tap.
    if (!gameTitle_ || !gameTitle_->startGame()) abortStart("the round could not be started");
}
