/*
 * Tests the calls a platform host makes into the game: reading identifiers, asking to exit and
 * reporting purchase results. Identifiers are answered from HostConfig on the calling thread. Exit
 * and purchase calls act at once on the game's thread, while from another thread they wait in
 * GameThreadQueue until the harness runs a frame. A purchase answer must match an order opened in
 * PurchaseOrders before it reaches a handler. Queue, orders and configuration are shared by the
 * whole process, so several tests reset them explicitly.
 */
#include "platform/HostEntryPoints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSingletons.h"
#include "engine/core/Engine.h"
#include "platform/GameThreadQueue.h"
#include "platform/HostConfig.h"
#include "platform/PurchaseOrders.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using tide::test::LogCapture;
using zorpix::test::GameHarness;

// The values set here all differ, so a getter that reads the wrong field shows up in the
// comparison.
HostConfig sampleConfig() {
    HostConfig config;
    config.umengAppKey = "0123456789abcdef01234567";
    config.talkingGameAppId = "0123456789ABCDEF0123456789ABCDEF";
    config.channelId = "desk01";
    config.billingAppId = "300008123456";
    config.billingAppKey = "0011223344556677";
    config.moreGameLink = "https://example.com/notice";
    config.displayVersion = "1.0.0";
    config.packageName = "com.quenlade.zorpix";
    return config;
}

// Runs `work` on a thread of its own and waits for it, as a host's UI thread would call in.
void onOtherThread(const std::function<void()>& work) {
    // Joining makes the call synchronous: whatever work wrote is visible to the test afterwards
    // without a lock. An exception leaving work would end the process.
    std::thread(work).join();
}

class HostEntryPointsTest : public ::testing::Test {
  protected:
    // Attaches the queue on the test's own thread, which thereby acts as the game's thread. The
    // handlers turn each answer into one string, so a test can compare kind, arguments and order
    // together.
    HostEntryPointsTest() {
        GameThreadQueue::getInstance().attach(harness_.engine());
        HostEntryPoints::setPurchaseHandlers(
            {[this](const std::string& pay, const std::string& order) {
                 answers_.push_back("success " + pay + " " + order);
             },
             [this](const std::string& pay, int code, const std::string& message) {
                 answers_.push_back("failed " + pay + " " + std::to_string(code) + " " + message);
             },
             [this](const std::string& pay) { answers_.push_back("cancel " + pay); }});
    }

    GameHarness harness_;
    std::vector<std::string> answers_;
};

// ---- identifiers --------------------------------------------------------------

TEST_F(HostEntryPointsTest, IdentifierGettersAnswerFromTheInstalledConfiguration) {
    HostConfig::install(sampleConfig());
    std::vector<std::string> got;
    // The phone's host asks from its own thread.
    onOtherThread([&] {
        got = {HostEntryPoints::getTalkingGameAppId(), HostEntryPoints::getTalkingGameChannelId(),
               HostEntryPoints::getMMAppId(), HostEntryPoints::getMMAppKey(),
               HostEntryPoints::getMMMoreGameLink()};
    });
    EXPECT_EQ(
        got, (std::vector<std::string>{"0123456789ABCDEF0123456789ABCDEF", "desk01", "300008123456",
                                       "0011223344556677", "https://example.com/notice"}));
}

TEST_F(HostEntryPointsTest, ConfigurationComesFromTheFileTheEnvironmentNames) {
    const std::string path = harness_.assets().path("host.json");
    {
        // The inner scope closes the stream, so the file is complete before a getter reads it.
        std::ofstream out(path);
        out << R"({"umengAppKey":"u","talkingGameAppId":"t","channelId":"c","billingAppId":"b",
                   "billingAppKey":"k","moreGameLink":"","switchPageFolder":"",
                   "displayVersion":"1.0.0","packageName":"p"})";
    }
    ::setenv("ZORPIX_HOST_CONFIG", path.c_str(), 1);
    // Nothing is installed in this test, so the getter has to load the file named by the variable.
    EXPECT_EQ(HostEntryPoints::getTalkingGameAppId(), "t");
    EXPECT_EQ(HostEntryPoints::getMMAppKey(), "k");

    // A missing file leaves every identifier empty, logged once, never a crash.
    HostConfig::resetInstalled();
    ::setenv("ZORPIX_HOST_CONFIG", (path + ".missing").c_str(), 1);
    LogCapture log;
    EXPECT_EQ(HostEntryPoints::getTalkingGameAppId(), "");
    EXPECT_EQ(HostEntryPoints::getTalkingGameChannelId(), "");
    // Two getters ran but one entry is expected: the failed load is remembered, not tried and
    // logged again.
    EXPECT_EQ(log.count("identifiers are empty", tide::LogLevel::Error), 1u);
    ::unsetenv("ZORPIX_HOST_CONFIG");
}

