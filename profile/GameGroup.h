#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Broadcasts.h"
#include "engine/services/SettingsStore.h"

namespace tide {
class HttpClient;
struct HttpResponse;
}  // namespace tide

// The player's profile: typed operations over the progress kept in the
// engine's settings store (keys in StoredKeys.h and PropPetKeyTables.h), the
// in-memory overlay and page flags, the launch calendar and the remote switch.
// Every operation that writes flushes the store at once.
//
// One instance per process, made on first use by createGameGroup() while an
// engine exists. Main thread only; every operation may be called from a
// touch handler, timer or broadcast.
class GameGroup : public tide::Ref {
  public:
    // The single instance, made on first use with every flag cleared.
    static GameGroup* createGameGroup();
    // Test hook: drops the instance and zeroes the class-level counters, so
    // the next createGameGroup() starts as at process start. Tests call it
    // between cases, before the engine the instance was used with goes away.
    static void resetForTests();

    // Page and overlay flags; not stored, all false or 0 at start.
    virtual bool getNeedHighScorePage() const { return needHighScorePage_; }
    virtual void setNeedHighScorePage(bool value) { needHighScorePage_ = value; }
    virtual bool getNeedLevelUpPage() const { return needLevelUpPage_; }
    virtual void setNeedLevelUpPage(bool value) { needLevelUpPage_ = value; }
    virtual bool getRubyShopShowing() const { return rubyShopShowing_; }
    virtual void setRubyShopShowing(bool value) { rubyShopShowing_ = value; }
    virtual bool getFirstLaunchToday() const { return firstLaunchToday_; }
    virtual void setFirstLaunchToday(bool value) { firstLaunchToday_ = value; }
    // 1-based calendar day since the first launch; 0 when no day was counted.
    virtual int getDaysSinceLaunch() const { return daysSinceLaunch_; }
    virtual void setDaysSinceLaunch(int value) { daysSinceLaunch_ = value; }
    virtual bool getPetListShowing() const { return petListShowing_; }
    virtual void setPetListShowing(bool value) { petListShowing_ = value; }
    virtual bool getBuyBambooShowing() const { return buyBambooShowing_; }
    virtual void setBuyBambooShowing(bool value) { buyBambooShowing_ = value; }

    // The prop panel's working balances: the menu loads them from the stored
    // balances, the panel spends from them, the round start commits them.
    static int totleGoldToBuyProps;
    static int totleRubyToBuyProps;
    // Result screens since the pet summoning guide was last scheduled.
    static int gameCountForShowPet;

    // Choosing props in the menu. The menu, when built, opens the budgets
    // (both pending balances set to the stored ones); from then until the
    // round start commits them, every spender checks getSpendableGold() /
    // getSpendableRubies(), the pending balances, so gold or rubies the prop
    // panel has set aside cannot be spent twice. Gains and spends through
    // setTotleGold / updateRubyCount still move both balances, and while the
    // budgets are open they post GameEvents::kPropBudgetsChanged so the prop
    // rows re-price. Commit stores the pending balances (never below 0) and
    // closes; close alone (the menu gone without a round) stores nothing.
    // Each open is one hold, ended by one commit or close: a menu built
    // before the one it replaces is destroyed keeps the budgets open.
    void openPropBudgets();
    void commitPropBudgets();
    static void closePropBudgets();
    static bool arePropBudgetsOpen() { return propBudgetHolds_ > 0; }
    // What a spender may spend now: the pending balance while the budgets are
    // open, else the stored one.
    int getSpendableGold() const;
    int getSpendableRubies() const;
    // A purchase paid from the spendable balances (the summon, the pet
    // level-up): `gold` and `rubies` come off the stored balances together
    // with the writes of `alsoStore`, in one commit, and off the pending ones
    // after it. False, with nothing changed, when either spendable or stored
    // balance is below its price or the store refused the commit; no balance
    // is ever stored below zero. Posts kPropBudgetsChanged while the budgets
    // are open, as setTotleGold does.
    bool payAndStore(int gold, int rubies,
                     const std::function<void(tide::SettingsStore::Batch&)>& alsoStore);
    // The round start's one write, made once the round scene exists: the
    // pending balances (as commitPropBudgets stores them) and the round's
    // carrot (CarrotStore::takeRoundCarrot) in one commit, then the budgets
    // close. False, with nothing stored and the budgets still open, when no
    // carrot is left or the store refused the write: a game killed before
    // this keeps its gold, rubies and carrot.
    bool commitRoundStart();

    // Stored gold (default 0).
    int getTotleGold() const;
    // Adds `delta` (may be negative) to the stored gold and to
    // totleGoldToBuyProps. Spenders check the balance first: a spend that
    // would take the gold below zero changes nothing and is logged.
    void setTotleGold(int delta);
    // Stored rubies (default 0).
    int getRubyCount() const;
    // Adds `delta` to the stored rubies and to totleRubyToBuyProps; as
    // setTotleGold, never below zero.
    void updateRubyCount(int delta);
    // Adds `delta` to the stored carrots. A store never initialised counts as
    // the first-time count of 5 the carrot bar would seed, so no carrot is lost.
    void setCarrotCount(int delta);

