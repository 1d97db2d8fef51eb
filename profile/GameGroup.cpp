#include "profile/GameGroup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/HttpClient.h"
#include "platform/AndroidHelper.h"
#include "platform/HostConfig.h"
#include "platform/HostEntryPoints.h"
#include "platform/PurchaseOrders.h"
#include "platform/TalkingGameManager.h"
#include "profile/CarrotStore.h"
#include "profile/GameEvents.h"
#include "profile/PropPetKeyTables.h"
#include "profile/StoredKeys.h"
#include "profile/TTUserDefault.h"
#include "ui/RandomHelpers.h"

namespace {

constexpr const char* kTag = "GameGroup";

// The page's name: platform, billing channel, product code and version.
constexpr const char* kSwitchPageName = "android_mm_vorkit_1.0.1.html";
constexpr const char* kSwitchRequestTag = "GET test1";

constexpr int kExpPerLevelStep = 350;
constexpr int kFirstLaunchRubies = 10;
constexpr int kFirstLaunchGold = 2500;
constexpr int kFirstCarrotCount = 5;
// Starter pets: Pig, Leonard and Pupu.
constexpr int kStarterPets[] = {7, 1, 4};

tide::SettingsStore& store() {
    return tide::Engine::get().settings();
}

// Writes become durable at once: the game may be killed at any moment.
void flush() {
    store().flush();
}

// A stored balance after adding `delta`, or nullopt (logged) when that would
// go below zero: every spender checks first, so a spend that does not fit is
// a fault, and storing it would leave a debt no screen can show. A balance
// found below zero counts as 0; a gain past the largest int stops there.
std::optional<int> balanceAfter(int stored, int delta, const char* what) {
    const std::int64_t next = std::int64_t{stored < 0 ? 0 : stored} + delta;
    if (next < 0) {
        TIDE_LOGE(kTag, "refused to spend %d %s of %d: a balance never goes below zero", -delta,
                  what, stored);
        return std::nullopt;
    }
    return static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max()));
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

// A leading whole number of `text`, 0 when there is none; clamped so that a
// damaged stored date cannot overflow.
int leadingNumber(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > 1000000) value = 1000000;
    if (value < -1000000) value = -1000000;
    return static_cast<int>(value);
}

// "%d-%d-%d": year before the first '-', month after it, day after the last.
DateParts splitDate(const std::string& text) {
    DateParts parts;
    parts.year = leadingNumber(text.c_str());
    const size_t first = text.find('-');
    if (first == std::string::npos) return parts;
    parts.month = leadingNumber(text.c_str() + first + 1);
    const size_t last = text.rfind('-');
    parts.day = leadingNumber(text.c_str() + last + 1);
    return parts;
}

// Days from 1900-1-1 (day 1) to the date, in whole days.
int64_t dayNumber(const DateParts& date) {
    int64_t days = 0;
    // Closed form of summing 365 or 366 over the years 1900 .. year - 1, so a
    // malformed year cannot make this loop for long.
    if (date.year > 1900) {
        const int64_t last = date.year - 1;
        auto leapsUpTo = [](int64_t y) { return y / 4 - y / 100 + y / 400; };
        days += 365 * (last - 1899) + leapsUpTo(last) - leapsUpTo(1899);
    }
    const int months = date.month > 13 ? 13 : date.month;
    for (int m = 1; m < months; ++m) days += GameGroup::getDaysInMonth(date.year, m);
    return days + date.day;
}

// The first-launch gifts, on the store or on a batch of it.
template <class Target>
void writeStarterProfilePet(Target& target, int pet) {
    const PropPetKeyTables::PetKeys& keys = PropPetKeyTables::pets[pet];
    target.setBoolForKey(keys.summonKey, true);
    target.setBoolForKey(keys.selectKey, true);
    target.setIntegerForKey(keys.levelKey, 1);
}

template <class Target>
void writeStarterProfile(Target& target, const std::string& today) {
    // Set, not added: whatever an earlier run left behind is replaced.
    target.setIntegerForKey(StoredKeys::kRubyCount, kFirstLaunchRubies);
    target.setIntegerForKey(StoredKeys::kGold, kFirstLaunchGold);
    target.setStringForKey(StoredKeys::kFirstLaunchTime, today);
    target.setBoolForKey(StoredKeys::kMoreGameClickedToday, false);
    target.setStringForKey(StoredKeys::kLastLaunchTime, today);
    // Day 1's login prize is owed from this commit on.
    target.setIntegerForKey(StoredKeys::kLoginPrizeDay, 1);
    target.setIntegerForKey(StoredKeys::kLoginPrizeRubies, GameGroup::getLoginPrizeRubies(1));
    target.setIntegerForKey(StoredKeys::kLoginPrizePaidDay, 0);
}

