/*
 * Draws one pet card and redraws it whenever the chosen pet or a level changes. init makes the pet
 * record and draws once; after that the kPetMenuItemChanged event calls refreshItem. The event's
 * argument is ignored, because refreshItem asks the settings store, through PetData, for the
 * chosen, owned and level state. Each redraw starts from an empty node, so nothing of the previous
 * state has to be undone.
 */
#include "pets/PetItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetScreensLayout.h"
#include "pets/PetStarSprite.h"
#include "profile/GameEvents.h"
#include "ui/LevelLabel.h"

namespace L = PetScreensLayout;

namespace {

constexpr float kPortraitScale = 0.6f;
constexpr float kPortraitY = 80;
constexpr float kBadgeInset = 12;
constexpr float kLockRight = 44;
constexpr float kLockBottom = 20;
constexpr float kStarsScale = 0.5f;
constexpr float kLevelScale = 0.6f;
constexpr float kNameFontSize = 20;
constexpr float kCaptionDrop = 30;

std::string named(const char* format, const std::string& name) {
    char path[64];
    std::snprintf(path, sizeof path, format, name.c_str());
    return path;
}

}  // namespace

PetItem* PetItem::create(int petType) {
    return tide::createAutoreleased<PetItem>(petType);
}

bool PetItem::init(int petType) {
    pet_ = PetData::createPetData(petType);
    setAnchorPoint(tide::Vec2(0, 0));
    refreshItem();
    changed_ = tide::Engine::get().broadcasts().observe(GameEvents::kPetMenuItemChanged,
                                                        [this](tide::Ref*) { refreshItem(); });
    return true;
}

void PetItem::refreshItem() {
    removeAllChildrenWithCleanup(true);
    // The badge it pointed to has just been removed, and the new drawing sets it again only for a
    // chosen pet.
    level_ = nullptr;
    const bool chosen = pet_.getPetSelected();
    tide::Sprite* background = tide::Sprite::create(chosen ? L::kCardChosen : L::kCard);
    background->setAnchorPoint(tide::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background);
    const tide::Size size = background->getContentSize();
    // The card takes the size of its background, which differs in picture between a chosen card
    // and a plain one.
    setContentSize(size);

    // A placeholder has no picture name, stars or level, so drawing ends here with level_ still
    // null.
    if (isPlaceholder()) {
        tide::Sprite* soon = tide::Sprite::create(L::kComingSoon);
        soon->setPosition(size.width / 2, size.height / 2);
        background->addChild(soon);
        return;
    }
    const bool owned = pet_.getPetSummboned();
    const std::string name = pet_.getPictureName();
    tide::Sprite* portrait =
        tide::Sprite::create(named(owned ? L::kPortrait : L::kGreyPortrait, name));
    portrait->setScale(kPortraitScale);
    portrait->setPosition(size.width / 2, kPortraitY);
    // The orders within the background stack the glow at 1, the portrait at 100 and the badge or
    // lock at 101, so the glow stays behind the pet and the marks stay in front.
    background->addChild(portrait, 100);
    // Chosen is tested before owned, so a card shows either the in-use badge or the lock, never
    // both; an owned pet that is not chosen shows neither.
    if (chosen) {
        tide::Sprite* glow = tide::Sprite::create(L::kCardGlow);
        glow->setPosition(size.width / 2, size.height / 2);
        background->addChild(glow, 1);
        tide::Sprite* badge = tide::Sprite::create(L::kInUseBadge);
        badge->setAnchorPoint(tide::Vec2(1, 0));
        badge->setPosition(size.width - kBadgeInset, kBadgeInset);
        background->addChild(badge, 101);
    } else if (!owned) {
        tide::Sprite* lock = tide::Sprite::create(L::kLock);
        lock->setAnchorPoint(tide::Vec2(1, 0));
        lock->setPosition(size.width - kLockRight, kLockBottom);
        background->addChild(lock, 101);
    }

    PetStarSprite* stars = PetStarSprite::create(pet_.getPetStarType());
    stars->setScale(kStarsScale);
    const float starsHeight = stars->getContentSize().height * kStarsScale;
    // starsHeight is already scaled, so half of it remains free above the stars. On a card 200
    // high with stars 30 high, they are centred at 170 and reach up to 185.
    stars->setPosition(size.width / 2, size.height - starsHeight);
    addChild(stars);

    // The caption line: the chosen pet's level, then the name, centred as one.
    tide::Node* caption = tide::Node::create();
    float x = 0;
    float height = 0;
    if (chosen) {
        level_ = LevelLabel::create(pet_.getPetLevelValue());
        level_->setScale(kLevelScale);
        const tide::Size levelSize = level_->getContentSize();
        level_->setPosition(levelSize.width * kLevelScale / 2, 0);
        caption->addChild(level_);
        // The name follows the badge directly, without a gap. A badge 50 wide takes 30 at this
        // scale, so a name 80 wide makes a caption of 110, which is then centred on the card.
        x = levelSize.width * kLevelScale;
        height = levelSize.height * kLevelScale;
    }
    tide::Label* label = tide::Label::create(pet_.getPetName(), L::kFont, kNameFontSize);
    label->setColor(L::kPanelText);
    label->setAnchorPoint(tide::Vec2(0, 0.5f));
    label->setPosition(x, 0);
    caption->addChild(label);
    const tide::Size nameSize = label->getContentSize();
    height = std::max(height, nameSize.height);
    // Children sit on the line's middle: move them up by half its height.
    for (const auto& child : caption->getChildren())
        child->setPosition(child->getPosition().x, height / 2);
    caption->setContentSize(tide::Size(x + nameSize.width, height));
    caption->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    // The fraction is dropped so that the caption sits at a whole height. In the example of a card
    // 200 high with stars 30 high, that is 140.
    caption->setPosition(size.width / 2, std::trunc(size.height - starsHeight - kCaptionDrop));
    addChild(caption);
}