    // The carrot shop's sale: `carrots` added and `rubyPrice` rubies taken
    // (from the stored balance and the pending one) in one commit. False,
    // nothing changed, when the spendable rubies (getSpendableRubies) are
    // fewer than the price or the store refused the write.
    bool buyCarrotPack(int carrots, int rubyPrice);

    // Stored experience within the level (default 0).
    int getLevelExp() const;
    // Stored player level (default 1).
    int getGameLevel() const;
    // Adds `n` to the stored level.
    void setGameLevelUp(int n);
    // Experience needed to leave the current level: (level + 1) x 350.
    int getExpToLevelUp() const;
    // Gold that every level gained brings (the level-up screen shows it).
    static constexpr int kLevelUpGold = 500;
    // Adds `gained` experience; when the total is strictly above the need the
    // level rises by one (never more per call), the surplus is kept, the level's
    // kLevelUpGold is added to the gold (and to totleGoldToBuyProps) and true is
    // returned. The level, its experience and its gold are stored in one
    // commit: a game killed meanwhile keeps all of them or none.
    bool setLevelExp(int gained);
    // The score bonus of the current level in whole per cent: the level halved,
    // rounded down (0 at level 1, 1 at levels 2 and 3, ...).
    int getLevelBonusPercent() const;
    // The points a bonus of `percent` per cent adds to `score` (single
    // precision, truncated).
    static int getLevelBonusScore(int percent, int score);
    // Experience a round with `score` earns: 0 for 0 or less, else a draw from
    // the score's bracket (uses the engine's random generator).
    int getExperienceByScore(int score) const;

    // Stored best round score (default 0).
    int getHighScore() const;
    // Stores `score` as the best round score.
    void setHightScore(int score);

    // Launch calendar.
    // Today's local date as "%d-%d-%d" (no leading zeros), from the engine's clock.
    static std::string getTimeDate();
    // Days of `month` (1 to 12) of `year`; 0 for any other month.
    static int getDaysInMonth(int year, int month);
    // Whole calendar days from `saveDate` to `localDate` ("%d-%d-%d" texts);
    // negative when `localDate` is earlier. Malformed parts count as 0.
    static int getDiffDays(const std::string& saveDate, const std::string& localDate);
    // True when the stored last launch date is not today.
    bool firstLaunchToday() const;
    // Gives the starter pet (Pig, Leonard or Pupu, equal chances): owned,
    // chosen and at level 1, recorded on `store`. Returns the pet index.
    int prizePetWhenFirstLaunch(tide::SettingsStore::Batch& store);
    // The launch bookkeeping, once per process start before any screen: seeds
    // a first-time profile, resets the daily flag and counts the day. A day
    // with a login prize records it as owed in the same commit that marks the
    // day as seen, so a game killed before the prize is credited still owes
    // it at the next start. A date before the stored last one (the clock went
    // back, or was ahead last time) is a new day without a prize and becomes
    // the last date.
    void onGameLaunched();
    // Rubies of the login prize on calendar day `day` (8 ... 68 for days 1 to 7, else 0).
    static int getLoginPrizeRubies(int day);
    // A credited login prize: the day it was owed for and its rubies.
    struct LoginPrize {
        int day = 0;
        int rubies = 0;
    };
    // True while a login prize is owed and not yet credited.
    bool hasLoginPrizeOwed() const;
    // Credits the owed login prize once: the rubies (to the stored balance and
    // to totleRubyToBuyProps, as updateRubyCount), the day recorded as paid
    // and the owed prize cleared, in one commit. {0, 0}, crediting nothing,
    // when none is owed or its day was paid already.
    LoginPrize payLoginPrize();
    // The prize pop-up's text for `rubies` on day `day`: the promise of more
    // tomorrow on every day but the last one with a prize (day 7).
    static std::string getLoginPrizeText(int day, int rubies);

    // Remote switch page.
    // The page's address: the host configuration's switch page folder
    // followed by the fixed page name; "" when no folder is configured.
    std::string getSwitchPageUrl() const;
    // Sends the request for the switch page; the answer arrives later on the
    // main thread. Does nothing without a configured folder.
    void postUrl();
    // Handles the answer: on success keeps the lower-cased body and parses it.
    void onHttpRequestCompleted(tide::HttpClient& client, const tide::HttpResponse& response);
    // Fills the switch table from the kept page text.
    void parseAdString();
    // Stores the value that follows `key` (lower-cased) in the page text.
    void parseItem(const std::string& key);
    // The value after `name` in the lower-cased page text: from the second
    // character after the word up to the next ';' (or the end); "" when the
    // word is missing or nothing follows it. Any text is safe to give.
    static std::string findSwitchValue(const std::string& pageText, const std::string& name);
    // True when the page said moregames=1.
    bool needMoreGames() const;
    // The value kept for `key` (lower case), "" when there is none.
    std::string getParam(const std::string& key) const;
    // Asks the host to show its page of more games.
    void showMoreGame();

