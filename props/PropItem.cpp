/*
 * Sells one prop against two budgets that the rows share, and keeps selection, payment record,
 * label and stored flag in step. init() restores the stored flag and charges for it; later a tap
 * charges or refunds, then posts an event that the rows, the tapped one included, answer by
 * repricing. Changes from outside arrive through two further events and end in the same repricing
 * step. The budgets, selected_ and payment_ must be up to date before the label is refreshed or
 * the event is posted, since the handlers read them.
 */
#include "props/PropItem.h"

#include <string>

#include "app/SoundMgr.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"
#include "profile/TTUserDefault.h"
#include "props/PropListLayout.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace {

constexpr const char* kTag = "PropItem";
constexpr const char* kDescriptionFont = "Arial-boldMT";
constexpr int kPriceLabelStyle = 0;

// A reference, so that PropPayment's calls change GameGroup's own figure and the next row sees
// what this one took.
int& goldBudget() {
    return GameGroup::totleGoldToBuyProps;
}
int& rubyBudget() {
    return GameGroup::totleRubyToBuyProps;
}

tide::Sprite* addPicture(tide::Node* parent, const char* name, tide::Vec2 anchor,
                         tide::Vec2 position) {
    tide::Sprite* sprite = tide::Sprite::create(name);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

PropItem* PropItem::create(PropsData* data) {
    return tide::createAutoreleased<PropItem>(data);
}

bool PropItem::init(PropsData* data) {
    data_.reset(data);
    if (!data_) {
        TIDE_LOGE(kTag, "a prop row needs its catalogue entry");
        return false;
    }
    tide::Broadcasts& broadcasts = tide::Engine::get().broadcasts();
    clickedSub_ = broadcasts.observe(GameEvents::kPropsItemClicked,
                                     [this](tide::Ref*) { updateOtherPropsItemByClickOne(); });
    budgetsSub_ = broadcasts.observe(GameEvents::kPropBudgetsChanged,
                                     [this](tide::Ref*) { onBudgetsChangedOutside(); });
    balanceSub_ = broadcasts.observe(GameEvents::kRubyBalanceChanged,
                                     [this](tide::Ref*) { onBudgetsChangedOutside(); });

    // init() runs on a finished object, so a derived row's storedKey() is the one used here. The
    // flag alone pays for nothing; initItemPrice() does the charging.
    selected_ = tide::Engine::get().settings().getBoolForKey(storedKey(), false);

    using namespace PropListLayout;
    normalBg_ = addPicture(this, kNormalBackground, {0, 0}, {0, 0});
    selectedBg_ = addPicture(this, kSelectedBackground, {0, 0}, {0, 0});
    setAnchorPoint(tide::Vec2(0, 0));
    setContentSize(normalBg_->getContentSize());
    const float midY = getContentSize().height / 2;
    normalFlag_ = addPicture(this, kNormalFlag, {1, 0.5f}, {kFlagRight, midY});
    selectedFlag_ = addPicture(this, kSelectedFlag, {1, 0.5f}, {kFlagRight, midY});
    // The order matters: initItemPrice() finds the price icon and label by tag, so they must exist
    // by then, and it may drop the selection, so updateItem() comes last.
    addItemInfo();
    initItemPrice();
    updateItem();
    return true;
}

int PropItem::getPropType() const {
    return data_->getPropType();
}

int PropItem::getRubyCountByPrice() const {
    return data_->getRubyPrice();
}

const char* PropItem::storedKey() const {
    const char* key = PropPetKeyTables::propKey(getPropType());
    return key ? key : "";
}

PropPrice PropItem::price() const {
    return PropPrice{data_->getPropPrice(), data_->getRubyPrice()};
}

void PropItem::replacePropsData(PropsData* data) {
    // Deletes the previous entry, so a pointer obtained earlier from getPropsData() must not be
    // used afterwards. Null keeps the current entry.
    if (data) data_.reset(data);
}

void PropItem::addItemInfo() {
    using namespace PropListLayout;
    const float height = getContentSize().height;

    tide::Sprite* icon = tide::Sprite::create(data_->getPropIconPth());
    icon->setPosition(icon->getContentSize().width / 2 + 20, height / 2);
    addChild(icon, 0, kIconTag);

    tide::Label* description =
        tide::Label::create(data_->getPropDescribe(), kDescriptionFont, kDescriptionFontSize,
                            tide::Size(kDescriptionWidth, height * 2 / 3),
                            tide::Label::HAlign::Left, tide::Label::VAlign::Center);
    description->setAnchorPoint(tide::Vec2(0, 0.5f));
    description->setPosition(kInfoLeft, height - height / 3);
    addChild(description, 0, kDescriptionTag);

    // The description takes the upper two thirds and the price the strip below. In a row 120 high,
    // the description box is 80 high around y = 80, and the price sits at 120 / 6 + 10 = 30.
    const float priceY = height / 6 + 10;
    // Starts out as gold icon and gold price whatever the budgets hold; the caller must refresh
    // the price afterwards to get the right currency.
    tide::Sprite* priceIcon = tide::Sprite::create(kGoldPriceIcon);
    priceIcon->setAnchorPoint(tide::Vec2(0, 0.5f));
    priceIcon->setPosition(kInfoLeft, priceY);
    addChild(priceIcon, 0, kPriceIconTag);

    VERORLabel* label = VERORLabel::create(std::to_string(data_->getPropPrice()), kPriceLabelStyle);
    label->setScale(kPriceLabelScale);
    label->setAnchorPoint(tide::Vec2(0, 0.5f));
    label->setPosition(kInfoLeft + priceIcon->getContentSize().width + kPriceLabelGap, priceY);
    addChild(label, 0, kPriceLabelTag);
}

// Takes off just what addItemInfo() adds; the backgrounds and flags stay, so the two can be used
// as a pair when the data changes.
void PropItem::removeItemInfo() {
    using namespace PropListLayout;
    for (int tag : {kIconTag, kDescriptionTag, kPriceIconTag, kPriceLabelTag}) {
        removeChildByTag(tag);
    }
}

void PropItem::setPriceItemIconAndValue() {
    using namespace PropListLayout;
    auto* icon = dynamic_cast<tide::Sprite*>(getChildByTag(kPriceIconTag));
    if (icon) {
        // The two pictures are drawn the same size; the icon keeps its size
        // so the label beside it stays where it is.
        const tide::Size size = icon->getContentSize();
        // The currency is judged from shownPrice_, so that must be set first: 2 gives the ruby
        // picture, 3 the gold one.
        tide::Texture* texture = tide::Engine::get().textures().addImage(
            showsRubyPrice() ? kRubyPriceIcon : kGoldPriceIcon);
        if (texture) {
            icon->setTexture(texture);
            icon->setTextureRect(tide::Rect(0, 0, size.width, size.height));
        }
    }
    if (auto* label = dynamic_cast<VERORLabel*>(getChildByTag(kPriceLabelTag))) {
        label->setString(std::to_string(shownPrice_));
    }
}

void PropItem::updateItem() {
    normalBg_->setVisible(!selected_);
    normalFlag_->setVisible(!selected_);
    selectedBg_->setVisible(selected_);
    selectedFlag_->setVisible(selected_);
}

void PropItem::showCurrentPrice() {
    // A bought row shows what it really paid, even if the budgets would now give another price.
    shownPrice_ = selected_ && payment_.isPaid()
                      ? payment_.amount
                      : PropPayment::shownPriceFor(goldBudget(), price());
    setPriceItemIconAndValue();
}

void PropItem::setShownPrice(int price) {
    // Lasts until the next showCurrentPrice(), which a tap on a prop row also triggers.
    shownPrice_ = price;
    setPriceItemIconAndValue();
}

void PropItem::initItemPrice() {
    if (selected_) {
        payment_ = PropPayment::charge(goldBudget(), rubyBudget(), price());
        if (!payment_.isPaid()) {
            TIDE_LOGI(kTag, "%s can no longer be paid: dropped", storedKey());
            selected_ = false;
            // Clears the stored flag too, or the next menu would try to charge for the dropped
            // prop again.
            storeSelected(false);
        }
    }
    showCurrentPrice();
    postBudgetsChanged();
}

void PropItem::onItemClicked() {
    if (selected_) {
        selected_ = false;
        updateItem();
        // Refunded before the label is refreshed, so the price shown counts the returned money:
        // 200 gold left plus a refund of 300 is judged as 500.
        PropPayment::refund(goldBudget(), rubyBudget(), payment_);
        showCurrentPrice();
        // This row observes the event as well; its own handler is what tells the top bar about the
        // new balances.
        tide::Engine::get().broadcasts().post(GameEvents::kPropsItemClicked);
        storeSelected(false);
        SoundMgr::createSoundMgr()->playEffectSound("effect/bubble_btn.mp3");
        return;
    }
    // Charged into a local, so that a refusal leaves payment_, the selection and the stored flag
    // as they were.
    PropPayment payment = PropPayment::charge(goldBudget(), rubyBudget(), price());
    if (!payment.isPaid()) {
        UIManager::getInstance()->showNotifyLayer(TTUserDefault::getStringForKey("notEnoughRuby"),
                                                  true, GameEvents::kRubyNotEnough);
        return;
    }
    // Record and selection are set before the event is posted, because this row's own handler
    // reads both.
    payment_ = payment;
    selected_ = true;
    SoundMgr::createSoundMgr()->playEffectSound("effect/bubble_coinuse.mp3");
    updateItem();
    showCurrentPrice();
    tide::Engine::get().broadcasts().post(GameEvents::kPropsItemClicked);
    storeSelected(true);
}

void PropItem::updateOtherPropsItemByClickOne() {
    // Say a row paid in rubies has a gold price of 500 and the gold budget has risen to 700.
    // Switching leaves 200 gold, so an unbought row that has just shown a gold price of 400 is out
    // of date and needs the repeated event below.
    const bool switched =
        selected_ && PropPayment::switchToGold(goldBudget(), rubyBudget(), price(), payment_);
    showCurrentPrice();
    postBudgetsChanged();
    // Rows that heard the tap before this one priced themselves with the
    // gold it has just taken: tell them again. Ends, since every round
    // leaves one ruby-paid row fewer.
    if (switched) tide::Engine::get().broadcasts().post(GameEvents::kPropsItemClicked);
}

void PropItem::onBudgetsChangedOutside() {
    // Once the round start has committed the budgets (or the menu has gone),
    // a row that lingers must not move them any more.
    if (!GameGroup::arePropBudgetsOpen()) return;
    if (selected_) {
        // Spenders outside the panel check the pending balances, so this
        // should not happen; if one did not, pay again rather than leave a
        // budget that the round start would store below zero.
        const bool overdrawn =
            (payment_.currency == PropPayment::Currency::Gold && goldBudget() < 0) ||
            (payment_.paidInRubies() && rubyBudget() < 0) || !payment_.isPaid();
        // A row reacts to a shortage in its own currency. The rows share the budgets, so one row's
        // refund may lift a budget back above zero and let the rows after it keep their payment.
        if (overdrawn) {
            // The old payment goes back first, so the new charge is judged on the full budget: 500
            // gold returned to a budget of -200 leaves 300 to pay from.
            PropPayment::refund(goldBudget(), rubyBudget(), payment_);
            payment_ = PropPayment::charge(goldBudget(), rubyBudget(), price());
            if (!payment_.isPaid()) {
                TIDE_LOGI(kTag, "%s can no longer be paid: dropped", storedKey());
                selected_ = false;
                updateItem();
                storeSelected(false);
            }
        }
    }
    // Runs for unbought and dropped rows too; it refreshes the label and tells the top bar.
    updateOtherPropsItemByClickOne();
}

void PropItem::storeSelected(bool selected) {
    tide::SettingsStore& store = tide::Engine::get().settings();
    store.setBoolForKey(storedKey(), selected);
    // Written out with each change rather than left for a later flush.
    store.flush();
}

void PropItem::postBudgetsChanged() {
    tide::Engine::get().broadcasts().post(GameEvents::kPendingBalancesChanged);
}
