#include "round/specials/ComboFever.h"

#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/Sprite.h"
#include "round/RoundLayout.h"

namespace {

const char* const kRoundBackground = "UIImage/gameBg.jpg";
const char* const kFeverBackground = "UIImage/gameBgWithBomb.jpg";
const tide::Rect kBackgroundRect(0, 0, 640, 1136);
constexpr float kFireWorksFrameSeconds = 0.1f;
constexpr float kFireWorksScale = 1.2f;
using RoundLayout::kLeftFireWorksTag;
using RoundLayout::kRightFireWorksTag;

// Shows the whole background picture `file`; a missing picture (already
// counted by the reader) leaves the background as it was.
void showBackground(tide::Sprite* background, const char* file) {
    tide::Texture* texture = tide::Engine::get().textures().addImage(file);
    if (!texture) return;
    background->setTexture(texture);
    background->setTextureRect(kBackgroundRect);
}

tide::Sprite* backgroundOf(RoundContext& round) {
    return dynamic_cast<tide::Sprite*>(
        round.roundNode().getChildByTag(RoundLayout::kBackgroundTag));
}

}  // namespace

void ComboFever::start() {
    state().feverOn = true;
    // The shot that earned the fever left the fire slot empty: the bomb takes it.
    round_.setFireBubbleToBomb();
    round_.setColorAndPowerCanClick(false);
    round_.setBgSpriteDisPlayFrame(true);
    round_.bombLight();
}

void ComboFever::shotFired() {
    RoundState& s = state();
    // A pet-fever shot is the pet fever's own; the combo fever waits for its turn.
    if (s.petFeverOn && s.petFeverShotsLeft > 0) {
        s.petFeverShotsLeft -= 1;
        if (s.petFeverShotsLeft == 0) {
            round_.outFeverSata();
            round_.setColorAndPowerCanClick(true);
        }
        round_.playEffect("effect/bubble_fever_start_vo.mp3");
    } else if (s.feverOn) {
        // The fever starts with a streak of 3 and bombs never add to it, so
        // the second bomb fired ends it.
        s.popStreak -= 1;
        if (s.popStreak <= 1) {
            s.feverOn = false;
            s.popStreak = 0;
            round_.setColorAndPowerCanClick(true);
        }
        round_.playEffect("effect/bubble_fever_start_vo.mp3");
    }
}

void ComboFever::showLook(bool on) {
    tide::Sprite* background = backgroundOf(round_);
    SoundMgr* sound = SoundMgr::createSoundMgr();
    if (on) {
        if (background) showBackground(background, kFeverBackground);
        addFireWorks();
        sound->startFeverMusic();
        return;
    }
    if (background) {
        showBackground(background, kRoundBackground);
        background->removeChildByTag(kLeftFireWorksTag);
        background->removeChildByTag(kRightFireWorksTag);
    }
    sound->startGameBgMusic(true);
}

void ComboFever::addFireWorks() {
    tide::Sprite* background = backgroundOf(round_);
    if (!background) return;
    // A look switched on twice still shows one pair.
    background->removeChildByTag(kLeftFireWorksTag);
    background->removeChildByTag(kRightFireWorksTag);

    tide::RefPtr<tide::Animation> burst =
        tide::Animation::createWithNumberedFrameNames("100%02d.png", 2, 20, kFireWorksFrameSeconds);
    for (const int tag : {kLeftFireWorksTag, kRightFireWorksTag}) {
        tide::Sprite* fireWorks = tide::Sprite::createWithSpriteFrameName("10001.png");
        fireWorks->setScale(kFireWorksScale);
        // The right one is the left one mirrored, in the other corner.
        if (tag == kLeftFireWorksTag) {
            fireWorks->setAnchorPoint(tide::Vec2(0, 0));
            fireWorks->setPosition(0, 0);
        } else {
            fireWorks->setFlipX(true);
            fireWorks->setAnchorPoint(tide::Vec2(1, 0));
            fireWorks->setPosition(640, 0);
        }
        fireWorks->runAction(tide::RepeatForever::create(tide::Animate::create(burst.get())));
        background->addChild(fireWorks, 0, tag);
    }
}
