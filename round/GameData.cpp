/*
 * Keeps the round's running totals and mirrors them into nodes on a layer. Each change to score,
 * gold or combo ends in updateData, which writes the stored values to whatever display parts
 * exist, so the totals can change with no display at all. initeSprite builds the parts and
 * releaseSprite detaches and forgets them; the totals outlive both. The shared instance is null
 * until createGameData first runs.
 */
#include "round/GameData.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/widgets/Sprite.h"
#include "round/RoundLayout.h"
#include "ui/NumberText.h"
#include "ui/VERORLabel.h"

namespace {

using RoundLayout::kComboLabelStyle;
using RoundLayout::kComboLabelTag;
using RoundLayout::kGoldLabelStyle;
using RoundLayout::kGoldLabelTag;
using RoundLayout::kScoreLabelStyle;

}  // namespace

GameData* GameData::instance = nullptr;

GameData* GameData::createGameData() {
    if (!instance) instance = new GameData();
    return instance;
}

void GameData::resetForTests() {
    if (!instance) return;
    // Deleting the record only drops its references; nodes still attached would stay on their
    // layer, so they are detached first.
    instance->releaseSprite();
    delete instance;
    instance = nullptr;
}

void GameData::resetDate() {
    comboValue = 1;
    roundGold = 0;
    roundScore = 0;
    updateData();
}

void GameData::setScoreValue(int n) {
    roundScore += n;
    updateData();
}

void GameData::setGoldValue(int n) {
    roundGold += n;
    updateData();
}

void GameData::setCombomValueAdd() {
    comboValue += 1;
    updateData();
}

void GameData::setCombomCountClear() {
    comboValue = 1;
    updateData();
}

VERORLabel* GameData::getGoldLabel() const {
    // The label is a child of the icon, found by tag rather than held, so the tag must match the
    // one given in initeSprite.
    return goldIcon ? static_cast<VERORLabel*>(goldIcon->getChildByTag(kGoldLabelTag)) : nullptr;
}

VERORLabel* GameData::getComboLabel() const {
    return comboBadge ? static_cast<VERORLabel*>(comboBadge->getChildByTag(kComboLabelTag))
                      : nullptr;
}

void GameData::updateData() {
    if (comboBadge) {
        VERORLabel* label = getComboLabel();
        // One add takes the combo from 1 to 2 and shows the badge with 2; a clear returns it to 1,
        // which empties and hides it.
        if (comboValue < 2) {
            if (label) label->setString("");
            comboBadge->setVisible(false);
        } else {
            comboBadge->setVisible(true);
            if (label) label->setString(std::to_string(comboValue));
        }
    }
    if (VERORLabel* gold = getGoldLabel()) gold->setString(std::to_string(roundGold));
    if (scoreLabel) scoreLabel->setString(insertCommaToNum(roundScore));
}

void GameData::initeSprite(tide::Node* layer) {
    // Runs before the null check, so a null layer still takes the old display down.
    releaseSprite();
    if (!layer) return;
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();

    goldIcon = tide::Sprite::create("UIImage/gold.png");
    goldIcon->setAnchorPoint(tide::Vec2(0, 0.5f));
    goldIcon->setPosition(10, visible.height - 40);
    if (VERORLabel* gold = VERORLabel::create("0", kGoldLabelStyle)) {
        gold->setAnchorPoint(tide::Vec2(0, 0));
        gold->setPosition(goldIcon->getContentSize().width, 5);
        goldIcon->addChild(gold, 0, kGoldLabelTag);
    }
    layer->addChild(goldIcon.get(), RoundLayout::kTopBarZOrder);

    scoreLabel = VERORLabel::create("0", kScoreLabelStyle);
    if (scoreLabel) {
        scoreLabel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
        scoreLabel->setPosition(visible.width / 2, visible.height - 40);
        scoreLabel->setScale(0.9f);
        layer->addChild(scoreLabel.get(), RoundLayout::kTopBarZOrder);
    }

    comboBadge = tide::Sprite::create("UIImage/combo.png");
    comboBadge->setAnchorPoint(tide::Vec2(0.5f, 0));
    comboBadge->setPosition(320, 0);
    if (VERORLabel* combo = VERORLabel::create("", kComboLabelStyle)) {
        combo->setAnchorPoint(tide::Vec2(0, 0));
        combo->setPosition(30, 3);
        combo->setScale(0.4f);
        comboBadge->addChild(combo, 0, kComboLabelTag);
    }
    layer->addChild(comboBadge.get(), RoundLayout::kTopBarZOrder);
    comboBadge->setVisible(false);
    // Replaces the placeholder texts with the totals held so far, and shows the badge again if the
    // combo is already 2 or more.
    updateData();
}

bool GameData::isDisplayedOn(const tide::Node* layer) const {
    return scoreLabel && layer && scoreLabel->getParent() == layer;
}

void GameData::releaseSprite() {
    // The display may already be gone with its layer; only detach what is attached.
    if (goldIcon && goldIcon->getParent()) goldIcon->removeFromParent();
    if (scoreLabel && scoreLabel->getParent()) scoreLabel->removeFromParent();
    if (comboBadge && comboBadge->getParent()) comboBadge->removeFromParent();
    // The references keep the nodes alive after their parent lets go; clearing them makes later
    // updates skip the display.
    goldIcon = nullptr;
    scoreLabel = nullptr;
    comboBadge = nullptr;
}
