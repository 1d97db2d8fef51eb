/*
 * Builds the celebration page for a new high score on top of CelebrationLayer, which supplies the
 * page, the turning light and the frame animation. createScene() wraps the layer and falls back to
 * the menu, and leave() chooses the scene that follows.
 */
#include "screens/HighScoreScene.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameGroup.h"
#include "screens/CelebrationLayout.h"
#include "screens/HighScoreLayout.h"
#include "screens/MenuScene.h"
#include "ui/NumberText.h"
#include "ui/VERORLabel.h"

namespace L = HighScoreLayout;

tide::Scene* HighScoreScene::createScene() {
    tide::Scene* scene = tide::Scene::createWith(create());
    if (!scene) {
        TIDE_LOGE("HighScore", "the high-score screen could not be built; going on to the menu");
        return MenuScene::createScene();
    }
    return scene;
}

HighScoreScene* HighScoreScene::create() {
    return tide::createAutoreleased<HighScoreScene>();
}

bool HighScoreScene::init() {
    std::vector<std::pair<std::string, std::string>> sheets;
    // The sheets go in before any sprite is made, because the sprites below are looked up by frame
    // name.
    for (const auto& sheet : L::kSheets) sheets.emplace_back(sheet[0], sheet[1]);
    if (!initPage(sheets)) return false;
    const float w = visibleSize_.width;
    const float h = visibleSize_.height;

    tide::Sprite* title = tide::Sprite::createWithSpriteFrameName(L::kTitleFrame);
    title->setPosition(w / 2, h - CelebrationLayout::kTitleBelowTop);
    addChild(title);
    VERORLabel* score = VERORLabel::create(
        insertCommaToNum(GameGroup::createGameGroup()->getHighScore()), L::kScoreStyle);
    score->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    // Half its height below zero puts the score's top edge on the title's bottom edge: 40 high, it
    // spans -40 to 0.
    score->setPosition(title->getContentSize().width / 2, -score->getContentSize().height / 2);
    title->addChild(score);

    tide::Sprite* trophy = tide::Sprite::createWithSpriteFrameName(L::kTrophyFrame);
    trophy->setAnchorPoint(tide::Vec2(0, 0.5f));
    trophy->setPosition(L::kTrophyAt.x, h / 2);
    addChild(trophy);
    addTurningLight(trophy);
    animateFrames(trophy, L::kTrophyFrameFormat);
    return true;
}

tide::Scene* HighScoreScene::leave() {
    // LevelUpScene::leave() reads this flag, so left set it would bring this page up again.
    GameGroup::createGameGroup()->setNeedHighScorePage(false);
    return MenuScene::createScene();
}
