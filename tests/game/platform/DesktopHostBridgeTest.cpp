/*
 * Runs the desktop host behind the same AndroidHelper calls that the game uses. A purchase is
 * answered some frames after the call, through the handlers the fixture registers, which write
 * each answer as a line in answers_. Options are read from options_ when install() builds a
 * bridge, so a test changes them first and installs afterwards. Web links go to an xdg-open looked
 * up in a folder that belongs to the test, where a small script can record its arguments.
 */
#include "hosts/desktop/DesktopHostBridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/AndroidHelper.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostEntryPoints.h"
#include "platform/PurchaseOrders.h"
#include "profile/StoredKeys.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using tide::test::LogCapture;

constexpr const char* kActivity = "com/quenlade/zorpix/ZorpixActivity";

// A file that cannot be opened gives an empty list and no error, so a program that never ran shows
// up as a mismatch in the caller.
std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class DesktopHostBridgeTest : public ::testing::Test {
  protected:
    DesktopHostBridgeTest() {
        // The queue is a single shared object, so each fixture attaches it to its own engine.
        GameThreadQueue::getInstance().attach(harness_.engine());
        // Each answer becomes one line, such as "success 00000000000007 ORDER-7". The failed and
        // cancel lines carry no order id, and the failed one also drops its number and second
        // text.
        HostEntryPoints::setPurchaseHandlers(
            {[this](const std::string& pay, const std::string& order) {
                 answers_.push_back("success " + pay + " " + order);
             },
             [this](const std::string& pay, int, const std::string&) {
                 answers_.push_back("failed " + pay);
             },
             [this](const std::string& pay) { answers_.push_back("cancel " + pay); }});
        options_.config.displayVersion = "1.0.0";
        options_.config.packageName = "com.quenlade.zorpix";
        options_.config.moreGameLink = "https://example.com/more?a=1&b=2";
        // An empty folder: no xdg-open unless a test puts one there.
        programs_ = harness_.assets().path("bin");
        fs::create_directories(programs_);
        options_.programSearchPath = programs_;
    }

    // Installs a bridge with the current options as the engine's host.
    DesktopHostBridge& install() {
        auto bridge = std::make_unique<DesktopHostBridge>(options_);
        // Taken before the move; the engine owns the bridge from then on.
        DesktopHostBridge& ref = *bridge;
        harness_.engine().setHost(std::move(bridge));
        return ref;
    }
    // A stand-in xdg-open that writes its arguments, one a line, beside itself.
    std::string fakeOpener() {
        const std::string script = programs_ + "/xdg-open";
        // The first line written is the argument count, so a link split at a space would show up
        // as 2 or more. $0 is the script's own path, which puts the output at the name returned
        // below. The temporary stream closes at the end of the statement, so the script is
        // complete before it is made executable.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n";
        ::chmod(script.c_str(), 0755);
        return script + ".args";
    }

    zorpix::test::GameHarness harness_;
    DesktopHostBridge::Options options_;
    std::string programs_;
    std::vector<std::string> answers_;
};

TEST_F(DesktopHostBridgeTest, AnswersTheHostsGettersFromTheConfiguration) {
    install();
    EXPECT_EQ(AndroidHelper::getVersion(), "1.0.0");
    EXPECT_EQ(AndroidHelper::getPackageName(), "com.quenlade.zorpix");
}

TEST_F(DesktopHostBridgeTest, CallsTheHostDoesNotHaveAreRefusedAndLogged) {
    DesktopHostBridge& bridge = install();
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
    };
    // Each row breaks one part of the real getVersionName call: the class, the method name, the
    // parameters or the result.
    const Case cases[] = {
        {"com/quenlade/zorpix/OtherActivity", "getVersionName", "()Ljava/lang/String;"},
        {kActivity, "getVersion", "()Ljava/lang/String;"},
        {kActivity, "getVersionName", "(I)Ljava/lang/String;"},
        {kActivity, "getVersionName", "()V"},  // a void method by that name does not exist
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, so one error means one for this call.
        LogCapture log;
        EXPECT_EQ(bridge.callStaticString(c.cls, c.method, c.signature, {}), "") << c.method;
        EXPECT_EQ(log.errors(), 1u) << c.cls << "." << c.method << c.signature;
    }
    // Collects the two refusals below: a number given where buyRuby takes a text, and a text
    // method called for a long, which returns 0.
    LogCapture log;
    // Right method, arguments that do not fit its signature.
    bridge.callStaticVoid(kActivity, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V",
                          {"00000000000002", 7});
    EXPECT_EQ(bridge.callStaticLong(kActivity, "getVersionName", "()Ljava/lang/String;"), 0);
    EXPECT_EQ(log.errors(), 2u);
    // Gives an answer to the refused purchase time to arrive, so the empty list means that none
    // was sent.
    harness_.frames(2);
    EXPECT_TRUE(answers_.empty());
}

