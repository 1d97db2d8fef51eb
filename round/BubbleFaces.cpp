#include "round/BubbleFaces.h"

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/widgets/Animate.h"
#include "round/BubbleSprite.h"
#include "ui/RandomHelpers.h"

namespace {

constexpr float kFaceFrameSeconds = 0.35f;

std::string cryFrameName(int type, bool doubled) {
    char name[40];
    if (doubled)
        std::snprintf(name, sizeof name, "cry%d%d.png", type, type);
    else
        std::snprintf(name, sizeof name, "cry%d.png", type);
    return name;
}

}  // namespace

void startIdleFace(BubbleSprite* bubble) {
    if (!bubble) return;
    bubble->stopActionByTag(kIdleFaceActionTag);
    if (bubble->getBubbleType() == kDuckBubble) return;
    tide::Engine& engine = tide::Engine::get();
    const int type = bubble->getBubbleType();
    std::vector<tide::SpriteFrame*> frames;
    char faceName[40];
    std::snprintf(faceName, sizeof faceName, "biaoqing%d_%d.png", type, 2);
    if (tide::SpriteFrame* face = engine.frames().spriteFrameByName(faceName))
        frames.push_back(face);
    tide::RefPtr<tide::SpriteFrame> own;
    if (tide::Texture* texture = engine.textures().addImage(BubbleSprite::imageForType(type))) {
        own = new tide::SpriteFrame(texture);
        own->release();  // the RefPtr holds it until the animation does
        frames.push_back(own.get());
    }
    // The wait is drawn once: the face comes back at the same pace.
    const int wait = randfromto(3, 12);
    auto* animation = tide::Animation::create(frames, kFaceFrameSeconds);
    auto* face = tide::RepeatForever::create(tide::Sequence::create(
        {tide::DelayTime::create(static_cast<float>(wait)), tide::Animate::create(animation)}));
    face->setTag(kIdleFaceActionTag);
    bubble->runAction(face);
}

void showCryingFace(BubbleSprite* bubble) {
    if (!bubble) return;
    bubble->stopAllActions();
    const int type = bubble->getBubbleType();
    const bool doubled = randfromto(0, 2) == 0;
    if (type == kDuckBubble) return;
    if (tide::SpriteFrame* frame =
            tide::Engine::get().frames().spriteFrameByName(cryFrameName(type, doubled)))
        bubble->setDisplayFrame(frame);
}
