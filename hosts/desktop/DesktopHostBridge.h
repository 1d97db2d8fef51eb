#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/HostBridge.h"
#include "platform/HostConfig.h"

// How the desktop's billing stand-in answers a purchase. No money is taken
// anywhere: Approve only tells the game the purchase went through.
enum class BillingAnswer { Approve, Fail, Cancel };

// The host activity's side on the desktop: answers the game's calls to
// com/quenlade/zorpix/ZorpixActivity (version and package name from the
// configuration, the exit confirmation, the page of more games, purchases).
// Other classes and methods, and calls whose signature does not match the
// host's method, behave like a host without the method: logged, nothing done,
// empty text or 0.
//
// The exit and purchase answers reach the game the way the phone's do, through
// HostEntryPoints, from a later frame (GameThreadQueue::postNextFrame), so
// the GameThreadQueue must be attached to the running engine. Game thread only.
class DesktopHostBridge : public tide::HostBridge {
  public:
    using ExitDialog = std::function<bool()>;
    using BillingChooser =
        std::function<BillingAnswer(const std::string& payCode, const std::string& orderId)>;

    struct Options {
        HostConfig config;
        // Asks the player to confirm leaving; true leaves. Empty: leave at once.
        // Runs on the game's thread in the frame after the back key.
        ExitDialog confirmExit;
        // Picks the answer to a purchase. Empty: cancel. Runs on the game's
        // thread in the frame after buyRuby.
        BillingChooser chooseBillingAnswer;
        // Folders searched for xdg-open, in PATH form; nullopt: the process's PATH.
        std::optional<std::string> programSearchPath;
    };

    explicit DesktopHostBridge(Options options);
    ~DesktopHostBridge() override;

    std::string callStaticString(const std::string& className, const std::string& method,
                                 const std::string& signature,
                                 const tide::HostArgs& args = {}) override;
    void callStaticVoid(const std::string& className, const std::string& method,
                        const std::string& signature, const tide::HostArgs& args = {}) override;
    int64_t callStaticLong(const std::string& className, const std::string& method,
                           const std::string& signature, const tide::HostArgs& args = {}) override;

    // "approve", "fail" or "cancel" (the --billing option); nullopt otherwise.
    static std::optional<BillingAnswer> parseBillingAnswer(const std::string& text);
    // A chooser that always gives `answer` (headless play).
    static BillingChooser fixedBillingAnswer(BillingAnswer answer);
    // A chooser that draws each answer from its own generator seeded with
    // `seed` (the same seed, the same answers): kRandomApproveChance approve,
    // the rest split between fail and cancel. For soak runs (--billing random).
    static constexpr double kRandomApproveChance = 0.6;
    static BillingChooser randomBillingAnswer(uint64_t seed);

    // Waits for the programs the bridge started (xdg-open) to end; for tests.
    void waitForLaunchedPrograms();

  private:
    void showMoreGame();
    void reapLaunchedPrograms(bool wait);

    Options options_;
    std::vector<pid_t> launched_;
};
