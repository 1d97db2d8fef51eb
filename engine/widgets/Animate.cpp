#include "engine/widgets/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/services/FrameCache.h"
#include "engine/services/TextureCache.h"
#include "engine/widgets/Sprite.h"

namespace tide {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned loops) {
    Animation* animation = create({}, delayPerUnit, loops);
    for (const std::string& file : files) animation->addSpriteFrameWithFileName(file);
    return animation;
}

Animation* Animation::createWithFrameNames(const std::vector<std::string>& names,
                                           float delayPerUnit, unsigned loops) {
    Animation* animation = create({}, delayPerUnit, loops);
    for (const std::string& name : names)
        animation->addSpriteFrame(Engine::get().frames().spriteFrameByName(name));
    return animation;
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    delayPerUnit_ = delayPerUnit;
    loops_ = loops == 0 ? 1 : loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture* texture = Engine::get().textures().addImage(file);
    if (!texture) return;
    RefPtr<SpriteFrame> frame(new SpriteFrame(texture));
    frame->release();
    frames_.push_back(frame);
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->getDisplayFrame() : nullptr;
}

void Animate::stop() {
    if (animation_->getRestoreOriginalFrame()) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_))
            sprite->setDisplayFrame(originalFrame_.get());
    }
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const size_t count = frames.size();
    const double unitsDone = static_cast<double>(t) * count * animation_->getLoops();
    // The last frame stays up at the end; rounding must not skip a frame.
    size_t index = static_cast<size_t>(std::floor(unitsDone + 1e-6)) % count;
    if (t >= 1.0f) index = count - 1;
    if (static_cast<int>(index) == shown_) return;
    shown_ = static_cast<int>(index);
    sprite->setDisplayFrame(frames[index].get());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> reversed;
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) reversed.push_back(it->get());
    Animation* copy =
        Animation::create(reversed, animation_->getDelayPerUnit(), animation_->getLoops());
    copy->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(copy);
}

}  // namespace tide
