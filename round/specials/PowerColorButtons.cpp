/*
 * Runs the two prop buttons and the effects of the shots they make. A tap that passes every check
 * turns the bubble in the fire slot into a power or colour bubble and switches both buttons off,
 * so one shot carries one prop. In flight, powerShotTick() pops what the power bubble passes,
 * while turnAroundYellow() recolours the surroundings of a colour bubble. The uses left are kept
 * in PropsController, and the pet can grant the power button or lock both.
 */
#include "round/specials/PowerColorButtons.h"

#include <string>

#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "props/PropsController.h"
#include "round/GameData.h"
#include "round/RoundLayout.h"
#include "round/ScoreFormula.h"
#include "round/specials/PetSpecial.h"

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
    // The image name is stored before the texture is loaded. If loading fails, the bubble keeps
    // showing its old picture although its image name has changed.
    bubble->setImage(file);
    tide::Texture* texture = tide::Engine::get().textures().addImage(file);
    if (!texture) return;
    tide::RefPtr<tide::SpriteFrame> frame =
        new tide::SpriteFrame(texture, rect, false, tide::Vec2(), rect.size);
    frame->release();  // the RefPtr holds it until the bubble does
    bubble->setDisplayFrame(frame.get());
}

}  // namespace

void PowerColorButtons::makeButtons() {
    // The old buttons leave the board before their pointers are replaced; otherwise they would
    // stay there with nothing in the state pointing to them.
    if (state().powerButton) state().powerButton->removeFromParent();
    if (state().colorButton) state().colorButton->removeFromParent();

    state().powerButton = PowerBubble::spriteWithFile(kButtonImage);
    state().powerButton->setAnchorPoint(tide::Vec2(0.5f, 0));
    state().powerButton->setPosition(RoundLayout::kPowerButtonPosition);
    round_.getBoardLayer()->addChild(state().powerButton.get());
    state().powerButton->startAnimate();
    state().powerButton->updateCount();

    state().colorButton = ColorBubble::spriteWithFile(kButtonImage);
    state().colorButton->setAnchorPoint(tide::Vec2(0.5f, 0));
    state().colorButton->setPosition(RoundLayout::kColorButtonPosition);
    round_.getBoardLayer()->addChild(state().colorButton.get());
    state().colorButton->startAnimate();
    state().colorButton->updateCount();

    // A button whose prop was not brought into the round stays idle all round.
    PropsController* props = PropsController::createPropsController();
    // The two tests differ because a pet can grant the power button without its prop, while the
    // colour button depends on its prop alone.
    if (!powerButtonWorks()) {
        state().powerButton->stopAnimate();
        state().powerButton->setPowerCanClick(false);
    }
    if (!props->getColorBubbleProp()) {
        state().colorButton->stopAnimate();
        state().colorButton->setColorBubbleCanClick(false);
    }
}

// Says only that the button is allowed this round. Uses left, the tappable flag and the pet's lock
// are checked apart from it.
bool PowerColorButtons::powerButtonWorks() {
    return PropsController::createPropsController()->getPowerBubbleProp() ||
           state().petPowerButtonOn;
}

// Both buttons are made untappable first, and only those with uses left are opened again. With 2
// power uses and 0 colour uses, on = true opens the power button alone.
void PowerColorButtons::setCanClick(bool on) {
    if (state().colorButton) state().colorButton->setColorBubbleCanClick(false);
    if (state().powerButton) state().powerButton->setPowerCanClick(false);
    PropsController* props = PropsController::createPropsController();
    // The pet's board-clear bullets are never turned into power or colour shots.
    if (round_.pet().buttonsLocked()) on = false;
    if (on) {
        if (state().colorButton && props->getColorBubbleCount() > 0) {
            state().colorButton->startAnimate();
            state().colorButton->setColorBubbleCanClick(true);
        }
        if (state().powerButton && props->getPowerBubbleCount() > 0) {
            state().powerButton->startAnimate();
            state().powerButton->setPowerCanClick(true);
        }
        return;
    }
    if (state().colorButton) state().colorButton->stopAnimate();
    if (state().powerButton) state().powerButton->stopAnimate();
}

// Nothing changes until every check has passed, so a tap that returns false costs no use and
// leaves the shooter alone.
bool PowerColorButtons::powerClicked(tide::Vec2 point) {
    PropsController* props = PropsController::createPropsController();
    if (!powerButtonWorks() || !state().powerButton) return false;
    if (!state().powerButton->boundingBox().containsPoint(point)) return false;
    if (props->getPowerBubbleCount() <= 0 || !state().powerButton->getPowerCanClick()) return false;
    if (round_.pet().buttonsLocked()) return false;
    // Nothing waits in the fire slot to be turned: the use is not spent.
    BubbleSprite* fire = round_.getFireSprite();
    if (!fire) return false;
    // The type decides how the shot behaves and the picture how it looks, so the two are changed
    // together.
    fire->setBubbleType(kPowerBubble);
    showBubblePicture(fire, "powerAndColor/power.png", kShotRect);
    // Both buttons go off, not just the tapped one; otherwise a second tap could turn the same
    // bubble again and cost another use.
    setCanClick(false);
    state().powerButton->updateCount();
    round_.playEffect("effect/bubble_power_pass_rainbow.mp3");
    return true;
}

