// The combo fever and the pet fever: starting and counting them, and the
// fever's look and sound (background, fireworks, music).
#include "app/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/widgets/Animate.h"
#include "round/GameScene.h"

namespace {

const char* const kRoundBackground = "UIImage/gameBg.jpg";
const char* const kFeverBackground = "UIImage/gameBgWithBomb.jpg";
const tide::Rect kBackgroundRect(0, 0, 640, 1136);
constexpr float kFireWorksFrameSeconds = 0.1f;
constexpr float kFireWorksScale = 1.2f;

// Shows the whole background picture `file`; a missing picture (already
// counted by the reader) leaves the background as it was.
void showBackground(tide::Sprite* background, const char* file) {
    tide::Texture* texture = tide::Engine::get().textures().addImage(file);
    if (!texture) return;
    background->setTexture(texture);
    background->setTextureRect(kBackgroundRect);
}

}  // namespace

void GameScene::startComboFever() {
    state_.feverOn = true;
    // The shot that earned the fever left the fire slot empty: the bomb takes it.
    setFireBubbleToBomb();
    setColorAndPowerCanClick(false);
    setBgSpriteDisPlayFrame(true);
    bombLight();
}

void GameScene::feverShotFired() {
    // A pet-fever shot is the pet fever's own; the combo fever waits for its turn.
    if (state_.petFeverOn && state_.petFeverShotsLeft > 0) {
        state_.petFeverShotsLeft -= 1;
        if (state_.petFeverShotsLeft == 0) {
            outFeverSata();
            setColorAndPowerCanClick(true);
        }
        playEffect("effect/bubble_fever_start_vo.mp3");
    } else if (state_.feverOn) {
        // The fever starts with a streak of 3 and bombs never add to it, so
        // the second bomb fired ends it.
        state_.popStreak -= 1;
        if (state_.popStreak <= 1) {
            state_.feverOn = false;
            state_.popStreak = 0;
            setColorAndPowerCanClick(true);
        }
        playEffect("effect/bubble_fever_start_vo.mp3");
    }
}

void GameScene::getFeverSata() {
    state_.petFeverOn = true;
    state_.petFeverShotsLeft = 2;
}

void GameScene::outFeverSata() {
    state_.petFeverOn = false;
    state_.petFeverShotsLeft = 0;
}

void GameScene::setBgSpriteDisPlayFrame(bool on) {
    auto* background = dynamic_cast<tide::Sprite*>(getChildByTag(kBackgroundTag));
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

void GameScene::addFireWorks() {
    auto* background = dynamic_cast<tide::Sprite*>(getChildByTag(kBackgroundTag));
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
