/*
 * Free functions that dress a button sprite passed in by the caller: its picture, its glowing
 * loop, its count plate and its count label. They keep no state, so the caller runs the loop and
 * holds on to the label to change it later. Plate and label are placed by the button's current
 * size, so its picture must be set before them.
 */
#include "round/PropButtonLook.h"

#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/widgets/Animate.h"

namespace {

constexpr float kLoopFrameSeconds = 0.1f;
constexpr int kLoopFrames = 4;

}  // namespace

void showPropButtonPicture(tide::Sprite* button, const std::string& file, const tide::Rect& rect) {
    if (!button) return;
    tide::Texture* texture = tide::Engine::get().textures().addImage(file);
    if (!texture) return;
    tide::RefPtr<tide::SpriteFrame> frame =
        new tide::SpriteFrame(texture, rect, false, tide::Vec2(), rect.size);
    frame->release();  // the RefPtr holds it until the sprite does
    button->setDisplayFrame(frame.get());
}

tide::Action* propButtonLoop(const char* format) {
    std::vector<std::string> files;
    char name[64];
    for (int i = 1; i <= kLoopFrames; ++i) {
        // A name longer than 63 characters is cut to fit the buffer.
        std::snprintf(name, sizeof name, format, i);
        files.emplace_back(name);
    }
    return tide::RepeatForever::create(
        tide::Animate::create(tide::Animation::createWithFiles(files, kLoopFrameSeconds)));
}

void addPropButtonCountPlate(tide::Sprite* button) {
    if (!button) return;
    tide::Sprite* plate = tide::Sprite::create("powerAndColor/countBg.png");
    plate->setAnchorPoint(tide::Vec2(1, 0));
    plate->setPosition(button->getContentSize().width, 0);
    button->addChild(plate);
}

VERORLabel* addPropButtonCountLabel(tide::Sprite* button, int count) {
    if (!button) return nullptr;
    VERORLabel* label = VERORLabel::create(std::to_string(count), 0);
    if (!label) return nullptr;
    label->setAnchorPoint(tide::Vec2(1, 0));
    label->setPosition(button->getContentSize().width - 12, 4);
    label->setScale(0.4f);
    // Depth 1 keeps the number above the plate, whichever of the two is added first.
    button->addChild(label, 1);
    return label;
}
