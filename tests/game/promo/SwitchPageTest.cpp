#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/services/HttpClient.h"
#include "engine/widgets/Menu.h"
#include "platform/HostConfig.h"
#include "profile/GameGroup.h"
#include "screens/GameTitle.h"
#include "support/GameHarness.h"
#include "support/LoopbackHttpServer.h"

namespace {

constexpr const char* kPageName = "/switch/android_mm_vorkit_1.0.1.html";

struct PageCase {
    const char* name;
    const char* status;
    std::string body;
    bool hangs;
    bool moreGames;
};

// The switch page fetched at start from a server on 127.0.0.1, the folder
// named by the host configuration, answered while frames go on.
class SwitchPageServer : public ::testing::TestWithParam<PageCase> {
  protected:
    static void SetUpTestSuite() { ::setenv("no_proxy", "127.0.0.1", 1); }

    SwitchPageServer() {
        HostConfig config;
        config.switchPageFolder = server.url("/switch") + " ";
        HostConfig::install(config);
        h.usePack();
        h.runNewScene();
        // A page that never comes gives up soon: the game never waits on it.
        h.engine().http().setTotalTimeout(1.0);
        h.engine().http().setConnectTimeout(1.0);
    }
    // Frames until the request is answered (or given up), at most 10 s of
    // wall time; the count of frames stepped.
    int framesUntilAnswered() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int frames = 0;
        while (h.engine().http().pendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            h.frames(1);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }

    tide::test::LoopbackHttpServer server;
    zorpix::test::GameHarness h;
};

TEST_P(SwitchPageServer, TheMoreGamesSwitchFollowsThePage) {
    const PageCase& c = GetParam();
    ASSERT_NE(server.port(), 0);
    if (c.hangs)
        server.setHanging(kPageName);
    else
        server.setPage(kPageName, c.status, c.body);
    GameGroup* group = GameGroup::createGameGroup();
    group->postUrl();
    EXPECT_FALSE(group->needMoreGames()) << "nothing before the answer";
    const int frames = framesUntilAnswered();
    EXPECT_GT(frames, 0) << "the answer came in a later frame, never inside postUrl";
    EXPECT_EQ(h.engine().http().pendingCount(), 0u);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(group->needMoreGames(), c.moreGames);

    // The carrot bar built now shows the more-games button as the page says.
    GameTitle* bar = GameTitle::create(3);
    ASSERT_NE(bar, nullptr);
    tide::Menu* menu = nullptr;
    for (const auto& child : bar->getChildren())
        if (auto* m = dynamic_cast<tide::Menu*>(child.get())) menu = m;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildByTag(GameTitle::kMoreGamesTag) != nullptr, c.moreGames);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SwitchPageServer,
    ::testing::Values(
        PageCase{"UpperCaseOn", "200 OK", "<html><p>MoreGames=1;</p></html>", false, true},
        PageCase{"ValueRunsToTheEnd", "200 OK", "ads moregames=1", false, true},
        PageCase{"Off", "200 OK", "moregames=0;rate=1;", false, false},
        PageCase{"Empty", "200 OK", "", false, false},
        PageCase{"NotFound", "404 Not Found", "moregames=1;", false, false},
        PageCase{"ServerError", "500 Internal Server Error", "moregames=1;", false, false},
        PageCase{"NeverAnswers", "", "", true, false},
        // Over the client's cap: refused whole, never read in part.
        PageCase{"HugeBody", "200 OK", "moregames=1;" + std::string(3 << 20, 'x'), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
