/*
 * Builds a modal prize notice: a veil, then a centred panel holding the gold or ruby picture, the
 * text and one OK button. init adds them back to front, and a press runs through onButtonClicked
 * to answerWithPress, which is handed the call to dispose.
 */
#include "promo/PrizeLayer.h"

#include "engine/core/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "promo/PrizeLayout.h"
#include "ui/ActionFactory.h"

PrizeLayer* PrizeLayer::createLayer(const std::string& text, bool isRuby) {
    return tide::createAutoreleased<PrizeLayer>(text, isRuby);
}

bool PrizeLayer::init(const std::string& text, bool isRuby) {
    // A failed base init ends here, before any child is added.
    if (!ModalLayer::init()) return false;
    isRuby_ = isRuby;
    const tide::Size visible = getContentSize();

    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, PrizeLayout::kVeilOpacity}));

    tide::Node* panel =
        ActionFactory::getInstance()->getNormalUIBgSprite(PrizeLayout::kPanelMiddles);
    panel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel);
    const tide::Size size = panel->getContentSize();

    tide::Sprite* picture =
        tide::Sprite::create(isRuby ? PrizeLayout::kRubyPicture : PrizeLayout::kGoldPicture);
    // Anchored at its top centre, the picture hangs down from the panel's top edge.
    picture->setAnchorPoint(tide::Vec2(0.5f, 1));
    picture->setPosition(size.width / 2, size.height);
    panel->addChild(picture);

    text_ =
        tide::Label::create(text, PrizeLayout::kFont, PrizeLayout::kFontSize, PrizeLayout::kTextBox,
                            tide::Label::HAlign::Center, tide::Label::VAlign::Top);
    text_->setColor(PrizeLayout::kTextColour);
    text_->setAnchorPoint(tide::Vec2(0.5f, 1));
    // Heights count up from the panel's bottom: with a panel of 400, a picture of 150 and a gap of
    // 10, the text's top edge lies at 240.
    text_->setPosition(size.width / 2, size.height - (picture->getContentSize().height +
                                                      PrizeLayout::kTextBelowPicture));
    panel->addChild(text_);

    tide::MenuItem* ok = ActionFactory::getInstance()->createNormalRedMenuItem(
        PrizeLayout::kOkPicture, [this](tide::Ref* sender) { onButtonClicked(sender); });
    ok->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    // The anchor is the centre, so adding half the height puts the button's lower edge at
    // kOkAboveBottom.
    ok->setPosition(size.width / 2, ok->getContentSize().height / 2 + PrizeLayout::kOkAboveBottom);
    ok->setTag(PrizeLayout::kOkTag);
    ok->setKeyboardDefault(true);
    tide::Menu* menu = tide::Menu::create({ok});
    // At the origin, the menu leaves the button's position in panel coordinates.
    menu->setPosition(0, 0);
    panel->addChild(menu);
    return true;
}

void PrizeLayer::onButtonClicked(tide::Ref* sender) {
    answerWithPress(dynamic_cast<tide::Node*>(sender), [this] { dispose(); });
}
