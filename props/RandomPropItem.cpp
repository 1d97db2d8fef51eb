#include "props/RandomPropItem.h"

#include "engine/base/Log.h"
#include "engine/core/actions/ActionInterval.h"
#include "engine/core/actions/CompositeActions.h"
#include "engine/core/actions/InstantActions.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"

namespace {

constexpr const char* kTag = "RandomPropItem";
// The delay before the report, stopped by restore().
constexpr int kShowActionTag = 5501;

}  // namespace

RandomPropItem* RandomPropItem::createRandomPropItem() {
    return tide::createAutoreleased<RandomPropItem>();
}

bool RandomPropItem::init() {
    return PropItem::init(PropsData::getRandomBubbleProp());
}

const char* RandomPropItem::storedKey() const {
    // Before and after the draw alike: the draw changes what the row shows,
    // not what the player bought.
    return PropPetKeyTables::propKey(kPropRandom);
}

void RandomPropItem::showPropsData(PropsData* data) {
    removeItemInfo();
    replacePropsData(data);
    addItemInfo();
}

void RandomPropItem::initRandomItemPrice() {
    setShownPrice(PropPayment::shownPriceFor(GameGroup::totleGoldToBuyProps, price()));
    postBudgetsChanged();
}

void RandomPropItem::playRandomAction() {
    if (playing_) {
        TIDE_LOGW(kTag, "a draw is already being shown");
        return;
    }
    playing_ = true;
    // Nothing is charged here: the random prop was paid when it was bought,
    // and the draw only changes the label (the payment record stays).
    showPropsData(isItemSelected() ? PropsData::drawRandomProp()
                                   : PropsData::getRandomBubbleProp());
    initRandomItemPrice();
    if (reveal_) reveal_();
    if (!isRunning()) {
        // Off screen the delay would never run and the start would wait for
        // ever: report at once.
        TIDE_LOGW(kTag, "the random row is not on screen: reporting at once");
        doActionCallback();
        return;
    }
    tide::Action* show =
        tide::Sequence::create({tide::DelayTime::create(kShowSeconds),
                                tide::CallFunc::create([this] { doActionCallback(); })});
    show->setTag(kShowActionTag);
    runAction(show);
}

void RandomPropItem::doActionCallback() {
    if (!playing_) return;
    playing_ = false;
    // The listener may start the round and take the menu (and this row) away.
    tide::RefPtr<RandomPropItem> keep(this);
    if (callback_) callback_->onRandomActionFinished(getPropType());
}

void RandomPropItem::restore() {
    stopActionByTag(kShowActionTag);
    playing_ = false;
    if (getPropType() != kPropRandom) showPropsData(PropsData::getRandomBubbleProp());
    showCurrentPrice();
    postBudgetsChanged();
}