TEST_F(DesktopHostBridgeTest, EveryPurchaseIsAnsweredExactlyOnceInALaterFrame) {
    struct Case {
        std::optional<BillingAnswer> answer;  // nullopt: no chooser
        const char* expected;
    };
    // The last row has nobody to choose an answer, and the purchase is then cancelled, not
    // approved.
    const Case cases[] = {
        {BillingAnswer::Approve, "success 00000000000007 ORDER-7"},
        {BillingAnswer::Fail, "failed 00000000000007"},
        {BillingAnswer::Cancel, "cancel 00000000000007"},
        {std::nullopt, "cancel 00000000000007"},
    };
    for (const Case& c : cases) {
        answers_.clear();
        // Each case starts with an empty ledger: an order id is never reused.
        harness_.engine().settings().removeValueForKey(StoredKeys::kPurchaseLedger);
        int asked = 0;
        // Drops the previous round's chooser, which refers to that round's asked counter, and
        // leaves the nullopt row without one.
        options_.chooseBillingAnswer = nullptr;
        if (c.answer) {
            const BillingAnswer answer = *c.answer;
            options_.chooseBillingAnswer = [&asked, answer](const std::string& pay,
                                                            const std::string& order) {
                ++asked;
                EXPECT_EQ(pay, "00000000000007");
                EXPECT_EQ(order, "ORDER-7");
                return answer;
            };
        }
        install();
        AndroidHelper::buyRuby("00000000000007", "ORDER-7");
        EXPECT_TRUE(answers_.empty()) << c.expected << ": not inside the buy call";
        // The comparison is with a list of exactly one line, so a second answer within these
        // frames would fail it too.
        harness_.frames(5);
        EXPECT_EQ(answers_, std::vector<std::string>{c.expected});
        EXPECT_EQ(asked, c.answer ? 1 : 0);
        // Success, failure and cancel alike must close the order.
        EXPECT_EQ(PurchaseOrders::getInstance().openCount(), 0u);
    }
}

TEST(DesktopBillingStandIn, RandomAnswersReplayWithTheirSeedAndAreMostlyApprovals) {
    // Each call builds a new chooser, so equal lists can come only from the seed and not from
    // carried-over state.
    auto draw = [](uint64_t seed) {
        DesktopHostBridge::BillingChooser choose = DesktopHostBridge::randomBillingAnswer(seed);
        std::vector<BillingAnswer> answers;
        for (int i = 0; i < 300; ++i) answers.push_back(choose("pay", "order"));
        return answers;
    };
    const std::vector<BillingAnswer> first = draw(1798000000);
    EXPECT_EQ(first, draw(1798000000));
    EXPECT_NE(first, draw(1798000001));
    int counts[3] = {0, 0, 0};
    // The answer is used as an index, so the three values must stay within 0 to 2.
    for (BillingAnswer answer : first) ++counts[static_cast<int>(answer)];
    // Of 300 draws more than half must approve, while each of the others must come up more than 20
    // times. The seed is fixed, so the counts do not change from run to run.
    EXPECT_GT(counts[static_cast<int>(BillingAnswer::Approve)], 150);
    EXPECT_GT(counts[static_cast<int>(BillingAnswer::Fail)], 20);
    EXPECT_GT(counts[static_cast<int>(BillingAnswer::Cancel)], 20);
}

