/*
 * Shows a message over a darkened screen, with a close button and, on request, an OK button. Both
 * buttons lead to onButton, which answers through ModalLayer: the menus go off, the press effect
 * plays, then OK posts the notification and either button closes the notice.
 */
#include "ui/NotifiLayer.h"

#include "engine/core/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "ui/ActionFactory.h"

NotifiLayer* NotifiLayer::create(const std::string& message, bool withOk,
                                 const std::string& notification) {
    return tide::createAutoreleased<NotifiLayer>(message, withOk, notification);
}

bool NotifiLayer::init(const std::string& message, bool withOk, const std::string& notification) {
    if (!ModalLayer::init()) return false;
    notification_ = notification;

    addChild(tide::ColorLayer::create(tide::Color4B{0, 0, 0, 200}), 0, kVeilTag);

    const tide::Size visible = tide::Engine::get().runner().getVisibleSize();
    tide::Node* panel = ActionFactory::getInstance()->getNormalUIBgSprite(2);
    panel->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel->setPosition(visible.width / 2, visible.height / 2);
    addChild(panel);
    const tide::Size size = panel->getContentSize();

    tide::Label* text = tide::Label::create(message, "Arial-boldMT", 30, tide::Size(400, 0),
                                            tide::Label::HAlign::Center, tide::Label::VAlign::Top);
    text->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    panel->addChild(text);

    // Shared by both buttons, so it is copied into the first and not moved. Holding a bare `this`
    // works because the buttons live inside the pop-up.
    auto handler = [this](tide::Ref* sender) { onButton(sender); };
    tide::MenuItemImage* close =
        tide::MenuItemImage::create("btn/close.png", "btn/close.png", handler);
    close->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
    // Centred on the panel's top edge, 20 units in from the right.
    close->setPosition(size.width - 20, size.height);
    close->setTag(kCloseTag);
    close->setKeyboardDefault(true);
    tide::Menu* menu = tide::Menu::create({close});
    // With the menu at the panel's origin, item positions are panel coordinates.
    menu->setPosition(0, 0);
    panel->addChild(menu);

    if (withOk) {
        tide::MenuItem* ok =
            ActionFactory::getInstance()->createNormalRedMenuItem("btn/ok.png", handler);
        ok->setAnchorPoint(tide::Vec2(0.5f, 0.5f));
        ok->setPosition(size.width / 2, 100);
        ok->setTag(kOkTag);
        menu->addChild(ok);
        // Halfway between the top of the OK button and the top of the panel.
        const float okTop = 100 + ok->getContentSize().height / 2;
        // For an OK button 80 high on a panel 400 high, okTop is 140 and the text is centred at
        // 270.
        text->setPosition(size.width / 2, (okTop + size.height) / 2);
    } else {
        text->setPosition(size.width / 2, size.height / 2);
    }
    return true;
}

void NotifiLayer::onButton(tide::Ref* sender) {
    auto* button = dynamic_cast<tide::Node*>(sender);
    if (!button) return;
    // Read now and captured by value, so the answer needs no pointer to the button.
    const int tag = button->getTag();
    // The notice keeps covering the screen below until the press has ended.
    answerWithPress(button, [this, tag] {
        // With an empty notification OK does the same as the close button. The post is made before
        // close(), while the notice is still in place.
        if (tag == kOkTag && !notification_.empty())
            tide::Engine::get().broadcasts().post(notification_);
        // Also marks the pop-up closed, so finishAnswer leaves its menus off.
        close();
    });
}
