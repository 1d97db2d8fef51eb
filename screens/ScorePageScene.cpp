/*
 * Shows the result of a finished round and settles what it earned. init works in a fixed order:
 * the score and high score are settled, the bars and panel are laid out, the gold is credited, the
 * experience is worked out, and then a coin and a star fly to the top bar. The coin's landing
 * credits the experience through creditRoundExp, unless the player leaves first, in which case
 * closeOrRetruClick does it. Level-up and high-score news travels through flags in GameGroup,
 * which decide the screen that follows.
 */
#include "screens/ScorePageScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/SoundMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/FadeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "engine/core/actions/TransformActions.h"
#include "engine/widgets/Animate.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameGroup.h"
#include "round/GameData.h"
#include "screens/GameTitle.h"
#include "screens/GameTopTitle.h"
#include "screens/HighScoreScene.h"
#include "screens/LevelUpScene.h"
#include "screens/MenuScene.h"
#include "screens/ScorePageLayout.h"
#include "ui/ActionFactory.h"
#include "ui/NumberText.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace L = ScorePageLayout;

namespace {

constexpr const char* kTag = "ScorePage";

// The pet-summon guide follows every third result screen of the process.
constexpr int kResultScreensPerPetGuide = 3;

void showPetSummonGuide(tide::Scene* scene) {
    TIDE_LOGD(kTag, "the pet-summon guide is due on this result screen");
    UIManager::getInstance()->showPetSummonGuideLayer(scene);
}

VERORLabel* numberLabel(const std::string& text, tide::Vec2 anchor, tide::Vec2 position,
                        float scale = 1) {
    VERORLabel* label = VERORLabel::create(text, L::kNumberStyle);
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

// The buffer holds the longest text made here with room to spare: even the bracketed percentage of
// the lowest int takes 15 characters. A doubled percent sign in the format prints one, so 5 with
// the level-bonus format gives (+5%).
std::string formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

tide::Scene* ScorePageScene::createScene() {
    tide::Scene* scene = tide::Scene::createWith(create());
    if (!scene) {
        TIDE_LOGE(kTag, "the result screen could not be built; going on to the main menu");
        return MenuScene::createScene();
    }
    // Counted only when the result screen was really built. The count runs 1, 2, 3; on 3 the guide
    // is shown and the count returns to 0, so the next guide is three screens away again.
    GameGroup::gameCountForShowPet += 1;
    if (GameGroup::gameCountForShowPet >= kResultScreensPerPetGuide) {
        showPetSummonGuide(scene);
        GameGroup::gameCountForShowPet = 0;
    }
    return scene;
}

ScorePageScene* ScorePageScene::create() {
    return tide::createAutoreleased<ScorePageScene>();
}

bool ScorePageScene::init() {
    if (!tide::Layer::init()) return false;
    setBackKeyEnabled(true);
    tide::Engine& engine = tide::Engine::get();
    visibleSize_ = engine.runner().getVisibleSize();
    // Taken before any label is made, because the numbers on the panel are drawn from this digit
    // sheet.
    digitSheet_ = engine.frames().useSheet(L::kDigitSheet, L::kDigitSheetTexture);
    SoundMgr* sound = SoundMgr::createSoundMgr();
    // The music stays off for as long as this screen is up; closeOrRetruClick starts it again on
    // the way out.
    sound->stopBgMusic();
    sound->playEffectSound(L::kResultEffect);

    // Has to come before the layout: labelLayOut prints the score, the high score and the bonus
    // that are worked out here.
    settleScore();
    // The bars are built before the round's gold is credited: until the coin
    // lands they show the balances from before the round.
    layOut();
    GameGroup* profile = GameGroup::createGameGroup();
    profile->setTotleGold(GameData::createGameData()->getGoldValue());
    // Uses curScore_, which already contains the level bonus. It must be set before
    // goldAndExpLayOut, which prints it beside the star, and before the flights, whose end credits
    // it.
    roundExp_ = profile->getExperienceByScore(curScore_);
    goldAndExpLayOut();
    startFlights();
    sound->playEffectSound(L::kExpEffect);
    return true;
}

void ScorePageScene::settleScore() {
    GameGroup* profile = GameGroup::createGameGroup();
    GameData* data = GameData::createGameData();
    // The level bonus is part of the round's score: the high score and the
    // experience are worked out from the score with it.
    levelBonusPercent_ = profile->getLevelBonusPercent();
    levelBonusScore_ = GameGroup::getLevelBonusScore(levelBonusPercent_, data->getScoreValue());
    if (levelBonusScore_ > 0) data->setScoreValue(levelBonusScore_);
    // The score is read back from GameData rather than taken from before the bonus, so curScore_
    // holds the total that the panel shows and that the high score is judged by.
    setCurScore(data->getScoreValue());

    // A new high score beats the one held when the round began; the revive
    // panel may already have stored this round's score, which is then no
    // obstacle. 0 against 0 beats nothing.
    const int stored = profile->getHighScore();
    // Both comparisons are needed. Say the round began with a high score of 500, the revive panel
    // stored 800 and the bonus lifts the final score to 840: 840 > 500 and 840 >= 800, so it is
    // new. A final score of exactly 800 still counts, because the second test allows equality.
    // With 0 at the start and 0 scored, the first test fails.
    const bool newHighScore = curScore_ > data->getRoundStartHighScore() && curScore_ >= stored;
    if (newHighScore) {
        profile->setHightScore(curScore_);
        profile->setNeedHighScorePage(true);
    }
    // The variable stored still holds the value read before any update above, so the larger of the
    // two is what the panel shows, whether or not this round set a new record.
    setHighScore(curScore_ > stored ? curScore_ : stored);
}

void ScorePageScene::layOut() {
    const float w = visibleSize_.width;
    const float h = visibleSize_.height;
    topTitle_ = GameTopTitle::create();
    // Stays 0 when the top bar could not be made, so what follows is placed from the top edge of
    // the screen instead. carrotHeight below works the same way for the carrot bar.
    float topHeight = 0;
    if (topTitle_) {
        topTitle_->setAnchorPoint(tide::Vec2(0, 1));
        topTitle_->setPosition(0, h);
        addChild(topTitle_, L::kBarZOrder);
        topHeight = topTitle_->getContentSize().height;
    } else {
        TIDE_LOGE(kTag, "no top bar; the experience is credited all the same");
    }
    gameTitle_ = GameTitle::create(L::kCarrotBarCarrots);
    float carrotHeight = 0;
    if (gameTitle_) {
        gameTitle_->setAnchorPoint(tide::Vec2(0.5f, 1));
        gameTitle_->setPosition(w / 2, h - topHeight);
        addChild(gameTitle_, L::kBarZOrder);
        carrotHeight = gameTitle_->getContentSize().height;
    }

    // The see-through layer over the screen that holds the panel. A plain
    // layer: a colour layer of alpha 0 would pass its alpha on to all it holds.
    tide::Layer* content = tide::Layer::create();
    addChild(content, L::kContentZOrder);

    tide::Node* background = ActionFactory::getInstance()->getTableViewUIBgSprite();
    const tide::Size backgroundSize = background->getContentSize();
    background->setAnchorPoint(tide::Vec2(0, 1));
    // Centred across the screen and tucked 13 into the carrot bar. For example, with a height of
    // 1136, a top bar of 100 and a carrot bar of 113, the top edge lies at 1136 - 100 - (113 - 13)
    // = 936, while the carrot bar ends at 923.
    background->setPosition((w - backgroundSize.width) / 2,
                            h - topHeight - (carrotHeight - L::kBackgroundOverlap));
    content->addChild(background, 0);

    panel_ = tide::Sprite::create(L::kPanelImage);
    const float panelHeight = panel_->getContentSize().height;
    // The panel takes the background's width and keeps its own picture's height. It also shares
    // the background's left edge, so the two line up, and it is centred on the middle of the
    // screen vertically.
    panel_->setContentSize(tide::Size(backgroundSize.width, panelHeight));
    panel_->setAnchorPoint(tide::Vec2(0, 1));
    panel_->setPosition((w - backgroundSize.width) / 2, h / 2 + panelHeight / 2);
    content->addChild(panel_, L::kPanelZOrder);
    // Called only after the panel has its final size, since the lines on it are placed from the
    // panel's width and height.
    labelLayOut();

    auto handler = [this](tide::Ref* sender) { onButtonPressed(sender); };
    ActionFactory* factory = ActionFactory::getInstance();
    tide::MenuItem* retry = factory->createRectOrangeMenuItem(L::kRetryImage, handler);
    tide::MenuItem* close = factory->createNormalRedMenuItem(L::kCloseImage, handler);
    const float retryWidth = retry->getContentSize().width;
    retry->setTag(L::kRetryTag);
    retry->setAnchorPoint(tide::Vec2(0.5f, 0));
    retry->setPosition(retryWidth / 2, 0);
    close->setTag(L::kCloseTag);
    close->setKeyboardDefault(true);
    close->setAnchorPoint(tide::Vec2(0.5f, 0));
    // Both buttons are anchored at the middle of their lower edge, so half a width is added to
    // each left edge. With a retry button 200 wide and a close button 160 wide, retry is centred
    // at 100 and close at 200 + 30 + 80 = 310, leaving the gap of 30 between them.
    close->setPosition(retryWidth + L::kButtonGap + close->getContentSize().width / 2, 0);
    buttons_ = tide::Menu::create({retry, close});
    buttons_->setPosition(L::kButtonMenuAt);
    content->addChild(buttons_);

    char first[48];
    std::snprintf(first, sizeof first, L::kPandaFrameFormat, 1);
    tide::Sprite* panda = tide::Sprite::create(first);
    panda->setAnchorPoint(tide::Vec2(1, 0));
    panda->setPosition(backgroundSize.width - L::kPandaInset.x, L::kPandaInset.y);
    background->addChild(panda);
    pandaAnimate(panda);
}

void ScorePageScene::labelLayOut() {
    const tide::Size panel = panel_->getContentSize();
    VERORLabel* score = numberLabel(insertCommaToNum(curScore_), tide::Vec2(0, 1), tide::Vec2());
    // The label is made first and placed afterwards, because centring it needs its width, which
    // depends on how many digits and commas the score has.
    score->setPosition((panel.width - score->getContentSize().width) / 2,
                       panel.height - L::kScoreTopGap);
    panel_->addChild(score, L::kNumberZOrder);

    tide::Sprite* highImage = tide::Sprite::create(L::kHighScoreImage);
    highImage->setAnchorPoint(tide::Vec2(0, 0.5f));
    VERORLabel* high = numberLabel(insertCommaToNum(highScore_), tide::Vec2(1, 0.5f), tide::Vec2(),
                                   L::kHighScoreScale);
    // Centred as a pair: the caption from the left, the number to the right.
    const float c =
        static_cast<float>(static_cast<int>((panel.width - highImage->getContentSize().width -
                                             high->getContentSize().width - L::kHighScoreGap) *
                                            0.5f));
    const float y =
        panel.height - L::kScoreTopGap - score->getContentSize().height - L::kHighScoreGap;
    // The caption's left edge and the number's right edge end up equally far from the panel's
    // sides. The cast to int cuts that margin to a whole number: with 279 left over, c is 139 and
    // not 139.5.
    highImage->setPosition(c, y);
    high->setPosition(panel.width - c, y);
    panel_->addChild(highImage);
    panel_->addChild(high, L::kNumberZOrder);

    tide::Sprite* divider = tide::Sprite::create(L::kDividerImage);
    divider->setPosition(panel.width / 2, y - L::kDividerBelowHighScore);
    panel_->addChild(divider);

    tide::Sprite* levelBonus = tide::Sprite::create(L::kLevelBonusImage);
    levelBonus->setPosition(L::kLevelBonusAt);
    VERORLabel* points = numberLabel(formatted("+%d", levelBonusScore_), tide::Vec2(0, 0),
                                     L::kBonusNumberAt, L::kSmallNumberScale);
    levelBonus->addChild(points, L::kNumberZOrder);
    // Starts 40 past the width of the points label, so it moves to the right as the bonus gains
    // digits: after a label 120 wide it starts at x = 160.
    VERORLabel* percent = numberLabel(
        formatted("(+%d%%)", levelBonusPercent_), tide::Vec2(0, 0),
        tide::Vec2(points->getContentSize().width + L::kBonusPercentGap, L::kBonusNumberAt.y),
        L::kSmallNumberScale);
    levelBonus->addChild(percent, L::kNumberZOrder);
    panel_->addChild(levelBonus);

    tide::Sprite* propBonus = tide::Sprite::create(L::kPropBonusImage);
    propBonus->setPosition(L::kPropBonusAt);
    propBonus->addChild(
        numberLabel(formatted("%d", GameData::createGameData()->getPropBonusScore()),
                    tide::Vec2(0, 0), L::kBonusNumberAt, L::kSmallNumberScale),
        L::kNumberZOrder);
    panel_->addChild(propBonus);
}

// Puts down the coin and the star that stay on the panel, with the round's gold and experience as
// their children. startFlights then launches a second pair from the same points, so the amounts
// remain readable after the flying ones are gone.
void ScorePageScene::goldAndExpLayOut() {
    tide::Sprite* coin = tide::Sprite::create(L::kCoinImage);
    coin->setPosition(L::kCoinAt);
    coin->addChild(
        numberLabel(insertCommaToNum(GameData::createGameData()->getGoldValue()), tide::Vec2(0, 0),
                    tide::Vec2(coin->getContentSize().width + L::kCoinNumberOffset.x,
                               L::kCoinNumberOffset.y),
                    L::kSmallNumberScale),
        L::kNumberZOrder);
    panel_->addChild(coin);

    tide::Sprite* star = tide::Sprite::create(L::kStarImage);
    star->setPosition(L::kStarAt);
    star->addChild(numberLabel(insertCommaToNum(roundExp_), tide::Vec2(0, 0),
                               tide::Vec2(star->getContentSize().width + L::kStarNumberOffset.x,
                                          L::kStarNumberOffset.y),
                               L::kSmallNumberScale),
                   L::kNumberZOrder);
    panel_->addChild(star);
}

void ScorePageScene::pandaAnimate(tide::Sprite* panda) {
    std::vector<std::string> files;
    char name[48];
    for (int i = 1; i <= L::kPandaFrames; ++i) {
        std::snprintf(name, sizeof name, L::kPandaFrameFormat, i);
        files.emplace_back(name);
    }
    // The first picture is added once more at the end, so the list runs 1, 2, 3, 4, 5, 6, 1. As
    // the animation repeats, the panda rests on picture 1 for two frames in a row between waves.
    std::snprintf(name, sizeof name, L::kPandaFrameFormat, 1);
    files.emplace_back(name);
    panda->runAction(tide::RepeatForever::create(
        tide::Animate::create(tide::Animation::createWithFiles(files, L::kPandaFrameSeconds))));
}

// The targets are screen points over the top bar, but the flying pictures are children of the
// panel, so each point is converted into the panel's space first. That needs the panel to be in
// place already, which is why layOut runs earlier. On a screen 1136 high the target height is 1136
// - 60 = 1076.
void ScorePageScene::startFlights() {
    const float targetY = visibleSize_.height - L::kTargetBelowTop;

    tide::Sprite* coin = tide::Sprite::create(L::kCoinImage);
    coin->setAnchorPoint(tide::Vec2(0, 0));
    coin->setPosition(L::kCoinAt);
    panel_->addChild(coin, L::kFlyingZOrder, L::kFlyingCoinTag);
    // Only the coin carries a callback. The star's sequence has the same length, 0.6 s of flight
    // and 0.1 s of fading, so the one call to updateGold stands for both arrivals.
    coin->runAction(tide::Sequence::create(
        {tide::MoveTo::create(L::kFlightSeconds,
                              panel_->convertToNodeSpace(tide::Vec2(L::kCoinTargetX, targetY))),
         tide::FadeOut::create(L::kFadeSeconds),
         tide::CallFunc::create([this] { updateGold(); })}));

    tide::Sprite* star = tide::Sprite::create(L::kStarImage);
    star->setAnchorPoint(tide::Vec2(0, 0));
    star->setPosition(L::kStarAt);
    panel_->addChild(star, L::kFlyingZOrder, L::kFlyingStarTag);
    star->runAction(tide::Sequence::create(
        {tide::MoveTo::create(L::kFlightSeconds,
                              panel_->convertToNodeSpace(tide::Vec2(L::kStarTargetX, targetY))),
         tide::FadeOut::create(L::kFadeSeconds)}));
}

void ScorePageScene::updateGold() {
    // The round's gold was already given to the profile in init, so no amount is passed here.
    if (topTitle_) topTitle_->updateGold(0);
    creditRoundExp();
}

// Reached from the coin's landing and from leaving the screen, in either order or from just one of
// them. The flag is raised before the credit, so the second call returns without adding the
// experience again.
void ScorePageScene::creditRoundExp() {
    if (expCredited_) return;
    expCredited_ = true;
    // With a top bar the experience goes in through it; without one it goes straight to the
    // profile. Either way the result says whether a level was gained, and that raises the flag
    // closeOrRetruClick reads.
    const bool levelGained = topTitle_ ? topTitle_->updateExp(roundExp_)
                                       : GameGroup::createGameGroup()->setLevelExp(roundExp_);
    if (levelGained) GameGroup::createGameGroup()->setNeedLevelUpPage(true);
}

void ScorePageScene::onButtonPressed(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button || leaving_) return;
    // One way out: the other button does nothing while this one plays.
    buttons_->setEnabled(false);
    // The press animation runs first and then hands the pressed button to btnClickCallBack, so the
    // screen changes only after the animation has called back.
    button->runAction(ActionFactory::getInstance()->createButtonScaleActionBySender(
        [this](tide::Node* pressed) { btnClickCallBack(pressed); }));
}

void ScorePageScene::btnClickCallBack(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    if (tag == L::kRetryTag || tag == L::kCloseTag) closeOrRetruClick();
}

void ScorePageScene::closeOrRetruClick() {
    if (leaving_) return;
    leaving_ = true;
    // Replacing the scene can release the last other reference to this layer, and removeFromParent
    // is still called on it afterwards. The local reference keeps the object alive until the
    // function returns.
    tide::RefPtr<ScorePageScene> keep(this);
    SoundMgr::createSoundMgr()->startBgMusic();
    // Left before the coin landed: the experience is credited now, and a level
    // it gains still brings the level-up screen.
    creditRoundExp();
    GameGroup* profile = GameGroup::createGameGroup();
    tide::Scene* next = nullptr;
    // Must follow creditRoundExp, which may only just have raised the level-up flag. One screen is
    // chosen: when a level and a high score were both gained, the level-up screen comes first.
    // Neither flag is cleared here, so the high-score flag is still set after that choice.
    if (profile->getNeedLevelUpPage())
        next = LevelUpScene::createScene();
    else if (profile->getNeedHighScorePage())
        next = HighScoreScene::createScene();
    else
        next = MenuScene::createScene();
    tide::Engine::get().runner().replaceScene(next);
    removeFromParent();
}
