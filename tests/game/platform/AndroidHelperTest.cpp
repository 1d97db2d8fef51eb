/*
 * Puts a recording host into the engine and checks what AndroidHelper asks of it: kind, class,
 * method, signature and arguments. Calls reach the host through the current engine, so without one
 * they do nothing and the getters return empty text. buyRuby also uses the shared PurchaseOrders,
 * where the order must be open before the host is called and must not stay open when there is no
 * host.
 */
#include "platform/AndroidHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/services/RecordingHostBridge.h"
#include "platform/PurchaseOrders.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using tide::HostArgs;
using tide::HostCallKind;
using tide::RecordingHostBridge;

// Written with slashes, as JNI names classes. It is both the expected class of each call and the
// key for replies and handlers.
constexpr const char* kActivity = "com/quenlade/zorpix/ZorpixActivity";

class AndroidHelperTest : public ::testing::Test {
  protected:
    AndroidHelperTest() {
        auto host = std::make_unique<RecordingHostBridge>();
        // Taken before the move, which gives the host to the engine; host_ only borrows it.
        host_ = host.get();
        harness_.engine().setHost(std::move(host));
    }

    zorpix::test::GameHarness harness_;
    RecordingHostBridge* host_ = nullptr;
};

TEST_F(AndroidHelperTest, EachOperationCallsItsHostMethodWithTheExactSignature) {
    struct Case {
        const char* name;
        std::function<void()> call;
        HostCallKind kind;
        const char* method;
        const char* signature;
        HostArgs args;
    };
    // Two getters use other names on the host: getVersion asks for getVersionName and
    // getPackageName for getPackName. The signatures are JNI descriptors, with parameters inside
    // the brackets and the result after them, V for none.
    const Case cases[] = {
        {"getVersion",
         [] { AndroidHelper::getVersion(); },
         HostCallKind::String,
         "getVersionName",
         "()Ljava/lang/String;",
         {}},
        {"getPackageName",
         [] { AndroidHelper::getPackageName(); },
         HostCallKind::String,
         "getPackName",
         "()Ljava/lang/String;",
         {}},
        {"showExitGameDialog",
         [] { AndroidHelper::showExitGameDialog(); },
         HostCallKind::Void,
         "showExitGameDialog",
         "()V",
         {}},
        {"showMoreGame",
         [] { AndroidHelper::showMoreGame(); },
         HostCallKind::Void,
         "showMoreGame",
         "()V",
         {}},
        {"buyRuby",
         [] { AndroidHelper::buyRuby("00000000000007", "20146593-4321-0000"); },
         HostCallKind::Void,
         "buyRuby",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {"00000000000007", "20146593-4321-0000"}},
    };
    for (const Case& c : cases) {
        // Leaves the list empty so that entry 0 below belongs to this case.
        host_->clearCalls();
        c.call();
        // Must stop the test on failure, since entry 0 is read next.
        ASSERT_EQ(host_->calls().size(), 1u) << c.name;
        const tide::HostCall& call = host_->calls()[0];
        EXPECT_EQ(call.kind, c.kind) << c.name;
        EXPECT_EQ(call.className, kActivity) << c.name;
        EXPECT_EQ(call.method, c.method) << c.name;
        EXPECT_EQ(call.signature, c.signature) << c.name;
        EXPECT_EQ(call.args, c.args) << c.name;
        EXPECT_TRUE(call.accepted) << c.name << ": the arguments must fit the signature";
    }
}

TEST_F(AndroidHelperTest, TextGettersReturnTheHostsAnswerOrEmptyWithoutTheMethod) {
    tide::test::LogCapture log;
    // No reply is set yet, which here plays a host without the method.
    EXPECT_EQ(AndroidHelper::getVersion(), "");
    EXPECT_EQ(AndroidHelper::getPackageName(), "");
    EXPECT_TRUE(log.contains("找不到getVersion"));

    host_->setReply(kActivity, "getVersionName", std::string("2.3.1"));
    host_->setReply(kActivity, "getPackName", std::string("com.quenlade.zorpix"));
    EXPECT_EQ(AndroidHelper::getVersion(), "2.3.1");
    EXPECT_EQ(AndroidHelper::getPackageName(), "com.quenlade.zorpix");
    EXPECT_TRUE(log.contains("找到了getVersion and version is 2.3.1"));
}

TEST_F(AndroidHelperTest, BuyRubyOpensTheOrderBeforeTheHostCanAnswer) {
    size_t openDuringCall = 0;
    // The handler runs inside the host call and sees the orders as they stand at that moment. A
    // count of 1 means that even an immediate answer would find its order.
    host_->setHandler(kActivity, "buyRuby", [&](const tide::HostCall&) {
        openDuringCall = PurchaseOrders::getInstance().openCount();
        return tide::HostReply{};
    });
    AndroidHelper::buyRuby("00000000000002", "ORDER-1");
    EXPECT_EQ(openDuringCall, 1u);
    EXPECT_TRUE(PurchaseOrders::getInstance().finish("00000000000002", "ORDER-1"));
}

// A plain TEST, because the fixture's harness would bring an engine with it.
TEST(AndroidHelperWithoutEngineTest, CallsDoNothingAndGettersAreEmpty) {
    ASSERT_EQ(tide::Engine::current(), nullptr);
    // The orders are shared by the whole process, so leftovers from earlier tests are cleared
    // before the count below.
    PurchaseOrders::getInstance().reset();
    EXPECT_EQ(AndroidHelper::getVersion(), "");
    EXPECT_EQ(AndroidHelper::getPackageName(), "");
    AndroidHelper::showExitGameDialog();
    AndroidHelper::showMoreGame();
    AndroidHelper::buyRuby("00000000000002", "ORDER-1");
    // No host took the order, so no answer may be accepted for it.
    EXPECT_EQ(PurchaseOrders::getInstance().openCount(), 0u);
}

}  // namespace