// A later start: the day is seen, and owes `owedRubies` for `owedDay` when
// the day brought a prize (owedDay 0: what was owed stays as it was).
template <class Target>
void writeLaunchDay(Target& target, const std::string& today, bool newDay, int owedDay,
                    int owedRubies) {
    if (newDay) target.setBoolForKey(StoredKeys::kMoreGameClickedToday, false);
    target.setStringForKey(StoredKeys::kLastLaunchTime, today);
    if (owedDay > 0) {
        target.setIntegerForKey(StoredKeys::kLoginPrizeDay, owedDay);
        target.setIntegerForKey(StoredKeys::kLoginPrizeRubies, owedRubies);
    }
}

// Credits `rubies` (0: none) as paid for `day`, and clears what was owed.
template <class Target>
void writePrizePaid(Target& target, int day, int rubies, int balance) {
    if (rubies > 0) {
        target.setIntegerForKey(StoredKeys::kRubyCount, balance);
        target.setIntegerForKey(StoredKeys::kLoginPrizePaidDay, day);
    }
    target.removeValueForKey(StoredKeys::kLoginPrizeDay);
    target.removeValueForKey(StoredKeys::kLoginPrizeRubies);
}

std::string toLowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

GameGroup* GameGroup::instance_ = nullptr;
int GameGroup::totleGoldToBuyProps = 0;
int GameGroup::totleRubyToBuyProps = 0;
int GameGroup::gameCountForShowPet = 0;
int GameGroup::propBudgetHolds_ = 0;

GameGroup* GameGroup::createGameGroup() {
    if (!instance_) {
        instance_ = new GameGroup();
        instance_->init();
    }
    return instance_;
}

void GameGroup::resetForTests() {
    if (instance_) {
        GameGroup* old = instance_;
        instance_ = nullptr;
        old->release();
    }
    totleGoldToBuyProps = 0;
    totleRubyToBuyProps = 0;
    gameCountForShowPet = 0;
    propBudgetHolds_ = 0;
}

GameGroup::~GameGroup() {
    if (instance_ == this) instance_ = nullptr;
}

bool GameGroup::init() {
    needHighScorePage_ = false;
    needLevelUpPage_ = false;
    rubyShopShowing_ = false;
    firstLaunchToday_ = false;
    daysSinceLaunch_ = 0;
    petListShowing_ = false;
    buyBambooShowing_ = false;
    if (tide::Engine* engine = tide::Engine::current())
        rubyNotEnough_ = engine->broadcasts().observe(
            GameEvents::kRubyNotEnough,
            [this](tide::Ref* sender) { showScoreWallDirectly(sender); });
    return true;
}

// ---- balances -------------------------------------------------------------

int GameGroup::getTotleGold() const {
    return store().getIntegerForKey(StoredKeys::kGold, 0);
}

void GameGroup::setTotleGold(int delta) {
    const std::optional<int> gold = balanceAfter(getTotleGold(), delta, "gold");
    if (!gold) return;
    store().setIntegerForKey(StoredKeys::kGold, *gold);
    totleGoldToBuyProps += delta;
    flush();
    if (arePropBudgetsOpen())
        tide::Engine::get().broadcasts().post(GameEvents::kPropBudgetsChanged);
}

int GameGroup::getRubyCount() const {
    return store().getIntegerForKey(StoredKeys::kRubyCount, 0);
}

void GameGroup::updateRubyCount(int delta) {
    const std::optional<int> rubies = balanceAfter(getRubyCount(), delta, "rubies");
    if (!rubies) return;
    store().setIntegerForKey(StoredKeys::kRubyCount, *rubies);
    totleRubyToBuyProps += delta;
    flush();
    if (arePropBudgetsOpen())
        tide::Engine::get().broadcasts().post(GameEvents::kPropBudgetsChanged);
}

void GameGroup::openPropBudgets() {
    totleGoldToBuyProps = getTotleGold();
    totleRubyToBuyProps = getRubyCount();
    ++propBudgetHolds_;
}

