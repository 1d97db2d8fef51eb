/*
 * Shows a level as a badge with either digits or a MAX picture to its right. Both are created once
 * in init, and setLevel then only switches, places and measures them, so changing the level makes
 * no new nodes.
 */
#include "ui/LevelLabel.h"

#include <string>

#include "engine/widgets/LabelAtlas.h"
#include "engine/widgets/Sprite.h"

LevelLabel* LevelLabel::create(int level) {
    return tide::createAutoreleased<LevelLabel>(level);
}

bool LevelLabel::init(int level) {
    setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    badge_ = tide::Sprite::create("level_label.png");
    const tide::Size badge = badge_->getContentSize();
    badge_->setPosition(badge.width / 2, badge.height / 2);
    addChild(badge_);
    number_ = tide::LabelAtlas::create(std::to_string(level), "level_number.png", 28, 50, '0');
    number_->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    addChild(number_);
    max_ = tide::Sprite::create("btn/MAX2.png");
    max_->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    addChild(max_);
    // Comes last because setLevel uses all three children.
    setLevel(level);
    return true;
}

void LevelLabel::setLevel(int level) {
    level_ = level;
    const tide::Size badge = badge_->getContentSize();
    float shownWidth;
    // Level 9 still shows its digit, 10 the picture. With a badge 60 wide and a MAX picture 80
    // wide, the picture is centred at 80 / 2 + 60 = 100 and the label is 140 wide.
    if (level > 9) {
        number_->setVisible(false);
        max_->setVisible(true);
        const tide::Size max = max_->getContentSize();
        max_->setPosition(max.width / 2 + badge.width, badge.height / 2 - 5);
        shownWidth = max.width;
    } else {
        // The text is set before the size is read, since the width depends on it.
        number_->setString(std::to_string(level));
        number_->setVisible(true);
        max_->setVisible(false);
        const tide::Size number = number_->getContentSize();
        number_->setPosition(number.width / 2 + badge.width, number.height / 2);
        shownWidth = number.width;
    }
    setContentSize(tide::Size(badge.width + shownWidth, badge.height));
}