TEST_F(HostEntryPointsTest, AFileTheJsonLibraryRejectsGivesEmptyIdentifiersNotACrash) {
    const std::string path = harness_.assets().path("host.json");
    {
        std::ofstream out(path);
        // 1e400 is valid JSON syntax but beyond the largest double, about 1.8e308, so the failure
        // comes from the number's range.
        out << R"({"umengAppKey":"u","talkingGameAppId":"t","channelId":"c","billingAppId":"b",
                   "billingAppKey":"k","moreGameLink":"","switchPageFolder":"",
                   "displayVersion":"1.0.0","packageName":"p","_size":1e400})";
    }
    HostConfig::resetInstalled();
    ::setenv("ZORPIX_HOST_CONFIG", path.c_str(), 1);
    LogCapture log;
    // A starting value that is not empty tells an empty answer from an assignment that never
    // happened.
    std::string id = "unset";
    // The phone's host asks from its own thread; an escaping exception would end the process.
    onOtherThread([&id] { id = HostEntryPoints::getTalkingGameAppId(); });
    EXPECT_EQ(id, "");
    EXPECT_EQ(log.count("out of range", tide::LogLevel::Error), 1u) << log.all();
    ::unsetenv("ZORPIX_HOST_CONFIG");
    // Drops the remembered failure so that it does not carry over into a later test.
    HostConfig::resetInstalled();
}

// ---- exit -----------------------------------------------------------------------

TEST_F(HostEntryPointsTest, ExitOnTheGameThreadEndsTheRunnerAtOnce) {
    HostEntryPoints::exitGame();
    EXPECT_TRUE(harness_.engine().runner().hasEnded());
}

TEST_F(HostEntryPointsTest, ExitFromAnotherThreadWaitsForTheNextFrame) {
    harness_.runNewScene();
    onOtherThread([] { HostEntryPoints::exitGame(); });
    EXPECT_FALSE(harness_.engine().runner().hasEnded());
    // The request is held in the queue, not lost; the next frame runs it.
    EXPECT_EQ(GameThreadQueue::getInstance().pending(), 1u);
    harness_.frames(1);
    EXPECT_TRUE(harness_.engine().runner().hasEnded());
}

TEST(HostEntryPointsBeforeTheGameTest, CallsBeforeTheEngineExistsAreLoggedAndIgnored) {
    // Clears any engine or queue left by an earlier test. This test also avoids the fixture, whose
    // constructor would attach a queue.
    resetGameSingletons();
    LogCapture log;
    HostEntryPoints::exitGame();
    HostEntryPoints::orderSuccess("30000812345602", "ORDER");
    HostEntryPoints::orderFailed("30000812345602", 3, "declined");
    HostEntryPoints::orderCancel("30000812345602");
    // One warning for each of the four calls. Purchase answers are not kept either, unlike when an
    // engine exists but its queue is not attached yet.
    EXPECT_EQ(log.count("the game is not running", tide::LogLevel::Warning), 4u);
    EXPECT_EQ(GameThreadQueue::getInstance().pending(), 0u);
}

// ---- purchase answers ---------------------------------------------------------------

