/*
 * Switches a round-screen button between its lit and grey looks and spends the uses shown on it.
 * The count hooks in the definition tie it to the loadout in PropsController, so the same code
 * serves different buttons. initWithPicture has to come first, because the plate and later the
 * label are placed by the size it leaves. Lighting and greying both go through stopLoop and
 * showPicture, while updateCount touches neither: a button that reaches zero stays lit until
 * stopAnimate is called.
 */
#include "round/PropBubbleButton.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/widgets/Animate.h"
#include "props/PropsController.h"

namespace {

const char* const kGreyPicture = "powerAndColor/unpower.png";
const char* const kCountPlate = "powerAndColor/countBg.png";
constexpr int kLoopFrames = 4;
constexpr float kLoopFrameSeconds = 0.1f;

}  // namespace

PropBubbleButton::PropBubbleButton(Definition definition) : definition_(std::move(definition)) {}

void PropBubbleButton::initWithPicture(const char* file) {
    init();
    // Without its picture the button still keeps the count; it just cannot be seen or tapped.
    initWithFile(file ? file : "");
    tide::Sprite* plate = tide::Sprite::create(kCountPlate);
    plate->setAnchorPoint(tide::Vec2(1, 0));
    plate->setPosition(getContentSize().width, 0);
    addChild(plate);
}

void PropBubbleButton::runLoop() {
    tide::Action* loop =
        tide::RepeatForever::create(tide::Animate::create(tide::Animation::createWithNumberedFiles(
            definition_.loopFormat, 1, kLoopFrames, kLoopFrameSeconds)));
    loop->setTag(definition_.loopActionTag);
    runAction(loop);
}

void PropBubbleButton::stopLoop() {
    if (definition_.loopActionTag == tide::Action::kInvalidTag)
        stopAllActions();
    else
        stopActionByTag(definition_.loopActionTag);
}

void PropBubbleButton::startAnimate() {
    // Lit twice in a row (a fever ending after a power or colour shot) must
    // not run two loops.
    stopLoop();
    runLoop();
    const std::vector<std::string> lit =
        tide::Animation::numberedNames(definition_.loopFormat, 1, 1);
    if (!lit.empty()) showPicture(lit.front());
}

void PropBubbleButton::stopAnimate() {
    // The loop has to end first, or its next frame would replace the grey picture.
    stopLoop();
    showPicture(kGreyPicture);
}

void PropBubbleButton::updateCount() {
    PropsController* props = PropsController::createPropsController();
    const int count = definition_.count ? (props->*definition_.count)() : 0;
    if (!countShown_) {
        // Set before the label is made, so a failed label is not tried again and the next call
        // still spends a use.
        countShown_ = true;
        if (VERORLabel* label = VERORLabel::create(std::to_string(count), 0)) {
            label->setAnchorPoint(tide::Vec2(1, 0));
            label->setPosition(getContentSize().width - 12, 4);
            label->setScale(0.4f);
            addChild(label, 1);
            countLabel_ = label;
        }
        return;
    }
    // With 3 uses, the first call shows 3 and stores nothing; the second stores and shows 2. At 0
    // it stores 0 again.
    const int left = count > 0 ? count - 1 : 0;
    if (definition_.setCount) (props->*definition_.setCount)(left);
    if (countLabel_) countLabel_->setString(std::to_string(left));
}

void PropBubbleButton::showPicture(const std::string& file) {
    tide::Texture* texture = tide::Engine::get().textures().addImage(file);
    if (!texture) return;
    const tide::Rect rect(0, 0, kWidth, kHeight);
    tide::RefPtr<tide::SpriteFrame> frame =
        new tide::SpriteFrame(texture, rect, false, tide::Vec2(), rect.size);
    frame->release();  // the RefPtr holds it until the sprite does
    setDisplayFrame(frame.get());
}
