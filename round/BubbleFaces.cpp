/*
 * Switches a bubble to a crying picture, first stopping whatever else could change its frame. The
 * frame name is built from the bubble type: type 3 gives cry33.png or cry3.png.
 */
#include "round/BubbleFaces.h"

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "round/BubbleSprite.h"
#include "ui/RandomHelpers.h"

namespace {

std::string cryFrameName(int type, bool doubled) {
    char name[40];
    if (doubled)
        std::snprintf(name, sizeof name, "cry%d%d.png", type, type);
    else
        std::snprintf(name, sizeof name, "cry%d.png", type);
    return name;
}

}  // namespace

void showCryingFace(BubbleSprite* bubble) {
    if (!bubble) return;
    bubble->stopAllActions();
    bubble->stopIdleFace();
    const int type = bubble->getBubbleType();
    const bool doubled = randfromto(0, 2) == 0;
    // Tested after the stops, so a duck's actions and idle face end as well.
    if (type == kDuckBubble) return;
    // If no frame is found, the bubble keeps the picture it has.
    if (tide::SpriteFrame* frame =
            tide::Engine::get().frames().spriteFrameByName(cryFrameName(type, doubled)))
        bubble->setDisplayFrame(frame);
}
