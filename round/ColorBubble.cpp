#include "round/ColorBubble.h"

#include <string>

#include "props/PropsController.h"
#include "round/PropButtonLook.h"

namespace {

const tide::Rect kButtonRect(0, 0, kPropButtonWidth, kPropButtonHeight);

}  // namespace

ColorBubble* ColorBubble::spriteWithFile(const char* file) {
    auto* button = new ColorBubble();
    button->init();
    // Without its picture the button still keeps the count; it just cannot be seen or tapped.
    button->initWithFile(file ? file : "");
    addPropButtonCountPlate(button);
    button->autorelease();
    return button;
}

void ColorBubble::colorBubbleAnimate() {
    tide::Action* loop = propButtonLoop("powerAndColor/c%d.png");
    loop->setTag(kLoopActionTag);
    runAction(loop);
}

void ColorBubble::startAnimate() {
    // Lit twice in a row (a fever ending after a colour shot) must not run two loops.
    stopActionByTag(kLoopActionTag);
    colorBubbleAnimate();
    showPropButtonPicture(this, "powerAndColor/c1.png", kButtonRect);
}

void ColorBubble::stopAnimate() {
    stopActionByTag(kLoopActionTag);
    showPropButtonPicture(this, "powerAndColor/unpower.png", kButtonRect);
}

void ColorBubble::updateCount() {
    PropsController* props = PropsController::createPropsController();
    const int count = props->getColorBubbleCount();
    if (!countShown) {
        countShown = true;
        countLabel = addPropButtonCountLabel(this, count);
        return;
    }
    const int left = count > 0 ? count - 1 : 0;
    props->setColorBubbleCount(left);
    if (countLabel) countLabel->setString(std::to_string(left));
}
