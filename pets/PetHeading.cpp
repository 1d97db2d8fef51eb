/*
 * Lays out a pet's name line from the left, puts the stars above it, and then sizes the node to
 * enclose both, so callers can anchor and scale the block as one.
 */
#include "pets/PetHeading.h"

#include <algorithm>

#include "engine/widgets/Label.h"
#include "pets/PetData.h"
#include "pets/PetScreensLayout.h"
#include "pets/PetStarSprite.h"
#include "ui/LevelLabel.h"

namespace {

constexpr float kNameFontSize = 20;
constexpr float kNameScale = 2;
constexpr float kNameGap = 10;

}  // namespace

PetHeading* PetHeading::create(const PetData& pet, float levelScale, tide::Color3B color) {
    return tide::createAutoreleased<PetHeading>(pet, levelScale, color);
}

bool PetHeading::init(const PetData& pet, float levelScale, tide::Color3B color) {
    setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    float x = 0;
    float lineHeight = 0;
    // Without a badge, level_ stays null and the name starts at 0. Content sizes are unscaled, so
    // each is multiplied by its scale here: a badge 50 wide at 1.3 takes 65, and the name starts
    // at 75.
    if (levelScale > 0) {
        level_ = LevelLabel::create(pet.getPetLevelValue());
        level_->setScale(levelScale);
        const tide::Size size = level_->getContentSize();
        level_->setPosition(size.width * levelScale / 2, size.height * levelScale / 2);
        addChild(level_);
        x = size.width * levelScale + kNameGap;
        lineHeight = size.height * levelScale;
    }
    tide::Label* name =
        tide::Label::create(pet.getPetName(), PetScreensLayout::kFont, kNameFontSize);
    name->setColor(color);
    name->setScale(kNameScale);
    name->setAnchorPoint(tide::Vec2(0, 0));
    name->setPosition(x, 0);
    addChild(name);
    const tide::Size nameSize = name->getContentSize();
    const float lineWidth = x + nameSize.width * kNameScale;
    // The taller of badge and name sets the line's height, so the stars clear both.
    lineHeight = std::max(lineHeight, nameSize.height * kNameScale);

    PetStarSprite* stars = PetStarSprite::create(pet.getPetStarType());
    const tide::Size starsSize = stars->getContentSize();
    stars->setPosition(starsSize.width / 2, lineHeight + starsSize.height / 2);
    addChild(stars);
    setContentSize(tide::Size(std::max(lineWidth, starsSize.width), lineHeight + starsSize.height));
    return true;
}
