#pragma once

#include <map>
#include <string>

class PropsData;

// Why free rubies were given; any other number is reported as unknown.
enum rewardRubyReasonType {
    rewardRubyFirstLaunch = 0,
    rewardRubyDailyLogin = 1,
};

// The game's reports to the play-and-money analytics service (TalkingData),
// recorded through AnalyticsRecorder. The service's answers are never
// checked: a missing service does not affect play.
//
// Process-wide, made on first use (getInstance). Game thread only, with an
// engine running (the clock and the stored level come from it).
class TalkingGameManager {
  public:
    static constexpr const char* kService = "talkingdata";
    static constexpr const char* kMissionName = "Quiverlot";
    static constexpr const char* kCurrencyType = "RMB";
    static constexpr const char* kReviveItem = "游戏中购买复活道具";

    static TalkingGameManager* getInstance();
    // Test hook: drops the instance (and with it the account) and clears the
    // recorded events (AnalyticsRecorder::reset).
    static void resetForTests();

    // Library load: the service learns the Java VM. Any thread; no instance needed.
    static void registerHost();

    // Makes the anonymous account (a random device id, new each process) and
    // reports the stored player level.
    void setAccount();
    // The account's level; ignored (logged) before setAccount.
    void setPlayerLevel(int level);
    // A round began / ended.
    void startGame();
    void gameOver();
    // A prop bought on the menu's panel and used in the round: `propName` is
    // its stored key ("ReviveProp"). It counts as paid with rubies (price
    // `rubyPrice`) when the panel's gold (GameGroup::totleGoldToBuyProps) is
    // below `goldPrice`, else as free of real currency (0).
    void buyProp(const std::string& propName, int goldPrice, int rubyPrice);
    // The same for a catalogue entry: its name, gold price and ruby price.
    // When the menu noted how the prop was paid (notePropPayment), that is
    // reported instead, and the note is used up.
    void buyProp(const PropsData& prop);
    // How the round's prop `propName` was paid, noted by the menu as the
    // round starts: `rubies` paid with rubies, 0 when paid with gold.
    void notePropPayment(const std::string& propName, int rubies);
    void clearPropPayments() { propPayments_.clear(); }
    // A revive bought during the round for `amount` rubies or gold.
    void buyRevivePropByRubyInGame(int amount);
    // A purchase started: `price` yuan for `rubies` rubies of pack `payCode`.
    // The shop looks the pack up (GameGroup's pay code table) and passes both.
    void onCharegeRequest(const std::string& orderId, const std::string& payCode, float price,
                          int rubies);
    void onChargeSuccess(const std::string& orderId);
    // `amount` free rubies for `reason` (a rewardRubyReasonType).
    void rewardRuby(int amount, int reason);

    // The account's id, "" before setAccount.
    const std::string& getAccountId() const { return accountId_; }
    // The reason text reported for `reason`.
    static const char* rewardReasonText(int reason);

  private:
    TalkingGameManager() = default;

    std::string accountId_;
    std::map<std::string, int> propPayments_;
};
