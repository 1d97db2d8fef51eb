#include "props/PropsController.h"

PropsController* PropsController::instance = nullptr;

PropsController* PropsController::createPropsController() {
    if (!instance) instance = new PropsController();
    return instance;
}

void PropsController::resetForTests() {
    delete instance;
    instance = nullptr;
}

void PropsController::setPowerBubbleCount(int count) {
    if (count >= 0) power_bubble_count = count;
}

void PropsController::setBigDuckCount(int count) {
    if (count >= 0) big_duck_count = count;
}

void PropsController::setColorBubbleCount(int count) {
    if (count >= 0) color_bubble_count = count;
}