void GameGroup::commitPropBudgets() {
    // The budgets only ever pay for what they cover, so neither should be
    // below zero; if one is, storing it would leave a debt no screen can show.
    if (totleGoldToBuyProps < 0 || totleRubyToBuyProps < 0) {
        TIDE_LOGE(kTag, "pending balances below zero (gold %d, rubies %d), stored as 0",
                  totleGoldToBuyProps, totleRubyToBuyProps);
        if (totleGoldToBuyProps < 0) totleGoldToBuyProps = 0;
        if (totleRubyToBuyProps < 0) totleRubyToBuyProps = 0;
    }
    const int gold = totleGoldToBuyProps;
    const int rubies = totleRubyToBuyProps;
    // Together: a game killed between the two would keep one payment only.
    const bool stored = store().commitBatch([&](tide::SettingsStore::Batch& batch) {
        batch.setIntegerForKey(StoredKeys::kGold, gold);
        batch.setIntegerForKey(StoredKeys::kRubyCount, rubies);
        return true;
    });
    if (!stored) {
        TIDE_LOGE(kTag, "the prop payment could not be stored yet");
        store().setIntegerForKey(StoredKeys::kGold, gold);
        store().setIntegerForKey(StoredKeys::kRubyCount, rubies);
        flush();
    }
    closePropBudgets();
}

void GameGroup::closePropBudgets() {
    if (propBudgetHolds_ > 0) --propBudgetHolds_;
}

bool GameGroup::commitRoundStart() {
    const int64_t at = tide::Engine::get().clock().now();
    // As commitPropBudgets: a budget below zero would be a debt no screen shows.
    const int gold = totleGoldToBuyProps < 0 ? 0 : totleGoldToBuyProps;
    const int rubies = totleRubyToBuyProps < 0 ? 0 : totleRubyToBuyProps;
    if (gold != totleGoldToBuyProps || rubies != totleRubyToBuyProps)
        TIDE_LOGE(kTag, "pending balances below zero (gold %d, rubies %d), stored as 0",
                  totleGoldToBuyProps, totleRubyToBuyProps);
    // One commit: a game killed before it has paid nothing, after it all.
    const bool stored = store().commitBatch([&](tide::SettingsStore::Batch& batch) {
        if (!CarrotStore::takeRoundCarrot(batch, at)) return false;
        batch.setIntegerForKey(StoredKeys::kGold, gold);
        batch.setIntegerForKey(StoredKeys::kRubyCount, rubies);
        return true;
    });
    if (!stored) {
        TIDE_LOGW(kTag, "the round start was not paid (no carrot, or the store refused it)");
        return false;
    }
    totleGoldToBuyProps = gold;
    totleRubyToBuyProps = rubies;
    closePropBudgets();
    return true;
}

int GameGroup::getSpendableGold() const {
    return arePropBudgetsOpen() ? totleGoldToBuyProps : getTotleGold();
}

int GameGroup::getSpendableRubies() const {
    return arePropBudgetsOpen() ? totleRubyToBuyProps : getRubyCount();
}

bool GameGroup::payAndStore(int gold, int rubies,
                            const std::function<void(tide::SettingsStore::Batch&)>& alsoStore) {
    if (gold < 0 || rubies < 0) return false;
    const int storedGold = getTotleGold();
    const int storedRubies = getRubyCount();
    // The props chosen in the menu are set aside: only what is left may pay.
    if (getSpendableGold() < gold || getSpendableRubies() < rubies || storedGold < gold ||
        storedRubies < rubies)
        return false;
    const bool stored = store().commitBatch([&](tide::SettingsStore::Batch& batch) {
        batch.setIntegerForKey(StoredKeys::kGold, storedGold - gold);
        batch.setIntegerForKey(StoredKeys::kRubyCount, storedRubies - rubies);
        if (alsoStore) alsoStore(batch);
        return true;
    });
    if (!stored) {
        TIDE_LOGE(kTag, "a purchase of %d gold and %d rubies could not be stored", gold, rubies);
        return false;
    }
    totleGoldToBuyProps -= gold;
    totleRubyToBuyProps -= rubies;
    if (arePropBudgetsOpen())
        tide::Engine::get().broadcasts().post(GameEvents::kPropBudgetsChanged);
    return true;
}

void GameGroup::setCarrotCount(int delta) {
    int count = store().getIntegerForKey(StoredKeys::kCarrot, StoredKeys::kCarrotNeverSet);
    // -1 marks a store the carrot bar has not seeded yet, not a count: adding
    // to it would swallow a bought carrot. Seed it as the bar would.
    if (count == StoredKeys::kCarrotNeverSet) count = kFirstCarrotCount;
    store().setIntegerForKey(StoredKeys::kCarrot, count + delta);
    flush();
}