TEST_F(HostEntryPointsTest, EachOpenOrderTakesExactlyOneAnswer) {
    PurchaseOrders& orders = PurchaseOrders::getInstance();
    // B and C share a pay code. Failures and cancellations carry no order number, so each closes
    // one open order of its pay code: the failure takes one of the two and the first cancel the
    // other.
    orders.start("30000812345607", "ORDER-A");
    orders.start("30000812345602", "ORDER-B");
    orders.start("30000812345602", "ORDER-C");

    LogCapture log;
    HostEntryPoints::orderSuccess("30000812345607", "ORDER-A");
    HostEntryPoints::orderSuccess("30000812345607", "ORDER-A");  // repeated
    HostEntryPoints::orderSuccess("30000812345602", "ORDER-X");  // never started
    HostEntryPoints::orderSuccess("30000812345607", "ORDER-B");  // pay code of another order
    HostEntryPoints::orderFailed("30000812345602", 7, "支付失败");
    HostEntryPoints::orderCancel("30000812345602");
    HostEntryPoints::orderCancel("30000812345602");  // nothing left open
    HostEntryPoints::orderFailed("30000812345603", 1, "x");

    EXPECT_EQ(answers_, (std::vector<std::string>{"success 30000812345607 ORDER-A",
                                                  "failed 30000812345602 7 支付失败",
                                                  "cancel 30000812345602"}));
    EXPECT_EQ(orders.openCount(), 0u);
    // The three are the repeated ORDER-A, the unknown ORDER-X, and ORDER-B under the wrong pay
    // code. The two below are the second cancel and the failure for a pay code that was never
    // started.
    EXPECT_EQ(log.count("not open", tide::LogLevel::Error), 3u);
    EXPECT_EQ(log.count("no open order", tide::LogLevel::Error), 2u);
}

