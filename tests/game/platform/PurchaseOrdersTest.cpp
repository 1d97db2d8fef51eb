#include "platform/PurchaseOrders.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/GameSingletons.h"
#include "engine/core/Engine.h"
#include "engine/services/RecordingHostBridge.h"
#include "engine/services/SettingsStore.h"
#include "platform/AndroidHelper.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostConfig.h"
#include "platform/HostEntryPoints.h"
#include "platform/OrderIdUtil.h"
#include "profile/GameGroup.h"
#include "profile/StoredKeys.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kBillingId = "300008123456";
const std::string kPack10 = std::string(kBillingId) + "04";  // 10 rubies
const std::string kPack100 = std::string(kBillingId) + "07";

// Date digits (9 to 14), "-", the random number (1 to 5 digits), then
// optionally "-" and filler digits 0 to 8.
bool hasOrderIdForm(const std::string& id) {
    auto digits = [&](size_t from, size_t to, char highest) {
        for (size_t i = from; i < to; ++i)
            if (id[i] < '0' || id[i] > highest) return false;
        return true;
    };
    const size_t first = id.find('-');
    if (first == std::string::npos || first < 9 || first > 14 || !digits(0, first, '9'))
        return false;
    size_t second = id.find('-', first + 1);
    const size_t randomEnd = second == std::string::npos ? id.size() : second;
    if (randomEnd - first - 1 < 1 || randomEnd - first - 1 > 5) return false;
    if (!digits(first + 1, randomEnd, '9')) return false;
    return second == std::string::npos || digits(second + 1, id.size(), '8');
}

// The ledger against the real store, answered the way the host answers: through
// HostEntryPoints into the profile's handlers, as the application wires them.
class Ledger : public ::testing::Test {
  protected:
    Ledger() {
        HostConfig config;
        config.billingAppId = kBillingId;
        HostConfig::install(config);
        GameThreadQueue::getInstance().attach(h.engine());
        GameGroup::installHostHandlers();
        store().setIntegerForKey(StoredKeys::kRubyCount, 0);
    }
    tide::SettingsStore& store() { return h.engine().settings(); }
    int rubies() { return store().getIntegerForKey(StoredKeys::kRubyCount, 0); }
    // Records and sends an order as the shop does.
    std::string buy(const std::string& payCode) {
        const std::string id = PurchaseOrders::getInstance().createOrderId();
        EXPECT_TRUE(AndroidHelper::buyRuby(payCode, id));
        return id;
    }
    // The same process start again on the same store: handlers and profile afresh.
    void restart() {
        GameGroup::resetForTests();
        HostEntryPoints::resetForTests();
        GameGroup::installHostHandlers();
    }

    zorpix::test::GameHarness h;
};

struct AnswerCase {
    const char* name;
    // Given the two order ids (A: 10 rubies, B: 100 rubies), answers them.
    std::function<void(const std::string& a, const std::string& b)> answer;
    int rubies;
};

class LedgerAnswers : public Ledger, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LedgerAnswers, EachOrderIsCreditedOnceOrNotAtAll) {
    const std::string a = buy(kPack10);
    const std::string b = buy(kPack100);
    tide::test::LogCapture log;
    GetParam().answer(a, b);
    EXPECT_EQ(rubies(), GetParam().rubies);
    EXPECT_EQ(GameGroup::totleRubyToBuyProps, GetParam().rubies);
}

