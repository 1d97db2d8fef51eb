#pragma once

// Every key the game keeps in the engine's settings store, with its type, the
// default a read names and who writes it. Nothing else is stored on the device.
// The prop and pet keys are listed by index in PropPetKeyTables.
namespace StoredKeys {

// int, default 0. GameGroup::setTotleGold adds to it; the first launch sets 2500.
inline constexpr const char kGold[] = "gold";
// int, default 0. GameGroup::updateRubyCount adds to it; the first launch sets 10.
inline constexpr const char kRubyCount[] = "RubyCount";
// int, default 0. GameGroup::setLevelExp: experience towards the next level.
inline constexpr const char kExp[] = "exp";
// int, default 1. GameGroup::setGameLevelUp: the player's level.
inline constexpr const char kGameLevel[] = "gamelevel";
// int, default 0. GameGroup::setHightScore, and the revive screen when the
// running total beats it.
inline constexpr const char kHistoryHighScore[] = "HistoryHighScore";
// int, default -1 (never initialised). The carrot bar seeds and refills it, the
// carrot shop adds bought carrots, a round start spends one.
inline constexpr const char kCarrot[] = "carrot";
// double, default the current time. The carrot bar: start of the running
// refill period in whole seconds since 1970.
inline constexpr const char kSecond[] = "second";
// text, default empty. The launch calendar: date of the first launch, "%d-%d-%d".
inline constexpr const char kFirstLaunchTime[] = "FIRST_LAUNCH_TIME";
// text, default empty. The launch calendar: date of the latest launch.
inline constexpr const char kLastLaunchTime[] = "LAST_LAUNCH_TIME";
// bool, default false. Cleared at each day's first launch; set when the player
// opens the host's list of more games.
inline constexpr const char kMoreGameClickedToday[] = "MORE_GAME_CLICKED_TODAY";
// int, default 0. The launch calendar, with the day's bookkeeping: the day
// (counted from the first launch) whose login prize is owed; 0 when none.
// GameGroup::payLoginPrize clears it when it credits the prize.
inline constexpr const char kLoginPrizeDay[] = "LOGIN_PRIZE_DAY";
// int, default 0. Written with kLoginPrizeDay: the rubies owed (that day's,
// and an earlier day's left unpaid); cleared by GameGroup::payLoginPrize.
inline constexpr const char kLoginPrizeRubies[] = "LOGIN_PRIZE_RUBIES";
// int, default 0. GameGroup::payLoginPrize: the last day whose login prize
// was credited, so that no day is paid twice whatever the clock does.
inline constexpr const char kLoginPrizePaidDay[] = "LOGIN_PRIZE_PAID_DAY";
// text (a JSON list), default empty. PurchaseOrders: every ruby order with its
// pay code, time and state, recorded before the host is asked to charge.
inline constexpr const char kPurchaseLedger[] = "PURCHASE_ORDERS";
// int, default 0. PurchaseOrders: the counter whose digits fill order ids.
inline constexpr const char kPurchaseSerial[] = "PURCHASE_ORDER_SERIAL";
// text, default empty. PurchaseOrders: a ledger that could not be read, kept
// as it was found.
inline constexpr const char kPurchaseLedgerDamaged[] = "PURCHASE_ORDERS_DAMAGED";

// Every key above, for whatever walks them all; a new key joins this list.
inline constexpr const char* kAll[] = {
    kGold,
    kRubyCount,
    kExp,
    kGameLevel,
    kHistoryHighScore,
    kCarrot,
    kSecond,
    kFirstLaunchTime,
    kLastLaunchTime,
    kMoreGameClickedToday,
    kLoginPrizeDay,
    kLoginPrizeRubies,
    kLoginPrizePaidDay,
    kPurchaseLedger,
    kPurchaseSerial,
    kPurchaseLedgerDamaged,
};

// Defaults named by the reads above.
inline constexpr int kDefaultGameLevel = 1;
inline constexpr int kCarrotNeverSet = -1;

}  // namespace StoredKeys
