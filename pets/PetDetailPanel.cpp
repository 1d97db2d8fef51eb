/*
 * Builds the shared parts of the pet detail overlays. addPanel comes first, as its returned panel
 * is the parent and the measure for the heading and bonus lines; the description goes into a bar
 * that the caller makes.
 */
#include "pets/PetDetailPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Layer.h"
#include "engine/widgets/Label.h"
#include "pets/PetBonusPanel.h"
#include "pets/PetData.h"
#include "pets/PetHeading.h"
#include "pets/PetScreensLayout.h"
#include "ui/ActionFactory.h"

namespace L = PetScreensLayout;

namespace {

constexpr float kHeadingScale = 0.5f;
constexpr float kHeadingX = 60;
constexpr float kBonusScale = 0.5f;
constexpr float kBonusX = 70;
constexpr float kBonusTopGap = 160;
constexpr float kDescriptionHeight = 102;
constexpr float kDescriptionFontSize = 20;

}  // namespace

namespace PetDetailPanel {

tide::Node* addPanel(tide::Node& overlay) {
    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    // Added before the panel so that it darkens what lies behind without covering the panel.
    overlay.addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, L::kVeilOpacity}));
    tide::Node* panel = ActionFactory::getInstance()->getNormalUIBgSprite(L::kPanelPieces);
    panel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel->setPosition(visible.width / 2, visible.height / 2);
    overlay.addChild(panel);
    return panel;
}

void addHeading(tide::Node& panel, const PetData& pet, float levelScale, float y) {
    PetHeading* heading = PetHeading::create(pet, levelScale, L::kPanelText);
    heading->setScale(kHeadingScale);
    // Replaces the centre anchor PetHeading gives itself, so the left edge stays at 60 however
    // long the name is, and `y` is the height of the block's middle. Halving the block also brings
    // the doubled name back to its plain font size.
    heading->setAnchorPoint(tide::Vec2(0, 0.5f));
    heading->setPosition(kHeadingX, y);
    panel.addChild(heading);
}

void addBonus(tide::Node& panel, const PetData& pet) {
    PetBonusPanel* bonus = PetBonusPanel::create(pet, 0, L::kPanelText);
    bonus->setScale(kBonusScale);
    bonus->setAnchorPoint(tide::Vec2(0, 1));
    bonus->setPosition(kBonusX, panel.getContentSize().height - kBonusTopGap);
    panel.addChild(bonus);
}

void addDescription(tide::Node& bar, const PetData& pet, float width) {
    tide::Label* description =
        tide::Label::create(pet.getPetDesLovely(), L::kFont, kDescriptionFontSize,
                            tide::Size(width, kDescriptionHeight), tide::Label::HAlign::Center,
                            tide::Label::VAlign::Center);
    const tide::Size barSize = bar.getContentSize();
    description->setColor(L::kPanelText);
    description->setPosition(barSize.width / 2, barSize.height / 2);
    bar.addChild(description);
}

}  // namespace PetDetailPanel