TEST_F(HostEntryPointsTest, AnswersFromAnotherThreadRunOnTheGameThreadInOrder) {
    PurchaseOrders::getInstance().start("30000812345604", "ORDER-1");
    PurchaseOrders::getInstance().start("30000812345605", "ORDER-2");
    std::thread::id handlerThread;
    // Replaces the fixture's handlers to record the thread as well. The failure handler may be
    // null here because no failure is reported.
    HostEntryPoints::setPurchaseHandlers(
        {[&](const std::string&, const std::string& order) {
             handlerThread = std::this_thread::get_id();
             answers_.push_back(order);
         },
         nullptr, [&](const std::string& pay) { answers_.push_back(pay); }});
    onOtherThread([] {
        // Answered in the reverse of the starting order, so the result shows that answers keep the
        // order of the calls, not that of the orders.
        HostEntryPoints::orderCancel("30000812345605");
        HostEntryPoints::orderSuccess("30000812345604", "ORDER-1");
    });
    EXPECT_TRUE(answers_.empty());
    harness_.frames(1);
    EXPECT_EQ(answers_, (std::vector<std::string>{"30000812345605", "ORDER-1"}));
    // The test's thread runs the frames, so the handler must have run there and not on the thread
    // that reported.
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

TEST_F(HostEntryPointsTest, AnAcceptedAnswerWithoutHandlersClosesTheOrderAndIsLogged) {
    // Removes the handlers the fixture installed. The order must still close, so an answer nobody
    // handles does not leave it open.
    HostEntryPoints::resetForTests();
    PurchaseOrders::getInstance().start("30000812345602", "ORDER-1");
    LogCapture log;
    HostEntryPoints::orderSuccess("30000812345602", "ORDER-1");
    EXPECT_EQ(PurchaseOrders::getInstance().openCount(), 0u);
    EXPECT_TRUE(log.contains("no purchase handler"));
}

// Money the player may have paid: neither a full queue nor a game not yet
// running loses a purchase answer.
TEST_F(HostEntryPointsTest, APurchaseAnswerIsNeverDroppedByAFullQueue) {
    PurchaseOrders::getInstance().start("30000812345607", "ORDER-FULL");
    GameThreadQueue& queue = GameThreadQueue::getInstance();
    LogCapture log;
    onOtherThread([&] {
        // Filled from another thread because post runs a task at once on the game's thread, and
        // nothing would pile up.
        for (size_t i = 0; i < GameThreadQueue::kMaxPending; ++i) queue.post("filler", [] {});
        queue.post("one too many", [] {});
        HostEntryPoints::orderSuccess("30000812345607", "ORDER-FULL");
    });
    // Exactly one drop: the extra filler. The purchase answer came after it, with the queue
    // already full, and still got in.
    EXPECT_EQ(log.count("call dropped", tide::LogLevel::Error), 1u);
    harness_.frames(1);
    EXPECT_EQ(answers_, std::vector<std::string>{"success 30000812345607 ORDER-FULL"});
}

TEST(HostEntryPointsBeforeTheGameTest, APurchaseAnswerBeforeTheGameRunsWaitsForItsFirstFrame) {
    // The engine exists, the game's thread does not yet (no queue attached).
    GameHarness harness;
    PurchaseOrders::getInstance().start("30000812345602", "ORDER-EARLY");
    tide::test::LogCapture quiet;
    onOtherThread([] { HostEntryPoints::orderSuccess("30000812345602", "ORDER-EARLY"); });
    // Counted apart from pending(): the answer waits for a queue to be attached, not for the next
    // frame.
    EXPECT_EQ(GameThreadQueue::getInstance().waitingForStart(), 1u);
    std::vector<std::string> answers;
    // Set after the answer arrived, yet it still gets it, so the handler is looked up at delivery.
    HostEntryPoints::setPurchaseHandlers(
        {[&](const std::string&, const std::string& order) { answers.push_back(order); }, {}, {}});
    GameThreadQueue::getInstance().attach(harness.engine());
    // Attaching alone delivers nothing, even on the game's thread; the first frame does.
    EXPECT_TRUE(answers.empty());
    harness.frames(1);
    EXPECT_EQ(answers, std::vector<std::string>{"ORDER-EARLY"});
    resetGameSingletons();
}

// ---- the queue to the game's thread ---------------------------------------------------

TEST_F(HostEntryPointsTest, QueueRunsTasksPostedByTasksInTheNextFrame) {
    GameThreadQueue& queue = GameThreadQueue::getInstance();
    std::vector<int> order;
    // Unlike post, postNextFrame waits even when called on the game's thread. The nested task is
    // added while the first frame is draining, so that frame gives {1, 2} and the next adds 3.
    // Were it run in the same frame, a task that posts itself again could keep the frame from
    // ending.
    queue.postNextFrame("first", [&] {
        order.push_back(1);
        queue.postNextFrame("nested", [&] { order.push_back(3); });
    });
    queue.postNextFrame("second", [&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    harness_.frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    harness_.frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(HostEntryPointsTest, QueueIsBoundedAndDetachDropsWhatIsWaiting) {
    GameThreadQueue& queue = GameThreadQueue::getInstance();
    int ran = 0;
    LogCapture log;
    onOtherThread([&] {
        // Five more than fit, which gives the five drops counted below.
        for (size_t i = 0; i < GameThreadQueue::kMaxPending + 5; ++i)
            queue.post("task", [&] { ++ran; });
    });
    EXPECT_EQ(queue.pending(), GameThreadQueue::kMaxPending);
    EXPECT_EQ(log.count("call dropped", tide::LogLevel::Error), 5u);

    queue.detach();
    harness_.frames(1);
    EXPECT_EQ(ran, 0);
    // After detach a post is refused, and not run directly either, although this is the thread the
    // queue was attached on.
    EXPECT_FALSE(queue.post("late", [&] { ++ran; }));
    EXPECT_EQ(ran, 0);
}

TEST_F(HostEntryPointsTest, ATaskThatEndsTheGameDropsTheRest) {
    GameThreadQueue& queue = GameThreadQueue::getInstance();
    int ran = 0;
    // Detaches in the middle of a drain. "after" was already waiting for the same frame, so the
    // drain has to notice the detach between tasks.
    queue.postNextFrame("stop", [&] { queue.detach(); });
    queue.postNextFrame("after", [&] { ++ran; });
    harness_.frames(1);
    EXPECT_EQ(ran, 0);
}

TEST(GameThreadQueueTest, AnEngineGoneWithoutDetachIsNeverReached) {
    resetGameSingletons();
    GameThreadQueue& queue = GameThreadQueue::getInstance();
    {
        // The harness ends with this scope while the queue is still attached to its engine.
        GameHarness first;
        queue.attach(first.engine());
    }
    // The old engine is gone: nothing may run as if it were there.
    int ran = 0;
    // The thread is the same as before, so the answer has to depend on the engine being alive, not
    // on the thread alone.
    EXPECT_FALSE(queue.onGameThread());
    queue.post("orphan", [&] { ++ran; });
    EXPECT_EQ(ran, 0);

    // A new engine starts with an empty queue and drains only its own frames.
    GameHarness second;
    queue.attach(second.engine());
    // The orphan task must not carry over to the new engine. The count of 1 below confirms it:
    // only "now" ran, at once, without a frame.
    EXPECT_EQ(queue.pending(), 0u);
    queue.post("now", [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    resetGameSingletons();
}

}  // namespace