bool GameGroup::buyCarrotPack(int carrots, int rubyPrice) {
    if (rubyPrice < 0 || carrots < 0 || getSpendableRubies() < rubyPrice) return false;
    int count = store().getIntegerForKey(StoredKeys::kCarrot, StoredKeys::kCarrotNeverSet);
    if (count == StoredKeys::kCarrotNeverSet) count = kFirstCarrotCount;
    const int rubies = getRubyCount() - rubyPrice;
    // One commit: the carrots are not had without their price, nor paid for
    // without them.
    const bool stored = store().commitBatch([&](tide::SettingsStore::Batch& batch) {
        batch.setIntegerForKey(StoredKeys::kCarrot, count + carrots);
        batch.setIntegerForKey(StoredKeys::kRubyCount, rubies);
        return true;
    });
    if (!stored) {
        TIDE_LOGE(kTag, "the carrot purchase could not be stored; nothing bought");
        return false;
    }
    // Outside the menu's prop choosing the working balance is the stored one.
    if (arePropBudgetsOpen()) {
        totleRubyToBuyProps -= rubyPrice;
        tide::Engine::get().broadcasts().post(GameEvents::kPropBudgetsChanged);
    } else {
        totleRubyToBuyProps = rubies;
    }
    return true;
}

// ---- level and experience -------------------------------------------------

int GameGroup::getLevelExp() const {
    return store().getIntegerForKey(StoredKeys::kExp, 0);
}

int GameGroup::getGameLevel() const {
    return store().getIntegerForKey(StoredKeys::kGameLevel, StoredKeys::kDefaultGameLevel);
}

void GameGroup::setGameLevelUp(int n) {
    store().setIntegerForKey(StoredKeys::kGameLevel, getGameLevel() + n);
    flush();
}

int GameGroup::getExpToLevelUp() const {
    return (getGameLevel() + 1) * kExpPerLevelStep;
}

bool GameGroup::setLevelExp(int gained) {
    const int total = getLevelExp() + gained;
    const int need = getExpToLevelUp();
    if (total <= need) {
        store().setIntegerForKey(StoredKeys::kExp, total);
        flush();
        return false;
    }
    const int level = getGameLevel() + 1;
    const int gold = getTotleGold() + kLevelUpGold;
    auto writeLevel = [&](auto& target) {
        target.setIntegerForKey(StoredKeys::kGameLevel, level);
        target.setIntegerForKey(StoredKeys::kExp, total - need);
        target.setIntegerForKey(StoredKeys::kGold, gold);
    };
    // One commit: a game killed between the level and its experience or its
    // gold would give the level twice, or lose it.
    const bool stored = store().commitBatch([&](tide::SettingsStore::Batch& batch) {
        writeLevel(batch);
        return true;
    });
    if (!stored) {
        // The disk refused: keep the level in memory for this run; the pending
        // writes go together in the store's next flush.
        TIDE_LOGE(kTag, "the level-up could not be stored yet");
        writeLevel(store());
        flush();
    }
    totleGoldToBuyProps += kLevelUpGold;
    return true;
}

int GameGroup::getLevelBonusPercent() const {
    return static_cast<int>(static_cast<float>(getGameLevel()) * 0.5f);
}

int GameGroup::getLevelBonusScore(int percent, int score) {
    // Single precision, as the bonus has always been worked out.
    return static_cast<int>(static_cast<float>(percent) / 100.0f * static_cast<float>(score));
}

int GameGroup::getExperienceByScore(int score) const {
    if (score <= 0) return 0;
    int lo = 25, hi = 99;
    if (score <= 100000) {
        lo = 1, hi = 10;
    } else if (score <= 500000) {
        lo = 5, hi = 30;
    } else if (score <= 1000000) {
        lo = 10, hi = 50;
    } else if (score <= 2000000) {
        lo = 15, hi = 70;
    } else if (score <= 4000000) {
        lo = 20, hi = 90;
    }
    const int r = randfromto(lo, hi);
    // Single precision on purpose: r = 6 gives 370, not 371.
    const float experience = (static_cast<float>(r) / 100.0f + 1.0f) * 350.0f;
    return static_cast<int>(experience);
}

int GameGroup::getHighScore() const {
    return store().getIntegerForKey(StoredKeys::kHistoryHighScore, 0);
}

