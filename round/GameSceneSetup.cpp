// Building the round, setting it up and its opening.
#include <memory>
#include <string>
#include <utility>

#include "app/SoundMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Animate.h"
#include "platform/TalkingGameManager.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"
#include "props/PropsData.h"
#include "round/GameData.h"
#include "round/GameScene.h"

namespace {

// The round's frame sheets: bombs, fireworks, pops and faces, blasts.
const char* const kFrameSheets[][2] = {
    {"bomb/newBomb.plist", "bomb/newBomb.png"},
    {"bomb/newBomb1.plist", "bomb/newBomb1.png"},
    {"bubbleBlast/bubblepic.plist", "bubbleBlast/bubblepic.png"},
    {"bomb/bomb_effect-1.plist", "bomb/bomb_effect-1.png"},
    {"bomb/bomb_effect-2.plist", "bomb/bomb_effect-2.png"},
};

// The round's clock stops at this second: secondSchedular() ends its own timer there and changes
// the frogs. lightMoveCall() goes over to its lower points at the same 120, written out there, so
// the two numbers belong together.
constexpr int kSecondsCap = 120;

// The props bought for a round that the start reports: revive to long aim line.
constexpr int kReportedPropKinds = 6;

}  // namespace

tide::Scene* GameScene::scene() {
    return tide::Scene::createWith(GameScene::create());
}

GameScene* GameScene::create() {
    return tide::createAutoreleased<GameScene>();
}

bool GameScene::init() {
    if (!tide::Layer::init()) return false;
    // Before any bubble has an action: in each frame the faces step ahead of
    // the round's other actions, as each bubble's first action, its face, did.
    idleFaces_.runOn(*this);
    setBackKeyEnabled(true);
    loadFrameSheets();
    tide::Engine::get().textures().addImage("UIImage/gameBgWithBomb.jpg");
    cellGrid_ = CellParent::create();
    // Both counts must be set before initGameDate(), whose initBubble() fills the board from them:
    // 5 rows of 10 columns, so 50 bubbles.
    columnCount_ = 10;
    startRowCount_ = 5;
    aimArea_ = RoundLayout::kAimArea;
    // Priority 0, swallowing the touches it claims (the layer's defaults).
    setTouchEnabled(true);
    initGameDate();
    tide::Engine::get().warmTextures(*this, {"UIImage/gameBgWithBomb.jpg"});
    sendToTalkingGame();
    return true;
}

GameScene::~GameScene() {
    // Only this round's display: a newer round may already show its own.
    // The frame sheets go with frameSheets_, unless the next screen uses them too.
    if (GameData::exists() && boardLayer_ && GameData::createGameData()->isDisplayedOn(boardLayer_))
        GameData::createGameData()->releaseSprite();
}

// Clearing the list first drops the uses held from an earlier call. A sheet whose use tests false
// is left out, and the loop still goes on to the others.
void GameScene::loadFrameSheets() {
    tide::FrameCache& frames = tide::Engine::get().frames();
    frameSheets_.clear();
    for (const auto& sheet : kFrameSheets)
        if (tide::FrameSheetUse use = frames.useSheet(sheet[0], sheet[1]))
            frameSheets_.push_back(std::move(use));
}

void GameScene::playEffect(const char* name) {
    SoundMgr::createSoundMgr()->playEffectSound(name, false);
}

// Sets up a whole round, and the order matters. The old shooter bubbles are taken off before
// state_ is wiped, because state_ holds the pointers to them. uiLayOut() has to come before
// initBubble(), addPauseMenu() and initPanda(), which add their children to the new board layer.
// The row timer is not started here: it waits for startGame() at the end of the opening.
void GameScene::initGameDate() {
    // The shooter's bubbles and a shot in the air are children of the board
    // layer, which the set-up replaces; they leave the screen with the old round.
    for (BubbleSprite* bubble :
         {state_.flyingBubble.get(), state_.shooterSlotA.get(), state_.shooterSlotB.get()})
        if (bubble) bubble->removeFromParent();
    state_ = {};
    // The pet and what it brings, before the buttons and the shooter are made.
    pet_.takePet();

    initCell();
    uiLayOut();
    initBubble();
    addPauseMenu();
    initPowerBubble();
    petInfoInit();
    GameData* data = GameData::createGameData();
    data->resetDate();
    data->setRoundStartHighScore(GameGroup::createGameGroup()->getHighScore());
    data->initeSprite(boardLayer_);
    initPanda();
}

void GameScene::initCell() {
    cellGrid_->resetCells();
}

