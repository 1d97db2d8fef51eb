/*
 * Lays out a row of star pictures: init turns the rank into a count, and addStars places them and
 * sets the node's size.
 */
#include "pets/PetStarSprite.h"

#include "engine/widgets/Sprite.h"
#include "pets/PetScreensLayout.h"

PetStarSprite* PetStarSprite::create(PetStarType stars) {
    return tide::createAutoreleased<PetStarSprite>(stars);
}

bool PetStarSprite::init(PetStarType stars) {
    setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    // A rank of 1, 2 or 6 counts as 0, which leaves an empty node of size 0 by 0.
    const int count = stars >= kPetStarThree && stars <= kPetStarFive ? stars : 0;
    addStars(count, PetScreensLayout::kStar);
    return true;
}

void PetStarSprite::addStars(int count, const char* image) {
    float x = 0;
    float height = 0;
    for (int i = 0; i < count; ++i) {
        tide::Sprite* star = tide::Sprite::create(image);
        const tide::Size size = star->getContentSize();
        star->setAnchorPoint(tide::Vec2(0, 0));
        star->setPosition(x, 0);
        addChild(star);
        // Three stars 30 wide stand at 0, 30 and 60, giving a width of 90.
        x += size.width;
        if (size.height > height) height = size.height;
    }
    setContentSize(tide::Size(x, height));
}