void GameGroup::setHightScore(int score) {
    store().setIntegerForKey(StoredKeys::kHistoryHighScore, score);
    flush();
}

// ---- launch calendar ------------------------------------------------------

std::string GameGroup::getTimeDate() {
    const tide::CalendarDate today = tide::Engine::get().clock().localDate();
    char text[48];
    std::snprintf(text, sizeof text, "%d-%d-%d", today.year, today.month, today.day);
    return text;
}

int GameGroup::getDaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

int GameGroup::getDiffDays(const std::string& saveDate, const std::string& localDate) {
    const DateParts save = splitDate(saveDate);
    const DateParts local = splitDate(localDate);
    const int64_t saveDays = dayNumber(save);
    const int64_t localDays = dayNumber(local);
    TIDE_LOGD(kTag, "saveDate=%s, year=%d, month=%d, day=%d, days=%ld", saveDate.c_str(), save.year,
              save.month, save.day, static_cast<long>(saveDays));
    TIDE_LOGD(kTag, "localDate=%s, year=%d, month=%d, day=%d, days=%ld", localDate.c_str(),
              local.year, local.month, local.day, static_cast<long>(localDays));
    const int diffDays = static_cast<int>(localDays - saveDays);
    TIDE_LOGD(kTag, "getDiffDays.... diffDays=%d", diffDays);
    return diffDays;
}

bool GameGroup::firstLaunchToday() const {
    return store().getStringForKey(StoredKeys::kLastLaunchTime, "") != getTimeDate();
}

int GameGroup::prizePetWhenFirstLaunch(tide::SettingsStore::Batch& store) {
    const int pet = kStarterPets[randfromto(0, 3)];
    writeStarterProfilePet(store, pet);
    return pet;
}

void GameGroup::onGameLaunched() {
    const std::string today = getTimeDate();
    const std::string firstLaunch = store().getStringForKey(StoredKeys::kFirstLaunchTime, "");
    if (firstLaunch.empty()) {
        // The starter profile goes in as one commit: a start killed half-way
        // must not leave a pet without the date that marks the gifts as given,
        // or the next start would hand out a second chosen pet.
        int pet = -1;
        const bool seeded = store().commitBatch([&](tide::SettingsStore::Batch& batch) {
            pet = prizePetWhenFirstLaunch(batch);
            writeStarterProfile(batch, today);
            return true;
        });
        if (!seeded && pet >= 0) {
            // The disk refused the commit: keep the gifts in memory for this
            // run; the store retries them with its next flush.
            TIDE_LOGE(kTag, "the first-launch profile could not be stored yet");
            writeStarterProfilePet(store(), pet);
            writeStarterProfile(store(), today);
            flush();
        }
        firstLaunchToday_ = true;
        daysSinceLaunch_ = 1;
        TalkingGameManager::getInstance()->rewardRuby(kFirstLaunchRubies, rewardRubyFirstLaunch);
        return;
    }
    firstLaunchToday_ = firstLaunchToday();
    int owedDay = 0;
    int owedRubies = 0;
    if (firstLaunchToday_) {
        const std::string lastLaunch = store().getStringForKey(StoredKeys::kLastLaunchTime, "");
        // A date before the last one (the clock went back, or it was ahead at
        // the last start) gives no prize for this start, and today becomes
        // the last date: keeping the later one would hold back every prize
        // until the clock caught up with a date that may be years away. The
        // day last paid keeps any day from being paid twice.
        if (getDiffDays(lastLaunch, today) >= 1)
            daysSinceLaunch_ = getDiffDays(firstLaunch, today) + 1;
        const int rubies = getLoginPrizeRubies(daysSinceLaunch_);
        const int paidDay = store().getIntegerForKey(StoredKeys::kLoginPrizePaidDay, 0);
        const int stillOwedDay = store().getIntegerForKey(StoredKeys::kLoginPrizeDay, 0);
        if (rubies > 0 && daysSinceLaunch_ > paidDay && daysSinceLaunch_ > stillOwedDay) {
            owedDay = daysSinceLaunch_;
            // An earlier day's prize, never credited, is paid with this one.
            const int stillOwed = store().getIntegerForKey(StoredKeys::kLoginPrizeRubies, 0);
            owedRubies = rubies + (stillOwed > 0 && stillOwedDay > paidDay ? stillOwed : 0);
        }
    }
    // One commit: the day is not marked as seen without the prize it owes.
    const bool newDay = firstLaunchToday_;
    const bool stored = store().commitBatch([&](tide::SettingsStore::Batch& batch) {
        writeLaunchDay(batch, today, newDay, owedDay, owedRubies);
        return true;
    });
    if (!stored) {
        TIDE_LOGE(kTag, "the launch day could not be stored yet");
        writeLaunchDay(store(), today, newDay, owedDay, owedRubies);
        flush();
    }
}