// Replaces the board layer, a fixed area of 640 by 960 centred in the visible size. On a view of
// 640 by 1136 it sits at (0, 88). Positions inside the layer therefore stay the same on every
// screen, apart from those worked out from the visible height.
void GameScene::uiLayOut() {
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    if (boardLayer_) boardLayer_->removeFromParent();
    boardLayer_ = tide::Layer::create();
    boardLayer_->setAnchorPoint(tide::Vec2(0, 0));
    boardLayer_->setPosition((visible.width - 640) / 2, (visible.height - 960) / 2);
    boardLayer_->setContentSize(tide::Size(640, 960));
    addChild(boardLayer_, RoundLayout::kBoardLayerZOrder);

    // The background is a child of the scene, not of the board layer, so replacing the layer
    // doesn't remove it. Without this line a second set-up would stack another one.
    removeChildByTag(kBackgroundTag);
    tide::Sprite* background = tide::Sprite::create("UIImage/gameBg.jpg");
    background->setPosition(320, visible.height / 2);
    addChild(background, RoundLayout::kBackgroundZOrder, kBackgroundTag);

    tide::Sprite* top = tide::Sprite::create("UIImage/2.png");
    top->setAnchorPoint(tide::Vec2(0, 1));
    top->setPosition(0, visible.height + 80);
    boardLayer_->addChild(top, RoundLayout::kTopBarZOrder);
    tide::Sprite* deathBand = tide::Sprite::create("UIImage/5.png");
    deathBand->setAnchorPoint(tide::Vec2(0, 1));
    deathBand->setPosition(0, 230);
    boardLayer_->addChild(deathBand);
    tide::Sprite* ground = tide::Sprite::create("UIImage/4_iphone.png");
    ground->setAnchorPoint(tide::Vec2(0, 0));
    ground->setPosition(0, 0);
    boardLayer_->addChild(ground);
    tide::Sprite* turret = tide::Sprite::create("UIImage/turret.png");
    turret->setAnchorPoint(tide::Vec2(0, 1));
    turret->setPosition(-20, 120);
    boardLayer_->addChild(turret);
}

void GameScene::initPanda() {
    if (state_.pandaSprite) state_.pandaSprite->removeFromParent();
    state_.pandaSprite = tide::Sprite::create("panda/1.png");
    state_.pandaSprite->setAnchorPoint(tide::Vec2(0.5f, 0));
    state_.pandaSprite->setPosition(320, 30);
    boardLayer_->addChild(state_.pandaSprite.get());
    jumpOut();
    pet_.placeSprite();
}

void GameScene::jumpOut() {
    playEffect("effect/bubble_pet_appear.mp3");
    std::vector<std::string> files =
        tide::Animation::numberedNames("panda/pandaJumpOut/%d.png", 1, 18);
    // The standing picture goes last, so the jump ends on the same look that initPanda() gave the
    // sprite.
    files.emplace_back("panda/1.png");
    auto* jump = tide::Animate::create(tide::Animation::createWithFiles(files, 0.1f));
    // The shooter gets its first bubbles through this action: jumpOutCall() runs initBullet() once
    // the animation is over. Stopping the panda's actions before then would leave that call out.
    state_.pandaSprite->runAction(
        tide::Sequence::create({jump, tide::CallFunc::create([this] { jumpOutCall(); })}));
}

void GameScene::jumpOutCall() {
    pet_.openingShots();
    initBullet();
}

// Lays the opening mask over the scene and decides who carries the opening on. When showIntro()
// answers true, nothing is scheduled here, and readyGo() has to be called from elsewhere once the
// intro is done.
void GameScene::petInfoInit() {
    removeChildByTag(kOpeningMaskTag);
    tide::Sprite* mask = tide::Sprite::create("UIImage/mask.png");
    mask->setAnchorPoint(tide::Vec2(0, 0));
    mask->setPosition(0, 0);
    addChild(mask, RoundLayout::kOpeningMaskZOrder, kOpeningMaskTag);
    if (pet_.showIntro(mask)) return;
    // Without a pet the opening goes straight on, on the next frame.
    scheduleOnce(
        "readyGo", [this](float) { readyGo(); }, 0);
}

