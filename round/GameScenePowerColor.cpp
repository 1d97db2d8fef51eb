// The power and colour buttons and their shots: a power bubble flies straight
// up popping whatever it passes; a colour bubble turns its surroundings yellow
// where it settles and pops the yellow group.
#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/GameScene.h"
#include "round/ScoreFormula.h"

namespace {

const char* const kButtonImage = "powerAndColor/z1.png";
const tide::Rect kShotRect(0, 0, 60, 68);
const tide::Rect kBubbleRect(0, 0, 60, 60);
// A power bubble pops every bubble whose centre is this close to its own.
constexpr float kPowerReach = 50;
// A colour bubble turns every bubble whose centre is this close to its own.
constexpr float kYellowReach = 120;

// Shows the rectangle `rect` of the picture `file` on a bubble and keeps the
// picture as its image (copies are made from it).
void showBubblePicture(BubbleSprite* bubble, const char* file, const tide::Rect& rect) {
    bubble->setImage(file);
    tide::Texture* texture = tide::Engine::get().textures().addImage(file);
    if (!texture) return;
    tide::RefPtr<tide::SpriteFrame> frame =
        new tide::SpriteFrame(texture, rect, false, tide::Vec2(), rect.size);
    frame->release();  // the RefPtr holds it until the bubble does
    bubble->setDisplayFrame(frame.get());
}

}  // namespace

void GameScene::initPowerBubble() {
    if (state_.powerButton) state_.powerButton->removeFromParent();
    if (state_.colorButton) state_.colorButton->removeFromParent();

    state_.powerButton = PowerBubble::spriteWithFile(kButtonImage);
    state_.powerButton->setAnchorPoint(tide::Vec2(0.5f, 0));
    state_.powerButton->setPosition(RoundLayout::kPowerButtonPosition);
    boardLayer->addChild(state_.powerButton.get());
    state_.powerButton->startAnimate();
    state_.powerButton->updateCount();

    state_.colorButton = ColorBubble::spriteWithFile(kButtonImage);
    state_.colorButton->setAnchorPoint(tide::Vec2(0.5f, 0));
    state_.colorButton->setPosition(RoundLayout::kColorButtonPosition);
    boardLayer->addChild(state_.colorButton.get());
    state_.colorButton->startAnimate();
    state_.colorButton->updateCount();

    // A button whose prop was not brought into the round stays idle all round.
    PropsController* props = PropsController::createPropsController();
    if (!props->getPowerBubbleProp()) {
        state_.powerButton->stopAnimate();
        state_.powerButton->setPowerCanClick(false);
    }
    if (!props->getColorBubbleProp()) {
        state_.colorButton->stopAnimate();
        state_.colorButton->setColorBubbleCanClick(false);
    }
}

void GameScene::setColorAndPowerCanClick(bool on) {
    if (state_.colorButton) state_.colorButton->setColorBubbleCanClick(false);
    if (state_.powerButton) state_.powerButton->setPowerCanClick(false);
    PropsController* props = PropsController::createPropsController();
    if (on) {
        if (state_.colorButton && props->getColorBubbleCount() > 0) {
            state_.colorButton->startAnimate();
            state_.colorButton->setColorBubbleCanClick(true);
        }
        if (state_.powerButton && props->getPowerBubbleCount() > 0) {
            state_.powerButton->startAnimate();
            state_.powerButton->setPowerCanClick(true);
        }
        return;
    }
    if (state_.colorButton) state_.colorButton->stopAnimate();
    if (state_.powerButton) state_.powerButton->stopAnimate();
}

bool GameScene::powerBubbleClicked(tide::Vec2 point) {
    PropsController* props = PropsController::createPropsController();
    if (!props->getPowerBubbleProp() || !state_.powerButton) return false;
    if (!state_.powerButton->boundingBox().containsPoint(point)) return false;
    if (props->getPowerBubbleCount() <= 0 || !state_.powerButton->getPowerCanClick()) return false;
    // Nothing waits in the fire slot to be turned: the use is not spent.
    BubbleSprite* fire = getFireSprite();
    if (!fire) return false;
    fire->setBubbleType(kPowerBubble);
    showBubblePicture(fire, "powerAndColor/power.png", kShotRect);
    setColorAndPowerCanClick(false);
    state_.powerButton->updateCount();
    playEffect("effect/bubble_power_pass_rainbow.mp3");
    return true;
}

bool GameScene::colorBubbleClicked(tide::Vec2 point) {
    PropsController* props = PropsController::createPropsController();
    if (!props->getColorBubbleProp() || !state_.colorButton) return false;
    if (!state_.colorButton->boundingBox().containsPoint(point)) return false;
    if (props->getColorBubbleCount() <= 0 || !state_.colorButton->getColorBubbleCanClick())
        return false;
    BubbleSprite* fire = getFireSprite();
    if (!fire) return false;
    fire->setBubbleType(kColorBubble);
    showBubblePicture(fire, "powerAndColor/color.png", kShotRect);
    setColorAndPowerCanClick(false);
    state_.colorButton->updateCount();
    playEffect("effect/bubble_power_pass_rainbow.mp3");
    playEffect("effect/bubble_magic_49_JP.mp3");
    return true;
}

void GameScene::spendPowerUse() {
    if (state_.powerButton) {
        state_.powerButton->updateCount();
        return;
    }
    PropsController* props = PropsController::createPropsController();
    if (props->getPowerBubbleCount() > 0)
        props->setPowerBubbleCount(props->getPowerBubbleCount() - 1);
}

void GameScene::spendColorUse() {
    if (state_.colorButton) {
        state_.colorButton->updateCount();
        return;
    }
    PropsController* props = PropsController::createPropsController();
    if (props->getColorBubbleCount() > 0)
        props->setColorBubbleCount(props->getColorBubbleCount() - 1);
}

void GameScene::powerBubbleTouchOtherBubble(float) {
    if (!state_.flyingBubble) return;
    SoundMgr::createSoundMgr()->startPowerEffect();
    const tide::Vec2 shot = state_.flyingBubble->getPosition();
    GameData* data = GameData::createGameData();
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            BubbleSprite* bubble = cellGrid->getBubble(c, r);
            if (!bubble || bubble->getPosition().distance(shot) > kPowerReach) continue;
            tide::RefPtr<BubbleSprite> keep = bubble;
            removeLine();
            blastOneBubble(bubble, 0);
            data->setScoreValue(calculateScore(1));
            addOneBubbleScoreSprite(bubble->getPosition(), 1, 0, 0);
        }
    }
}

void GameScene::setAroundBubbleToYellow(BubbleSprite* bubble) {
    if (!bubble) return;
    tide::RefPtr<BubbleSprite> keep = bubble;
    const tide::Vec2 centre = bubble->getPosition();
    const std::string yellow = BubbleSprite::imageForType(kYellowBubble);
    for (const auto& other : bubbleList) {
        if (other.get() == bubble) continue;
        if (other->getDuckOver() || other->getBubbleType() == kDuckBubble) continue;
        if (other->getPosition().distance(centre) > kYellowReach) continue;
        other->setBubbleType(kYellowBubble);
        showBubblePicture(other.get(), yellow.c_str(), kBubbleRect);
        // The idle face was made for the old colour; it would bring that colour back.
        setallBubbleEmotion(other.get());
    }
    bubble->setBubbleType(kYellowBubble);
    showBubblePicture(bubble, yellow.c_str(), kBubbleRect);
}
