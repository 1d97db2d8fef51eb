#include "round/PowerBubble.h"

#include <string>

#include "props/PropsController.h"
#include "round/PropButtonLook.h"

namespace {

const tide::Rect kButtonRect(0, 0, kPropButtonWidth, kPropButtonHeight);

}  // namespace

PowerBubble* PowerBubble::spriteWithFile(const char* file) {
    auto* button = new PowerBubble();
    button->init();
    // Without its picture the button still keeps the count; it just cannot be seen or tapped.
    button->initWithFile(file ? file : "");
    addPropButtonCountPlate(button);
    button->autorelease();
    return button;
}

void PowerBubble::powerBubbleAnimate() {
    runAction(propButtonLoop("powerAndColor/z%d.png"));
}

void PowerBubble::startAnimate() {
    // Lit twice in a row (a fever ending after a power shot) must not run two loops.
    stopAllActions();
    powerBubbleAnimate();
    showPropButtonPicture(this, "powerAndColor/z1.png", kButtonRect);
}

void PowerBubble::stopAnimate() {
    stopAllActions();
    showPropButtonPicture(this, "powerAndColor/unpower.png", kButtonRect);
}

void PowerBubble::updateCount() {
    PropsController* props = PropsController::createPropsController();
    const int count = props->getPowerBubbleCount();
    if (!countShown) {
        countShown = true;
        countLabel = addPropButtonCountLabel(this, count);
        return;
    }
    const int left = count > 0 ? count - 1 : 0;
    props->setPowerBubbleCount(left);
    if (countLabel) countLabel->setString(std::to_string(left));
}
