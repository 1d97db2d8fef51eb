/*
 * Holds one shared loadout for the round and fills it from the settings store. The bought flags
 * are read first, then the use counts are worked out from them, and last the random prop's draw
 * sets the slow-downs. Callers reach the state through the instance made on first request.
 */
#include "props/PropsController.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "profile/PropPetKeyTables.h"
#include "props/PropType.h"

namespace {

constexpr const char* kTag = "PropsController";
constexpr int kUsesPerProp = 2;

// The flag's present value goes in as the default, so a key that was never stored leaves the flag
// as it was.
bool storedFlag(propType kind, bool current) {
    return tide::Engine::get().settings().getBoolForKey(PropPetKeyTables::propKey(kind), current);
}

}  // namespace

PropsController* PropsController::instance = nullptr;

PropsController* PropsController::createPropsController() {
    if (!instance) instance = new PropsController();
    return instance;
}

void PropsController::resetForTests() {
    // Pointers fetched before this call dangle afterwards; callers must ask for the instance
    // again.
    delete instance;
    instance = nullptr;
}

void PropsController::setPowerBubbleCount(int count) {
    // Zero is accepted, and a negative count leaves the old one standing.
    if (count >= 0) power_bubble_count = count;
}

void PropsController::setBigDuckCount(int count) {
    if (count >= 0) big_duck_count = count;
}

void PropsController::setColorBubbleCount(int count) {
    if (count >= 0) color_bubble_count = count;
}

void PropsController::setPropsState(int state) {
    TIDE_LOGD(kTag, "loading stored props");
    setSightLine(storedFlag(kPropAimLine, getSightLine()));
    setBigDuck(storedFlag(kPropBigDuck, getBigDuck()));
    setReviveProp(storedFlag(kPropRevive, getReviveProp()));
    setPowerBubbleProp(storedFlag(kPropPowerBubble, getPowerBubbleProp()));
    setColorBubbleProp(storedFlag(kPropColorBubble, getColorBubbleProp()));
    TIDE_LOGD(kTag, "sight line=%d, big duck=%d, revive=%d, power=%d, colour=%d", getSightLine(),
              getBigDuck(), getReviveProp(), getPowerBubbleProp(), getColorBubbleProp());

    TIDE_LOGD(kTag, "setting use counts");
    // Counts are set afresh and not added to, so uses left over from the last round are lost. The
    // flags must already be loaded here.
    power_bubble_count = getPowerBubbleProp() ? kUsesPerProp : 0;
    big_duck_count = getBigDuck() ? kUsesPerProp : 0;
    color_bubble_count = getColorBubbleProp() ? kUsesPerProp : 0;
    TIDE_LOGD(kTag, "power=%d, big duck=%d, colour=%d", power_bubble_count, big_duck_count,
              color_bubble_count);

    TIDE_LOGD(kTag, "setting random prop state %d", state);
    randomPropState = state;
    // A state of 6 gives 2 slow-downs; -1 or any other kind gives 0.
    slow_count = state == kPropTime ? kUsesPerProp : 0;
    TIDE_LOGD(kTag, "random prop state=%d, slow count=%d", randomPropState, slow_count);
}