int GameGroup::getLoginPrizeRubies(int day) {
    if (day < 1 || day > 7) return 0;
    return 8 + 10 * (day - 1);
}

bool GameGroup::hasLoginPrizeOwed() const {
    const int day = store().getIntegerForKey(StoredKeys::kLoginPrizeDay, 0);
    return store().getIntegerForKey(StoredKeys::kLoginPrizeRubies, 0) > 0 &&
           day > store().getIntegerForKey(StoredKeys::kLoginPrizePaidDay, 0);
}

GameGroup::LoginPrize GameGroup::payLoginPrize() {
    if (!store().hasKey(StoredKeys::kLoginPrizeDay) &&
        !store().hasKey(StoredKeys::kLoginPrizeRubies))
        return {};
    const int day = store().getIntegerForKey(StoredKeys::kLoginPrizeDay, 0);
    const bool due = hasLoginPrizeOwed();
    const int rubies = due ? store().getIntegerForKey(StoredKeys::kLoginPrizeRubies, 0) : 0;
    if (!due)
        TIDE_LOGW(kTag, "login prize of day %d is not due (paid up to day %d); cleared", day,
                  store().getIntegerForKey(StoredKeys::kLoginPrizePaidDay, 0));
    const int balance = getRubyCount() + rubies;
    // One commit: credited and marked as paid together, or still owed.
    const bool stored = store().commitBatch([&](tide::SettingsStore::Batch& batch) {
        writePrizePaid(batch, day, rubies, balance);
        return true;
    });
    if (!stored) {
        // The disk refused: the rubies count for this run; the store retries
        // the writes with its next flush, and until then the prize stays owed
        // on disk, so it is paid once either way.
        TIDE_LOGE(kTag, "the login prize could not be stored yet");
        writePrizePaid(store(), day, rubies, balance);
        flush();
    }
    if (!due) return {};
    totleRubyToBuyProps += rubies;
    if (arePropBudgetsOpen())
        tide::Engine::get().broadcasts().post(GameEvents::kPropBudgetsChanged);
    return {day, rubies};
}

std::string GameGroup::getLoginPrizeText(int day, int rubies) {
    return TTUserDefault::getStringWithNumber(day == 7 ? "loginPrizeLastDay" : "loginPrize",
                                              rubies);
}

// ---- remote switch page ---------------------------------------------------

std::string GameGroup::getSwitchPageUrl() const {
    std::string url = HostConfig::current().switchPageFolder;
    // Addresses kept in configuration files often carry stray blanks.
    const size_t first = url.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    url = url.substr(first, url.find_last_not_of(" \t\r\n") - first + 1);
    if (url.back() != '/') url += '/';
    return url + kSwitchPageName;
}

void GameGroup::postUrl() {
    const std::string url = getSwitchPageUrl();
    if (url.empty()) {
        TIDE_LOGI(kTag, "no switch page configured; every switch stays off");
        return;
    }
    tide::HttpRequest request;
    request.method = tide::HttpRequest::Method::Get;
    request.url = url;
    request.tag = kSwitchRequestTag;
    tide::Engine::get().http().send(
        request,
        [this](tide::HttpClient& client, const tide::HttpResponse& response) {
            onHttpRequestCompleted(client, response);
        },
        std::weak_ptr<const void>(alive_));
}

void GameGroup::onHttpRequestCompleted(tide::HttpClient& client,
                                       const tide::HttpResponse& response) {
    (void)client;
    if (!response.tag.empty()) TIDE_LOGD(kTag, "%s completed", response.tag.c_str());
    TIDE_LOGD(kTag, "response code: %d", static_cast<int>(response.statusCode));
    if (!response.succeeded) {
        TIDE_LOGD(kTag, "response failed");
        TIDE_LOGD(kTag, "error buffer: %s", response.errorText.c_str());
        return;
    }
    paramText_ = toLowerAscii(response.body);
    TIDE_LOGD(kTag, "responseValue=%s", paramText_.c_str());
    parseAdString();
    TIDE_LOGD(kTag, "httpComplete......");
}

