/*
 * Sets up the shared prop button with the power bubble's pictures and count accessors.
 */
#include "round/PowerBubble.h"

#include "props/PropsController.h"

PowerBubble::PowerBubble()
    : PropBubbleButton({"powerAndColor/z%d.png", tide::Action::kInvalidTag,
                        &PropsController::getPowerBubbleCount,
                        &PropsController::setPowerBubbleCount}) {}

PowerBubble* PowerBubble::spriteWithFile(const char* file) {
    auto* button = new PowerBubble();
    button->initWithPicture(file);
    // A caller must add or retain the button to keep it.
    button->autorelease();
    return button;
}