// Follows the same path as powerClicked(), but asks for the colour prop itself, as the pet's grant
// covers power alone.
bool PowerColorButtons::colorClicked(tide::Vec2 point) {
    PropsController* props = PropsController::createPropsController();
    if (!props->getColorBubbleProp() || !state().colorButton) return false;
    if (!state().colorButton->boundingBox().containsPoint(point)) return false;
    if (props->getColorBubbleCount() <= 0 || !state().colorButton->getColorBubbleCanClick())
        return false;
    if (round_.pet().buttonsLocked()) return false;
    BubbleSprite* fire = round_.getFireSprite();
    if (!fire) return false;
    fire->setBubbleType(kColorBubble);
    showBubblePicture(fire, "powerAndColor/color.png", kShotRect);
    setCanClick(false);
    state().colorButton->updateCount();
    round_.playEffect("effect/bubble_power_pass_rainbow.mp3");
    round_.playEffect("effect/bubble_magic_49_JP.mp3");
    return true;
}

// Last crazy spends its uses here without a tap, so the missing button is allowed for and the
// count in the loadout is lowered directly. A count of 0 stays 0.
void PowerColorButtons::spendPowerUse() {
    if (state().powerButton) {
        state().powerButton->updateCount();
        return;
    }
    PropsController* props = PropsController::createPropsController();
    if (props->getPowerBubbleCount() > 0)
        props->setPowerBubbleCount(props->getPowerBubbleCount() - 1);
}

void PowerColorButtons::spendColorUse() {
    if (state().colorButton) {
        state().colorButton->updateCount();
        return;
    }
    PropsController* props = PropsController::createPropsController();
    if (props->getColorBubbleCount() > 0)
        props->setColorBubbleCount(props->getColorBubbleCount() - 1);
}

// Runs over the whole grid at each tick, measuring from where the shot is now, so the bubbles
// popped trace its path. Without a flying bubble it does nothing, not even the sound.
void PowerColorButtons::powerShotTick() {
    if (!state().flyingBubble) return;
    SoundMgr::createSoundMgr()->startPowerEffect();
    const tide::Vec2 shot = state().flyingBubble->getPosition();
    GameData* data = GameData::createGameData();
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < kBoardColumns; ++c) {
            BubbleSprite* bubble = round_.getCellGrid()->getBubble(c, r);
            // A distance of exactly 50 still counts. With the shot at (300, 400), a bubble at
            // (330, 440) is 50 away and pops, while one at (330, 441) is left.
            if (!bubble || bubble->getPosition().distance(shot) > kPowerReach) continue;
            // Popping can drop the other references to the bubble, and its position is still read
            // afterwards for the score sprite.
            tide::RefPtr<BubbleSprite> keep = bubble;
            round_.removeLine();
            round_.blastOneBubble(bubble, 0);
            data->setScoreValue(calculateScore(1));
            round_.addOneBubbleScoreSprite(bubble->getPosition(), 1, 0, 0);
        }
    }
}

// Measures from the centre of the settled bubble and recolours neighbours one by one, whatever
// their colour or whether they touch. It only changes colours; popping any group this makes is
// left to other code.
void PowerColorButtons::turnAroundYellow(BubbleSprite* bubble) {
    if (!bubble) return;
    // Keeps the settled bubble alive to the end, since it is recoloured last.
    tide::RefPtr<BubbleSprite> keep = bubble;
    const tide::Vec2 centre = bubble->getPosition();
    const std::string yellow = BubbleSprite::imageForType(kYellowBubble);
    for (const auto& other : round_.getBubbleList()) {
        if (other.get() == bubble) continue;
        if (other->getDuckOver() || other->getBubbleType() == kDuckBubble) continue;
        // The limit is inclusive: a bubble 120 away turns yellow, one 121 away keeps its colour.
        if (other->getPosition().distance(centre) > kYellowReach) continue;
        other->setBubbleType(kYellowBubble);
        showBubblePicture(other.get(), yellow.c_str(), kBubbleRect);
        // The idle face was made for the old colour; it would bring that colour back.
        round_.setallBubbleEmotion(other.get());
    }
    // The loop skipped this bubble, so it gets its type and picture here. Its type has to change
    // too, or it would stay a colour bubble among the yellow ones.
    bubble->setBubbleType(kYellowBubble);
    showBubblePicture(bubble, yellow.c_str(), kBubbleRect);
}