    // Ruby packs: pay codes are the billing application id of the host
    // configuration followed by the product number 02 to 07.
    static constexpr int kRubyPackCount = 6;
    // The price in yuan of the pack with `payCode`; 0 for any other text.
    static float getBuyRubyPriceByPayCode(const std::string& payCode);
    // The rubies of the pack with `payCode`; 0 for any other text.
    static int getBuyRubyCountByPayCode(const std::string& payCode);
    // The pay code of pack `index` (0 to 5, cheapest first); "" outside.
    static std::string getRubyPackPayCode(int index);

    // The host's answers to a purchase started with AndroidHelper::buyRuby.
    // Success: credits the order's pack once (doChargeSuccess), reports the
    // charge and tells the top bar. An order the ledger does not hold, or
    // holds as credited, credits nothing (logged).
    void orderSuccess(const std::string& payCode, const std::string& orderId);
    // Failure and cancel: the rubies stay; the shop is told the order ended,
    // and a failure shows the host's message.
    void orderFailed(const std::string& payCode, int resultCode, const std::string& message);
    void orderCancel(const std::string& payCode);
    // Credits order `orderId` of `payCode`: its pack's rubies and the order's
    // "done" in one commit (PurchaseOrders::credit), then tells the shop the
    // order ended and shows the success text. A pay code that is no pack
    // closes the order crediting nothing and shows no success. False when
    // nothing was credited.
    bool doChargeSuccess(const std::string& payCode, const std::string& orderId);
    // The texts the purchase answers show to the player.
    static std::string getChargeSuccessText(int rubies);
    static std::string getChargeFailedText(const std::string& message);

    // One purchase at a time: the shop begins one at the buy tap; an answer
    // (success, failure, cancel) or the shop's time-out ends it. One begun
    // more than kPurchaseTimeoutSeconds of game time ago no longer counts,
    // so no lost answer can lock the shop for good.
    static constexpr double kPurchaseTimeoutSeconds = 60;
    bool isPurchaseInProgress() const;
    // False, changing nothing, while one is in progress.
    bool beginPurchase();
    // The order the purchase in progress sent to the host: an answer for
    // another (earlier, timed-out) order is credited but does not end it.
    void notePurchaseOrder(const std::string& orderId) { purchaseOrderId_ = orderId; }
    void endPurchase() {
        purchaseInProgress_ = false;
        purchaseOrderId_.clear();
    }

    // Wires the host's purchase answers (HostEntryPoints) to orderSuccess,
    // orderFailed and orderCancel, and credits the orders a killed game left
    // approved but not credited (creditPaidOrders). The application's launch
    // step calls it.
    static void installHostHandlers();
    // Credits every order the host approved that was not credited yet;
    // returns how many. Shows nothing: at start no screen is up to show it.
    int creditPaidOrders();

    // What the screens layer gives the profile so that it can open the ruby
    // shop and show the purchase texts (it cannot make nodes itself). Until
    // installed (UIManager::installGameGroupOverlays) the requests are logged.
    struct Overlays {
        std::function<void()> showRubyShop;
        std::function<void(const std::string& text)> showPrize;
        std::function<void(const std::string& text)> showNotice;
    };
    void setOverlays(Overlays overlays) { overlays_ = std::move(overlays); }
    // Opens the ruby shop over the running scene, unless it is showing
    // already (getRubyShopShowing).
    void showRubyShop();
    // The "EVENT_RUBY_NOT_ENOUGH" observer: the player chose to go and buy rubies.
    void showScoreWallDirectly(tide::Ref* sender);

    // Host calls.
    // The host's display version text ("" when it has none).
    std::string getDisplayVersion() const;
    std::string getPackageName() const;
    // Asks the host to confirm leaving (back key on the main menu).
    void exitGame();
    // The host confirmed: ends the engine's scene runner.
    void doExitGame();
    // True when the visible height is at least 1136 design units (the guide's
    // tall pages). With the 640 x 960 design area this is false on every
    // screen: the whole design area is shown, scaled, whatever the shape.
    bool deviceIsIphone5() const;

  private:
    GameGroup() = default;
    // True when an answer that closed order `orderId` ("" when the answer
    // names none) ends the purchase in progress, or none is in progress.
    bool endsCurrentPurchase(const std::string& orderId) const;
    ~GameGroup() override;
    bool init();

    static GameGroup* instance_;
    static int propBudgetHolds_;

    bool needHighScorePage_ = false;
    bool needLevelUpPage_ = false;
    bool rubyShopShowing_ = false;
    bool firstLaunchToday_ = false;
    int daysSinceLaunch_ = 0;
    bool petListShowing_ = false;
    bool buyBambooShowing_ = false;

    bool purchaseInProgress_ = false;
    double purchaseBegunAt_ = 0;
    std::string purchaseOrderId_;
    Overlays overlays_;
    tide::Subscription rubyNotEnough_;

    std::string paramText_;
    std::map<std::string, std::string> paramTable_;
    // Handed to the HTTP client as the owner of the switch page's handler,
    // so an answer arriving after the instance is gone is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
