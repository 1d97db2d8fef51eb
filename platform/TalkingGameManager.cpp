/*
 * Turns game events such as rounds, purchases and rewards into named records with fields and hands
 * them to AnalyticsRecorder. Most calls pass through report, which puts the engine's time in
 * front; registerHost records directly because it runs off the game's thread. The instance keeps
 * two pieces of state: the account id, which setAccount must fill before levels are reported, and
 * the payment notes that buyProp uses up one by one.
 */
#include "platform/TalkingGameManager.h"

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/HostConfig.h"
#include "profile/GameGroup.h"
#include "props/PropsData.h"

namespace {

constexpr const char* kTag = "TalkingGame";

using Fields = std::vector<AnalyticsRecorder::Field>;

// The instance sits in a resettable pointer, not in a plain static object, so that resetForTests
// can destroy it and the next getInstance makes a new one.
std::unique_ptr<TalkingGameManager>& instanceSlot() {
    static std::unique_ptr<TalkingGameManager> instance;
    return instance;
}

// Every event carries the game's wall clock, so a replay with --clock matches.
void report(const char* call, Fields fields) {
    // Without a running engine the event is still recorded, just without a time.
    if (tide::Engine* engine = tide::Engine::current())
        fields.insert(fields.begin(), {"time", engine->clock().now()});
    AnalyticsRecorder::getInstance().record(TalkingGameManager::kService, call, fields);
}

// A prop counts as used the moment it is bought, so one purchase gives two events for one piece,
// the purchase first. Only the purchase carries the price.
void itemPurchaseAndUse(const std::string& item, int price) {
    report("onPurchase", {{"item", item}, {"count", int64_t{1}}, {"price", int64_t{price}}});
    report("onUse", {{"item", item}, {"count", int64_t{1}}});
}

// From the system's entropy, not the game's generator, so rounds stay
// reproducible whether or not analytics ran.
std::string newDeviceId() {
    std::random_device entropy;
    std::string id;
    // Eight hex digits and the terminating null.
    char hex[9];
    for (int i = 0; i < 4; ++i) {
        // Zero padding keeps the length fixed: a draw of 0x2a becomes "0000002a", and four draws
        // make an id of 32 characters.
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(entropy()));
        id += hex;
    }
    return id;
}

}  // namespace

TalkingGameManager* TalkingGameManager::getInstance() {
    auto& instance = instanceSlot();
    // The constructor is private, so std::make_unique could not call it.
    if (!instance) instance.reset(new TalkingGameManager);
    return instance.get();
}

void TalkingGameManager::resetForTests() {
    // Pointers obtained from getInstance before this call are invalid afterwards.
    instanceSlot().reset();
    AnalyticsRecorder::getInstance().reset();
}

void TalkingGameManager::registerHost() {
    // Not on the game's thread: no engine clock to read.
    AnalyticsRecorder::getInstance().record(kService, "setJavaVM");
}

void TalkingGameManager::setAccount() {
    // Must be set before setPlayerLevel runs below, which drops the level while the id is empty. A
    // second call replaces the account with a new id.
    accountId_ = newDeviceId();
    report("setAccount", {{"accountId", accountId_}, {"accountType", "anonymous"}});
    setPlayerLevel(GameGroup::createGameGroup()->getGameLevel());
}

void TalkingGameManager::setPlayerLevel(int level) {
    if (accountId_.empty()) {
        TIDE_LOGW(kTag, "setPlayerLevel(%d) before setAccount, ignored", level);
        return;
    }
    report("setLevel", {{"level", int64_t{level}}});
}

void TalkingGameManager::startGame() {
    report("onBegin", {{"mission", kMissionName}});
}

void TalkingGameManager::gameOver() {
    report("onCompleted", {{"mission", kMissionName}});
}

void TalkingGameManager::buyProp(const std::string& propName, int goldPrice, int rubyPrice) {
    // With a gold price of 300 and a ruby price of 5, 299 gold reports 5, while exactly 300
    // reports 0, as the gold would have been enough.
    const int price = GameGroup::totleGoldToBuyProps < goldPrice ? rubyPrice : 0;
    itemPurchaseAndUse("购买道具:" + propName, price);
}

void TalkingGameManager::buyProp(const PropsData& prop) {
    // A note wins over the guess from the gold total, and a note of 0 still counts as one: it
    // means paid with gold, so the test is for presence, not for the value.
    auto noted = propPayments_.find(prop.getPropName());
    if (noted == propPayments_.end()) {
        buyProp(prop.getPropName(), prop.getPropPrice(), prop.getRubyPrice());
        return;
    }
    // What the row was paid with: the gold left after the purchase says
    // nothing about which currency paid this one.
    const int rubies = noted->second;
    propPayments_.erase(noted);
    itemPurchaseAndUse("购买道具:" + prop.getPropName(), rubies);
}

void TalkingGameManager::notePropPayment(const std::string& propName, int rubies) {
    // Keeps one note per name; a later one replaces the earlier.
    propPayments_[propName] = rubies;
}

void TalkingGameManager::buyRevivePropByRubyInGame(int amount) {
    itemPurchaseAndUse(kReviveItem, amount);
}

void TalkingGameManager::onCharegeRequest(const std::string& orderId, const std::string& payCode,
                                          float price, int rubies) {
    char iapInfo[128];
    // For a price of 6 and 60 rubies the text is "花费6.00RMB购买60.00宝石". The ruby count is cast
    // because %.2f needs a double, and snprintf cuts longer text at the buffer's end instead of
    // writing past it.
    std::snprintf(iapInfo, sizeof iapInfo, "花费%.2f%s购买%.2f宝石", price, kCurrencyType,
                  static_cast<double>(rubies));
    TIDE_LOGD(kTag, "iapInfo=%s, payCode=%s", iapInfo, payCode.c_str());
    report("onChargeRequest", {{"orderId", orderId},
                               {"iapId", std::string(iapInfo)},
                               {"currencyAmount", static_cast<double>(price)},
                               {"currencyType", kCurrencyType},
                               {"virtualCurrencyAmount", static_cast<double>(rubies)},
                               {"paymentType", HostConfig::current().channelId}});
}

void TalkingGameManager::onChargeSuccess(const std::string& orderId) {
    report("onChargeSuccess", {{"orderId", orderId}});
}

void TalkingGameManager::rewardRuby(int amount, int reason) {
    report("onReward", {{"virtualCurrencyAmount", static_cast<double>(amount)},
                        {"reason", rewardReasonText(reason)}});
}

// Takes a plain int, so numbers outside the enum can arrive; the default case gives them a text
// too, and the result is never null.
const char* TalkingGameManager::rewardReasonText(int reason) {
    switch (reason) {
        case rewardRubyFirstLaunch:
            return "第一次启动游戏奖励";
        case rewardRubyDailyLogin:
            return "启动游戏7天内每日登录奖励";
        default:
            return "未知原因！！！";
    }
}
