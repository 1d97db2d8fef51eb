/*
 * Lays out a pet's bonus texts from the bottom up. A running height y starts at 0, and each added
 * line moves it up by its own height, so the order of the calls is the order on screen. The
 * multiplier line comes last, gets the bubble icon beside it, and leaves y as the panel's final
 * height.
 */
#include "pets/PetBonusPanel.h"

#include <cstdio>

#include "engine/base/Utf8.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "pets/PetData.h"
#include "pets/PetScreensLayout.h"
#include "profile/TTUserDefault.h"

namespace {

constexpr float kFontSize = 40;
constexpr float kSecondLineWidth = 740;
constexpr float kFirstLineWidth = 640;
constexpr float kMultiplierWidth = 464;
constexpr float kGap = 20;
constexpr float kIconScale = 1.6f;

// Counts code points, not bytes: a single Chinese character takes three bytes in UTF-8 but counts
// as 1, so it is still treated as no text.
size_t characters(const std::string& text) {
    return tide::utf8ToUtf32(text).size();
}

}  // namespace

PetBonusPanel* PetBonusPanel::create(const PetData& pet, float multiple, tide::Color3B color) {
    return tide::createAutoreleased<PetBonusPanel>(pet, multiple, color);
}

bool PetBonusPanel::init(const PetData& pet, float multiple, tide::Color3B color) {
    setAnchorPoint(tide::Vec2(0, 0));
    tide::Sprite* icon = tide::Sprite::create(pet.getBubbleIconPath());
    icon->setScale(kIconScale);
    // The content size is taken without the scale, hence the factor. An icon 50 wide takes up 80,
    // and the text starts at 100.
    const float iconWidth = icon->getContentSize().width * kIconScale;
    const float textLeft = iconWidth + kGap;

    float y = 0;
    // Places one label at the current height and advances y by the height the label really has, so
    // a longer text pushes the following lines up.
    auto addLine = [&](const std::string& text, float width) {
        tide::Label* label =
            tide::Label::create(text, PetScreensLayout::kFont, kFontSize, tide::Size(width, 0),
                                tide::Label::HAlign::Left, tide::Label::VAlign::Top);
        label->setColor(color);
        label->setAnchorPoint(tide::Vec2(0, 0));
        label->setPosition(textLeft, y);
        addChild(label);
        y += label->getContentSize().height;
        return label;
    };
    const std::string second = pet.getPetDescrible1();
    if (characters(second) >= 2) {
        addLine(second, kSecondLineWidth);
        // The gap is added only after a line that is shown, so a skipped line leaves no empty
        // space.
        y += kGap;
    }
    const std::string first = pet.getPetDescrible();
    if (characters(first) > 1) {
        addLine(first, kFirstLineWidth);
        y += kGap;
    }
    multiplierText_ = TTUserDefault::getStringForKey("score_bonus");
    if (pet.getPetSummboned()) {
        char line[96];
        // A `multiple` of 0 means the pet's own value: with 6.5 stored the line ends in "X 6.5",
        // while passing 7 gives "X 7.0".
        std::snprintf(line, sizeof line, "%s X %.1f", multiplierText_.c_str(),
                      static_cast<double>(multiple != 0 ? multiple : pet.getMultiple()));
        multiplierText_ = line;
    }
    // Must be saved before addLine moves y on. With a bottom of 120 and a label 50 high, the icon
    // is centred at 145.
    const float lineBottom = y;
    tide::Label* line = addLine(multiplierText_, kMultiplierWidth);
    icon->setPosition(iconWidth / 2, lineBottom + line->getContentSize().height / 2);
    addChild(icon);
    setContentSize(tide::Size(kWidth, y));
    return true;
}
