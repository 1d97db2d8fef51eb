/*
 * Builds the level-up page on CelebrationLayer: title, star with the level, animated panda and two
 * reward lines. The values shown are read from GameGroup, which must already hold the new level
 * when the scene is created. On leaving, the page's own flag is cleared and the high-score flag
 * decides which scene comes next.
 */
#include "screens/LevelUpScene.h"

#include <cstdio>
#include <string>

#include "app/SoundMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Sprite.h"
#include "platform/TalkingGameManager.h"
#include "profile/GameGroup.h"
#include "screens/CelebrationLayout.h"
#include "screens/HighScoreScene.h"
#include "screens/LevelUpLayout.h"
#include "screens/MenuScene.h"
#include "ui/VERORLabel.h"

namespace L = LevelUpLayout;

tide::Scene* LevelUpScene::createScene() {
    tide::Scene* scene = tide::Scene::createWith(create());
    if (!scene) {
        TIDE_LOGE("LevelUp", "the level-up screen could not be built; going on to the main menu");
        return MenuScene::createScene();
    }
    // Reached only when the layer was built; the fallback to the menu reports no level.
    TalkingGameManager::getInstance()->setPlayerLevel(GameGroup::createGameGroup()->getGameLevel());
    return scene;
}

LevelUpScene* LevelUpScene::create() {
    return tide::createAutoreleased<LevelUpScene>();
}

bool LevelUpScene::init() {
    if (!initPage({{L::kDigitSheet, L::kDigitSheetTexture}, {L::kSheet, L::kSheetTexture}}))
        return false;
    // Played after the page is set up, so a page that fails there makes no sound.
    SoundMgr::createSoundMgr()->playEffectSound(L::kLevelUpEffect);
    const float w = visibleSize_.width;
    const float h = visibleSize_.height;

    tide::Sprite* title = tide::Sprite::createWithSpriteFrameName(L::kTitleFrame);
    title->setPosition(w / 2, h - CelebrationLayout::kTitleBelowTop);
    addChild(title);

    tide::Sprite* star = tide::Sprite::createWithSpriteFrameName(L::kStarFrame);
    star->setPosition(w / 2, h / 2 + L::kStarAboveMiddle);
    addChild(star);
    VERORLabel* level = VERORLabel::create(
        std::to_string(GameGroup::createGameGroup()->getGameLevel()), L::kLevelStyle);
    level->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    // A child's position counts from its parent's lower left corner, so half the star's size is
    // its middle.
    level->setPosition(star->getContentSize().width / 2, star->getContentSize().height / 2);
    star->addChild(level);
    addTurningLight(star);

    char first[48];
    // The format with 1 gives "pandaLevelUp1.png", the picture the panda shows before
    // animateFrames() takes over with the same format.
    std::snprintf(first, sizeof first, L::kPandaFrameFormat, 1);
    tide::Sprite* panda = tide::Sprite::createWithSpriteFrameName(first);
    panda->setAnchorPoint(tide::Vec2(0, 0.5f));
    panda->setPosition(L::kPandaAt.x, h / 2);
    addChild(panda);
    animateFrames(panda, L::kPandaFrameFormat);

    bonusLayOut();
    return true;
}

// Each line's icon and number are children of its text picture and stand to the right of it, so
// moving the picture moves the whole line.
void LevelUpScene::bonusLayOut() {
    // The gold the level brought (credited with the level itself).
    tide::Sprite* goldLine = tide::Sprite::createWithSpriteFrameName(L::kGoldLineFrame);
    goldLine->setAnchorPoint(tide::Vec2(0, 0));
    goldLine->setPosition(L::kGoldLineAt);
    addChild(goldLine);
    const tide::Size line = goldLine->getContentSize();
    tide::Sprite* gold = tide::Sprite::createWithSpriteFrameName(L::kGoldFrame);
    gold->setAnchorPoint(tide::Vec2(0, 0.5f));
    gold->setPosition(line.width + L::kGoldIconGap, line.height / 2);
    goldLine->addChild(gold);
    VERORLabel* amount =
        VERORLabel::create(std::to_string(GameGroup::kLevelUpGold), L::kNumberStyle);
    amount->setScale(L::kNumberScale);
    amount->setAnchorPoint(tide::Vec2(0, 0.5f));
    // The 34 is counted from the text and includes the 24 before the icon, leaving 10 between icon
    // and number. With a text 200 wide and an icon 30 wide, the icon spans 224 to 254 and the
    // number starts at 264.
    amount->setPosition(line.width + gold->getContentSize().width + L::kGoldNumberGap,
                        line.height / 2);
    goldLine->addChild(amount);

    // The score bonus of the new level.
    tide::Sprite* bonusLine = tide::Sprite::createWithSpriteFrameName(L::kBonusLineFrame);
    bonusLine->setAnchorPoint(tide::Vec2(0, 0));
    bonusLine->setPosition(L::kBonusLineAt);
    addChild(bonusLine);
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", GameGroup::createGameGroup()->getLevelBonusPercent());
    VERORLabel* percent = VERORLabel::create(text, L::kNumberStyle);
    percent->setScale(L::kNumberScale);
    percent->setAnchorPoint(tide::Vec2(0, 0.5f));
    percent->setPosition(bonusLine->getContentSize().width + L::kBonusNumberGap,
                         bonusLine->getContentSize().height / 2);
    bonusLine->addChild(percent);
}

tide::Scene* LevelUpScene::leave() {
    GameGroup* profile = GameGroup::createGameGroup();
    // Only this page's flag is cleared here. The high-score flag is just read, and
    // HighScoreScene::leave() clears it once that page has been shown.
    profile->setNeedLevelUpPage(false);
    return profile->getNeedHighScorePage() ? HighScoreScene::createScene()
                                           : MenuScene::createScene();
}