void succeed(const std::string& payCode, const std::string& id, int times = 1) {
    for (int i = 0; i < times; ++i) HostEntryPoints::orderSuccess(payCode, id);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LedgerAnswers,
    ::testing::Values(
        AnswerCase{"Once", [](auto& a, auto&) { succeed(kPack10, a); }, 10},
        AnswerCase{"ReplayedTwice", [](auto& a, auto&) { succeed(kPack10, a, 2); }, 10},
        AnswerCase{"ReplayedFiveTimes", [](auto& a, auto&) { succeed(kPack10, a, 5); }, 10},
        AnswerCase{"Reordered",
                   [](auto& a, auto& b) {
                       succeed(kPack100, b);
                       succeed(kPack10, a);
                       succeed(kPack100, b);
                   },
                   110},
        AnswerCase{"FailedThenReplayedSuccess",
                   [](auto& a, auto&) {
                       HostEntryPoints::orderFailed(kPack10, 1, "declined");
                       succeed(kPack10, a, 3);
                   },
                   10},
        AnswerCase{"CancelledOnly",
                   [](auto&, auto&) {
                       HostEntryPoints::orderCancel(kPack10);
                       HostEntryPoints::orderCancel(kPack100);
                       HostEntryPoints::orderCancel(kPack100);
                   },
                   0},
        AnswerCase{"SuccessThenCancel",
                   [](auto& a, auto&) {
                       succeed(kPack10, a);
                       HostEntryPoints::orderCancel(kPack10);
                       succeed(kPack10, a);
                   },
                   10},
        AnswerCase{"UnknownOrder", [](auto&, auto&) { succeed(kPack100, "2026122414-1-0000"); }, 0},
        AnswerCase{"WrongPayCode", [](auto& a, auto&) { succeed(kPack100, a, 2); }, 0},
        AnswerCase{"AnotherOrdersId", [](auto&, auto& b) { succeed(kPack10, b); }, 0},
        AnswerCase{"EmptyTexts", [](auto&, auto&) { succeed("", ""); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ledger, AnOrderIsOnDiskBeforeTheHostIsAsked) {
    std::string pendingWhenAsked;
    auto& host = static_cast<tide::RecordingHostBridge&>(h.engine().host());
    host.setHandler(AndroidHelper::kActivityClass, "buyRuby", [&](const tide::HostCall&) {
        // Nothing waits to be flushed: the order is durable already.
        pendingWhenAsked = std::to_string(store().pendingCount()) + " " +
                           std::to_string(PurchaseOrders::getInstance().openCount());
        return tide::HostReply{};
    });
    buy(kPack10);
    EXPECT_EQ(pendingWhenAsked, "0 1");
}

TEST_F(Ledger, APendingOrderOutlivesARestartAndIsCreditedOnce) {
    const std::string id = buy(kPack100);
    restart();
    succeed(kPack100, id, 2);
    EXPECT_EQ(rubies(), 100);
}

TEST_F(Ledger, AnUnreadableLedgerIsKeptAsideAndOrdersStillStart) {
    store().setStringForKey(StoredKeys::kPurchaseLedger, "{not json");
    tide::test::LogCapture log;
    const std::string id = buy(kPack10);
    EXPECT_EQ(store().getStringForKey(StoredKeys::kPurchaseLedgerDamaged), "{not json");
    succeed(kPack10, id);
    EXPECT_EQ(rubies(), 10);
}

TEST_F(Ledger, OrderIdsKeepTheirFormAndNeverRepeat) {
    // Four hundred orders in one second (the clock never moves): random
    // numbers alone would repeat about once in that many.
    h.engine().clock().startAt(1401959223);  // 5 June 2014, 09:07:03 UTC
    std::set<std::string> ids;
    for (int i = 0; i < 400; ++i) {
        const std::string id = PurchaseOrders::getInstance().createOrderId();
        ASSERT_TRUE(hasOrderIdForm(id)) << id;
        ASSERT_GE(id.size(), OrderIdUtil::kShortestId) << id;
        ASSERT_LE(id.size(), 20u) << id;
        ASSERT_TRUE(PurchaseOrders::getInstance().start(kPack10, id)) << id;
        ASSERT_TRUE(ids.insert(id).second) << id << " repeated";
    }
    // Open orders are never dropped from the ledger.
    EXPECT_EQ(PurchaseOrders::getInstance().openCount(), 400u);
}

TEST(OrderIdForm, TheRuleAsATable) {
    struct Case {
        const char* date;
        int random;
        uint64_t filler;
        const char* id;
    };
    const Case cases[] = {
        {"201465973", 4321, 0, "201465973-4321-0000"},
        {"201465973", 4321, 10, "201465973-4321-0011"},  // 10 is "11" in base 9
        {"2014121223595", 9999, 7, "2014121223595-9999-"},
        {"2014121223595", 99999, 7, "2014121223595-99999"},
        {"20141212235959", 99999, 7, "20141212235959-99999"},
        {"201411111", 0, 8, "201411111-0-0000008"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderIdUtil::composeOrderId(c.date, c.random, c.filler), c.id) << c.date;
}

// ---- killed while buying ----------------------------------------------------------

// A child process plays the start of a purchase on the store file and is
// killed with SIGKILL at the chosen moment; the test then starts the game
// again on the file, as the phone would, and answers what the host answers.
class LedgerKill : public Ledger {
  protected:
    // Runs `body` in a child on the store file; `body` ends by killing
    // itself. Returns the order id the child wrote to the pipe.
    std::string runAndKill(const std::function<void(int writeFd)>& body) {
        // Meanwhile the parent keeps a store of its own, away from the file.
        h.engine().setSettings(tide::SettingsStore::openInMemory());
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            auto file = tide::SettingsStore::open(path);
            if (!file) _exit(3);
            tide::Engine::get().setSettings(std::move(file));
            body(fds[1]);
            _exit(4);  // never reached: the body kills the process
        }
        close(fds[1]);
        char buffer[64] = {};
        const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "";
    }
    // The game started again on the file.
    void reopen() {
        h.engine().setSettings(tide::SettingsStore::open(path));
        restart();
    }
    static void tell(int fd, const std::string& id) {
        if (write(fd, id.data(), id.size()) < 0) _exit(5);
    }
    // In the child: an order for the 100 pack recorded and sent to the host,
    // its id told to the parent.
    static std::string orderAndTell(int fd) {
        const std::string order = PurchaseOrders::getInstance().createOrderId();
        if (!AndroidHelper::buyRuby(kPack100, order)) _exit(6);
        tell(fd, order);
        return order;
    }

    tide::test::TempFolder folder{"zx-ledger"};
    const std::string path = folder.file("settings.db");
};

TEST_F(LedgerKill, KilledBetweenTheRecordAndTheAnswerTheLateAnswerCreditsOnce) {
    const std::string id = runAndKill([](int fd) {
        orderAndTell(fd);
        raise(SIGKILL);
    });
    ASSERT_FALSE(id.empty());
    reopen();
    EXPECT_EQ(PurchaseOrders::getInstance().openCount(), 1u);
    succeed(kPack100, id, 3);
    EXPECT_EQ(rubies(), 100);
}

TEST_F(LedgerKill, KilledBetweenTheAnswerAndTheCreditTheNextStartCreditsOnce) {
    const std::string id = runAndKill([](int fd) {
        const std::string order = orderAndTell(fd);
        // The answer is heard; the game dies before the profile credits it.
        HostEntryPoints::setPurchaseHandlers(
            {[](const std::string&, const std::string&) { raise(SIGKILL); }, {}, {}});
        HostEntryPoints::orderSuccess(kPack100, order);
        _exit(7);
    });
    ASSERT_FALSE(id.empty());
    reopen();  // the launch credits what the host approved
    EXPECT_EQ(rubies(), 100);
    succeed(kPack100, id, 2);  // the host says it again
    restart();
    EXPECT_EQ(rubies(), 100);
}

}  // namespace