void GameGroup::parseAdString() {
    parseItem("Moregames");
    TIDE_LOGD(kTag, "parse item  start  Url");
    for (const auto& [key, value] : paramTable_) {
        TIDE_LOGD(kTag, "key is %s,and value is%s\n", key.c_str(), value.c_str());
    }
}

void GameGroup::parseItem(const std::string& key) {
    const std::string name = toLowerAscii(key);
    paramTable_[name] = findSwitchValue(paramText_, name);
}

std::string GameGroup::findSwitchValue(const std::string& pageText, const std::string& name) {
    const size_t at = pageText.find(name);
    if (at == std::string::npos) return {};
    // One separator character of any kind follows the word.
    const size_t start = at + name.size() + 1;
    size_t end = pageText.find(';', at);
    if (end == std::string::npos) end = pageText.size();
    return start < end ? pageText.substr(start, end - start) : std::string();
}

bool GameGroup::needMoreGames() const {
    return getParam("moregames") == "1";
}

std::string GameGroup::getParam(const std::string& key) const {
    const auto found = paramTable_.find(key);
    return found == paramTable_.end() ? std::string() : found->second;
}

void GameGroup::showMoreGame() {
    AndroidHelper::showMoreGame();
}

// ---- ruby packs -----------------------------------------------------------

namespace {

struct RubyPack {
    const char* productNumber;
    float price;
    int rubies;
};

constexpr RubyPack kRubyPacks[] = {
    {"02", 1.0f, 2},   {"03", 2.0f, 4},   {"04", 5.0f, 10},
    {"05", 10.0f, 20}, {"06", 20.0f, 50}, {"07", 30.0f, 100},
};

// The pack whose pay code (the billing application id and the product
// number) is exactly `payCode`, or nullptr.
const RubyPack* findRubyPack(const std::string& payCode) {
    const std::string appId = HostConfig::current().billingAppId;
    if (appId.empty()) return nullptr;
    for (const RubyPack& pack : kRubyPacks) {
        if (payCode == appId + pack.productNumber) return &pack;
    }
    return nullptr;
}

}  // namespace

float GameGroup::getBuyRubyPriceByPayCode(const std::string& payCode) {
    const RubyPack* pack = findRubyPack(payCode);
    return pack ? pack->price : 0.0f;
}

int GameGroup::getBuyRubyCountByPayCode(const std::string& payCode) {
    const RubyPack* pack = findRubyPack(payCode);
    return pack ? pack->rubies : 0;
}

std::string GameGroup::getRubyPackPayCode(int index) {
    if (index < 0 || index >= kRubyPackCount) return {};
    return HostConfig::current().billingAppId + kRubyPacks[index].productNumber;
}

void GameGroup::orderSuccess(const std::string& payCode, const std::string& orderId) {
    if (!doChargeSuccess(payCode, orderId)) return;
    tide::Engine::get().broadcasts().post(GameEvents::kRubyBalanceChanged);
}

void GameGroup::orderFailed(const std::string& payCode, int resultCode,
                            const std::string& message) {
    TIDE_LOGD(kTag, "order failed: payCode=%s, code=%d", payCode.c_str(), resultCode);
    if (endsCurrentPurchase("")) {
        endPurchase();
        tide::Engine::get().broadcasts().post(GameEvents::kPurchaseEnded);
    }
    if (overlays_.showNotice) overlays_.showNotice(getChargeFailedText(message));
}

void GameGroup::orderCancel(const std::string& payCode) {
    TIDE_LOGD(kTag, "order cancelled: payCode=%s", payCode.c_str());
    if (!endsCurrentPurchase("")) return;
    endPurchase();
    tide::Engine::get().broadcasts().post(GameEvents::kPurchaseEnded);
}

bool GameGroup::endsCurrentPurchase(const std::string& orderId) const {
    if (!isPurchaseInProgress() || purchaseOrderId_.empty()) return true;
    if (!orderId.empty()) return orderId == purchaseOrderId_;
    // A failure or cancel names no order: it was the current one when that
    // one is no longer waiting.
    const auto current = PurchaseOrders::getInstance().find(purchaseOrderId_);
    if (current && current->state == PurchaseOrders::State::Pending) {
        TIDE_LOGI(kTag, "an answer for an earlier order; order %s still waits",
                  purchaseOrderId_.c_str());
        return false;
    }
    return true;
}