// Plays the ready and go signs on the opening mask and then starts the round. Without a mask it
// does nothing, so a call that comes after startGame() has removed the mask can't start the
// round's timers a second time.
void GameScene::readyGo() {
    tide::Node* mask = getChildByTag(kOpeningMaskTag);
    if (!mask) return;
    mask->removeChildByTag(kPetPanelTag);
    const float x = mask->getContentSize().width / 2;

    tide::Sprite* ready = tide::Sprite::create("UIImage/ready.png");
    ready->setPosition(x, 650);
    ready->setScale(1);
    mask->addChild(ready);
    ready->runAction(tide::Sequence::create(
        {tide::DelayTime::create(0.9f),
         tide::Spawn::create({tide::ScaleTo::create(0.15f, 0), tide::FadeOut::create(0.15f)}),
         tide::DelayTime::create(0.5f)}));
    playEffect("effect/bubble_ready.mp3");

    tide::Sprite* go = tide::Sprite::create("UIImage/go.png");
    go->setPosition(x, 650);
    go->setScale(0);
    go->setOpacity(0);
    mask->addChild(go);
    // Both signs start their actions together, and the delays set them apart. Ready has faded by
    // 1.05 seconds (0.9 + 0.15), and go begins to grow at 1.3. Its sound comes at 1.59 and
    // startGame() at 1.79, so a change to any of these times also moves the start of the round.
    go->runAction(tide::Sequence::create(
        {tide::DelayTime::create(1.3f),
         tide::Spawn::create({tide::ScaleTo::create(0.11f, 1.5f), tide::FadeIn::create(0.11f)}),
         tide::Spawn::create({tide::ScaleTo::create(0.18f, 1), tide::FadeIn::create(0.18f)}),
         tide::CallFunc::create([this] { playGoSound(); }), tide::DelayTime::create(0.05f),
         tide::Spawn::create({tide::ScaleTo::create(0.15f, 2), tide::FadeOut::create(0.15f)}),
         tide::CallFunc::create([this] { startGame(); })}));
}

void GameScene::playGoSound() {
    playEffect("effect/bubble_go.mp3");
}

// From here on the round runs: rows, seconds and the pet. The 9 seconds hold for the first row
// only, since addBubbleSchedular() sets its own interval afterwards. The roundStarted flag is also
// what lets pauseGame() act.
void GameScene::startGame() {
    SoundMgr::createSoundMgr()->startGameBgMusic(false);
    schedule(
        kRowTimer, [this](float dt) { addBubbleSchedular(dt); }, 9.0f);
    // This takes the ready and go signs away with the mask, including the go sign whose last
    // action is making this call.
    removeChildByTag(kOpeningMaskTag, true);
    schedule(
        kSecondsTimer, [this](float dt) { secondSchedular(dt); }, 1.0f);
    state_.roundStarted = true;
    if (!state_.swapButton) createSwapButton();
    pet_.startWalking();
}

void GameScene::secondSchedular(float) {
    state_.roundSeconds += 1;
    // At the cap the timer ends itself, so the count goes from 119 to 120 and stays there, and the
    // frogs are changed once instead of every second.
    if (state_.roundSeconds >= kSecondsCap) {
        state_.roundSeconds = kSecondsCap;
        unschedule(kSecondsTimer);
        changeFrogToNineBubble();
    }
}

// Turns the frogs into the late type in place: each bubble keeps its cell, its position and its
// entry in bubbleList_.
void GameScene::changeFrogToNineBubble() {
    const std::string image = BubbleSprite::imageForType(kLateFrogBubble);
    auto toNine = [&image](BubbleSprite* bubble) {
        bubble->setBubbleType(kLateFrogBubble);
        bubble->setImage(image);
        // The type has changed by now, whether or not the picture loads. If it doesn't, the bubble
        // counts as the late type but keeps its old texture.
        if (tide::Texture* texture = tide::Engine::get().textures().addImage(image)) {
            bubble->setTexture(texture);
            bubble->setTextureRect(tide::Rect(0, 0, 60, 60));
        }
    };
    for (const auto& bubble : bubbleList_) {
        if (bubble->getBubbleType() != kFrogBubble) continue;
        toNine(bubble.get());
        // The idle face is started again for bubbles on the board only. The one waiting to be
        // fired, changed below if there is one, gets just the new type and picture.
        idleFaces_.start(bubble.get());
    }
    if (BubbleSprite* fire = getFireSprite())
        if (fire->getBubbleType() == kFrogBubble) toNine(fire);
}

// Reports the start of the round and the props bought for it. It is called from init() and not
// from initGameDate(), so setting the round up again doesn't report it twice. Kinds 0 to 5 are
// looked up in the settings, and one that isn't set there, or that the catalogue gives no prop
// for, is passed over.
void GameScene::sendToTalkingGame() {
    TalkingGameManager* analytics = TalkingGameManager::getInstance();
    analytics->startGame();
    tide::SettingsStore& store = tide::Engine::get().settings();
    for (int kind = 0; kind < kReportedPropKinds; ++kind) {
        if (!store.getBoolForKey(PropPetKeyTables::propKey(kind))) continue;
        // Names and prices come from the catalogue.
        std::unique_ptr<PropsData> prop(PropsData::createByType(kind));
        if (prop) analytics->buyProp(*prop);
    }
}