TEST_F(DesktopHostBridgeTest, BillingOptionNamesTheThreeAnswers) {
    EXPECT_EQ(DesktopHostBridge::parseBillingAnswer("approve"), BillingAnswer::Approve);
    EXPECT_EQ(DesktopHostBridge::parseBillingAnswer("fail"), BillingAnswer::Fail);
    EXPECT_EQ(DesktopHostBridge::parseBillingAnswer("cancel"), BillingAnswer::Cancel);
    // Names match exactly: a capital letter or an empty text gives no answer instead of a default.
    EXPECT_EQ(DesktopHostBridge::parseBillingAnswer("Approve"), std::nullopt);
    EXPECT_EQ(DesktopHostBridge::parseBillingAnswer(""), std::nullopt);
    EXPECT_EQ(DesktopHostBridge::fixedBillingAnswer(BillingAnswer::Fail)("p", "o"),
              BillingAnswer::Fail);
}

TEST_F(DesktopHostBridgeTest, TheExitDialogDecidesWhetherTheGameEnds) {
    struct Case {
        const char* name;
        int dialog;  // -1 none, 0 stay, 1 leave
        bool ends;
    };
    // Without a dialog there is nobody to ask, and the game ends as if leaving had been confirmed.
    const Case cases[] = {{"confirmed", 1, true}, {"declined", 0, false}, {"no dialog", -1, true}};
    for (const Case& c : cases) {
        // A runner that has ended cannot serve the next row, so each one gets its own engine.
        zorpix::test::GameHarness harness;
        // Moves the shared queue to this round's engine, whose frames are the ones run below.
        GameThreadQueue::getInstance().attach(harness.engine());
        int shown = 0;
        options_.confirmExit = nullptr;
        if (c.dialog >= 0) {
            const bool leave = c.dialog == 1;
            options_.confirmExit = [&shown, leave] {
                ++shown;
                return leave;
            };
        }
        harness.engine().setHost(std::make_unique<DesktopHostBridge>(options_));
        AndroidHelper::showExitGameDialog();
        // The game must not end inside the call; the end shows after the next frame.
        EXPECT_FALSE(harness.engine().runner().hasEnded()) << c.name;
        harness.frames(1);
        EXPECT_EQ(harness.engine().runner().hasEnded(), c.ends) << c.name;
        EXPECT_EQ(shown, c.dialog >= 0 ? 1 : 0) << c.name;
    }
}

TEST_F(DesktopHostBridgeTest, MoreGamesWithoutXdgOpenLogsTheLink) {
    install();
    LogCapture log;
    AndroidHelper::showMoreGame();
    EXPECT_EQ(
        log.count("xdg-open not found; the page of more games is https://example.com/more?a=1&b=2"),
        1u);
}

TEST_F(DesktopHostBridgeTest, MoreGamesHandsTheLinkToXdgOpenAsOneArgument) {
    // Every character a shell would act on: none of them may do anything.
    options_.config.moreGameLink = "https://example.com/a b;touch \"$HOME/pwned\"&x=`id`|$(id)";
    const std::string argsFile = fakeOpener();
    DesktopHostBridge& bridge = install();
    AndroidHelper::showMoreGame();
    // The opener is a separate program, so its file can be read only once it has finished.
    bridge.waitForLaunchedPrograms();
    // The count of 1 and the unchanged text show that spaces, quotes and shell signs arrived as
    // part of a single argument.
    EXPECT_EQ(fileLines(argsFile), (std::vector<std::string>{"1", options_.config.moreGameLink}));
}

TEST_F(DesktopHostBridgeTest, OnlyWebLinksAreOpened) {
    // An opener is in place here, so a missing argument file means it was not started, not that it
    // was not found.
    const std::string argsFile = fakeOpener();
    // A local file, a program path, a text that reads as an option, and a script link.
    const char* links[] = {"file:///etc/passwd", "/usr/bin/xterm", "--help", "javascript:alert(1)"};
    for (const char* link : links) {
        options_.config.moreGameLink = link;
        DesktopHostBridge& bridge = install();
        LogCapture log;
        AndroidHelper::showMoreGame();
        // Without the wait, a program started by mistake might not have written its file before
        // the check.
        bridge.waitForLaunchedPrograms();
        EXPECT_EQ(log.count("not an http(s) address", tide::LogLevel::Error), 1u) << link;
        EXPECT_FALSE(fs::exists(argsFile)) << link;
    }
    // An empty link means there is no page to show, which has its own message apart from the
    // refusal of other links.
    options_.config.moreGameLink = "";
    install();
    LogCapture log;
    AndroidHelper::showMoreGame();
    EXPECT_TRUE(log.contains("no page of more games"));
}

}  // namespace