namespace {

// The rubies of `payCode` credited with order `orderId` in one commit; the
// count credited (0 for a pay code that is no pack), or -1 for nothing done.
int creditOrder(GameGroup& group, const std::string& payCode, const std::string& orderId) {
    const int rubies = GameGroup::getBuyRubyCountByPayCode(payCode);
    if (rubies <= 0)
        TIDE_LOGE(kTag, "order %s names pay code %s, which is no ruby pack: nothing credited",
                  orderId.c_str(), payCode.c_str());
    const int balance = group.getRubyCount() + rubies;
    const bool credited = PurchaseOrders::getInstance().credit(
        payCode, orderId, [&](tide::SettingsStore::Batch& batch) {
            if (rubies > 0) batch.setIntegerForKey(StoredKeys::kRubyCount, balance);
        });
    if (!credited) return -1;
    if (rubies <= 0) return 0;
    GameGroup::totleRubyToBuyProps += rubies;
    PurchaseOrders::getInstance().noteCreditedRubies(rubies);
    TalkingGameManager::getInstance()->onChargeSuccess(orderId);
    if (GameGroup::arePropBudgetsOpen())
        tide::Engine::get().broadcasts().post(GameEvents::kPropBudgetsChanged);
    return rubies;
}

}  // namespace

bool GameGroup::doChargeSuccess(const std::string& payCode, const std::string& orderId) {
    const bool current = endsCurrentPurchase(orderId);
    const int rubies = creditOrder(*this, payCode, orderId);
    if (rubies < 0) return false;
    if (current) {
        endPurchase();
        tide::Engine::get().broadcasts().post(GameEvents::kPurchaseEnded);
    }
    if (rubies == 0) return false;
    if (overlays_.showPrize) overlays_.showPrize(getChargeSuccessText(rubies));
    return true;
}

bool GameGroup::isPurchaseInProgress() const {
    if (!purchaseInProgress_) return false;
    return tide::Engine::get().runner().gameTime() - purchaseBegunAt_ < kPurchaseTimeoutSeconds;
}

bool GameGroup::beginPurchase() {
    if (isPurchaseInProgress()) return false;
    purchaseInProgress_ = true;
    purchaseBegunAt_ = tide::Engine::get().runner().gameTime();
    return true;
}

void GameGroup::installHostHandlers() {
    // The instance is looked up at each answer: tests make it afresh.
    HostEntryPoints::setPurchaseHandlers(
        {[](const std::string& payCode, const std::string& orderId) {
             createGameGroup()->orderSuccess(payCode, orderId);
         },
         [](const std::string& payCode, int resultCode, const std::string& message) {
             createGameGroup()->orderFailed(payCode, resultCode, message);
         },
         [](const std::string& payCode) { createGameGroup()->orderCancel(payCode); }});
    createGameGroup()->creditPaidOrders();
}

int GameGroup::creditPaidOrders() {
    int credited = 0;
    for (const PurchaseOrders::Order& order : PurchaseOrders::getInstance().paidOrders()) {
        TIDE_LOGI(kTag, "order %s was approved before the last exit; crediting it now",
                  order.orderId.c_str());
        if (creditOrder(*this, order.payCode, order.orderId) >= 0) ++credited;
    }
    return credited;
}

void GameGroup::showRubyShop() {
    if (rubyShopShowing_) {
        TIDE_LOGD(kTag, "the ruby shop is already open");
        return;
    }
    if (!overlays_.showRubyShop) {
        TIDE_LOGW(kTag, "no ruby shop to open");
        return;
    }
    overlays_.showRubyShop();
}

void GameGroup::showScoreWallDirectly(tide::Ref* sender) {
    (void)sender;
    showRubyShop();
}

std::string GameGroup::getChargeSuccessText(int rubies) {
    return TTUserDefault::getStringWithNumber("buyRubySuccess", rubies);
}

std::string GameGroup::getChargeFailedText(const std::string& message) {
    return TTUserDefault::getStringWithText("buyRubyFailed", message);
}

// ---- host -----------------------------------------------------------------

std::string GameGroup::getDisplayVersion() const {
    return AndroidHelper::getVersion();
}

std::string GameGroup::getPackageName() const {
    return AndroidHelper::getPackageName();
}

void GameGroup::exitGame() {
    AndroidHelper::showExitGameDialog();
}

void GameGroup::doExitGame() {
    tide::Engine::get().runner().end();
}

bool GameGroup::deviceIsIphone5() const {
    return tide::Engine::get().runner().getVisibleSize().height >= 1136.0f;
}
