/*
 * Sets up the shared prop button with the colour prop's frame pattern, loop tag and
 * PropsController count accessors, and creates autoreleased instances.
 */
#include "round/ColorBubble.h"

#include "props/PropsController.h"

ColorBubble::ColorBubble()
    : PropBubbleButton({"powerAndColor/c%d.png", kLoopActionTag,
                        &PropsController::getColorBubbleCount,
                        &PropsController::setColorBubbleCount}) {}

ColorBubble* ColorBubble::spriteWithFile(const char* file) {
    auto* button = new ColorBubble();
    button->initWithPicture(file);
    button->autorelease();
    return button;
}
