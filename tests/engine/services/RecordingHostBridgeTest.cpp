/*
 * Shows how RecordingHostBridge stands in for a host: it logs each call as a HostCall and answers
 * from a reply or handler set for a class and method. A call has to fit its signature first; one
 * that does not is logged as refused, reports an error and reaches no handler. Without an answer,
 * or with one of the wrong kind, the caller gets "" or 0, as JniHostBridge gives for a missing
 * method.
 */
#include "engine/services/RecordingHostBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace tide {
namespace {

using ::testing::ElementsAre;

constexpr const char* kHost = "com/example/host/HostActivity";

class RecordingHostBridgeTest : public ::testing::Test {
  protected:
    RecordingHostBridge bridge_;
    test::LogCapture log_;
};

TEST_F(RecordingHostBridgeTest, UnansweredCallsBehaveLikeMissingMethodsAndAreRecorded) {
    EXPECT_EQ(bridge_.callStaticString(kHost, "getVersionName", "()Ljava/lang/String;"), "");
    EXPECT_EQ(bridge_.callStaticLong(kHost, "getCount", "()I"), 0);
    bridge_.callStaticVoid(kHost, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V",
                           {"PAY01", "ORDER-1"});

    ASSERT_EQ(bridge_.calls().size(), 3u);
    const HostCall& buy = bridge_.calls()[2];
    EXPECT_EQ(buy.kind, HostCallKind::Void);
    EXPECT_EQ(buy.className, kHost);
    EXPECT_EQ(buy.method, "buyRuby");
    EXPECT_EQ(buy.signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_THAT(buy.args, ElementsAre(HostArg("PAY01"), HostArg("ORDER-1")));
    // Accepted means that the call fits its signature, not that anything answered it.
    EXPECT_TRUE(buy.accepted);
    EXPECT_EQ(bridge_.callCount(kHost, "buyRuby"), 1u);
    // Unlike JniHostBridge with a missing method, this bridge logs no error when a call has no
    // answer.
    EXPECT_EQ(log_.errors(), 0u);
}

TEST_F(RecordingHostBridgeTest, CannedRepliesAnswerByClassAndMethod) {
    bridge_.setReply(kHost, "getVersionName", std::string("2.1.0"));
    bridge_.setReply(kHost, "getCount", int64_t{42});
    bridge_.setReply("com/example/Other", "getVersionName", std::string("other"));

    EXPECT_EQ(bridge_.callStaticString(kHost, "getVersionName", "()Ljava/lang/String;"), "2.1.0");
    EXPECT_EQ(
        bridge_.callStaticString("com/example/Other", "getVersionName", "()Ljava/lang/String;"),
        "other");
    // setReply takes no signature, so the reply is found by class and method alone.
    EXPECT_EQ(bridge_.callStaticLong(kHost, "getCount", "()J"), 42);

    bridge_.clearAnswer(kHost, "getVersionName");
    EXPECT_EQ(bridge_.callStaticString(kHost, "getVersionName", "()Ljava/lang/String;"), "");
}

TEST_F(RecordingHostBridgeTest, ReplyOfTheWrongKindGivesTheEmptyAnswer) {
    bridge_.setReply(kHost, "getVersionName", int64_t{7});
    bridge_.setReply(kHost, "getCount", std::string("7"));
    // Replies are not converted in either direction: the number 7 does not become "7", nor is the
    // text "7" parsed.
    EXPECT_EQ(bridge_.callStaticString(kHost, "getVersionName", "()Ljava/lang/String;"), "");
    EXPECT_EQ(bridge_.callStaticLong(kHost, "getCount", "()I"), 0);
}

TEST_F(RecordingHostBridgeTest, HandlerSeesTheCallAndMayReenterAndReplaceItself) {
    std::vector<std::string> purchases;
    bridge_.setHandler(kHost, "buyRuby", [&](const HostCall& call) -> HostReply {
        purchases.push_back(std::get<std::string>(call.args[0].value));
        // The host answers a purchase on the spot, as the desktop host does.
        bridge_.callStaticVoid(kHost, "notify", "(Ljava/lang/String;)V", {"done"});
        // This replaces the handler that is still running, so the bridge has to keep the function
        // alive until it returns. The next purchase then meets the empty reply and is recorded
        // without reaching the lambda.
        bridge_.setReply(kHost, "buyRuby", HostReply{});
        return {};
    });

    bridge_.callStaticVoid(kHost, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V",
                           {"PAY01", "ORDER-1"});
    bridge_.callStaticVoid(kHost, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V",
                           {"PAY02", "ORDER-2"});

    EXPECT_THAT(purchases, ElementsAre("PAY01"));
    ASSERT_EQ(bridge_.calls().size(), 3u);
    // A call is recorded before its handler runs, so the nested notify comes second, after PAY01
    // and before PAY02.
    EXPECT_EQ(bridge_.calls()[1].method, "notify");
    EXPECT_EQ(bridge_.callCount(kHost, "buyRuby"), 2u);
}

TEST_F(RecordingHostBridgeTest, CallsThatDoNotFitTheirSignatureAreRefused) {
    int handled = 0;
    bridge_.setHandler(kHost, "buyRuby", [&](const HostCall&) -> HostReply {
        ++handled;
        return {};
    });
    bridge_.setReply(kHost, "getVersionName", std::string("2.1.0"));

    bridge_.callStaticVoid(kHost, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V", {"PAY01"});
    bridge_.callStaticVoid(kHost, "buyRuby", "(Ljava/lang/String;Ljava/lang/String;)V",
                           {"PAY01", 5});
    // ()V returns nothing, so asking it for a string is refused even though a reply is set for the
    // method.
    EXPECT_EQ(bridge_.callStaticString(kHost, "getVersionName", "()V"), "");

    EXPECT_EQ(handled, 0);
    ASSERT_EQ(bridge_.calls().size(), 3u);
    for (const HostCall& call : bridge_.calls()) EXPECT_FALSE(call.accepted);
    // callCount leaves out refused calls, so it stays at 0 while calls() holds all three.
    EXPECT_EQ(bridge_.callCount(kHost, "buyRuby"), 0u);
    EXPECT_EQ(log_.errors(), 3u);
}

}  // namespace
}  // namespace tide
