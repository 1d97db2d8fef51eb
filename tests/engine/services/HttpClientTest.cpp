/*
 * Drives the HTTP client against a loopback server that runs inside the test process. Requests are
 * sent from the test's thread, answers gather in the client, and their handlers run when that
 * thread calls dispatchResponses. The helpers split along that line: waitFor watches a condition
 * without dispatching, while pumpUntil and fetch dispatch until the answer is in. Each test gets
 * its own server with the same set of pages, and builds its clients from shared settings with a
 * small body cap, apart from the one that looks at the defaults.
 */
#include "engine/services/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"

namespace tide {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// 65536 bytes, the number the over-cap error texts below must contain.
constexpr size_t kTestBodyCap = 64 * 1024;
const std::string kPage = "hello, world";

// Waits, without dispatching, until `done` holds; false after 10 s.
bool waitFor(const std::function<bool()>& done) {
    auto deadline = Clock::now() + 10s;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Runs the frame loop's part: dispatch, short sleep, until `done` or 10 s.
bool pumpUntil(HttpClient& client, const std::function<bool()>& done) {
    auto deadline = Clock::now() + 10s;
    for (;;) {
        // Dispatching comes before the check and the deadline, so an answer delivered in the last
        // round still counts as success.
        client.dispatchResponses();
        if (done()) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
}

// Sends one request and pumps until its handler has run.
std::optional<HttpResponse> fetch(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> result;
    client.send(std::move(request),
                [&](HttpClient&, const HttpResponse& response) { result = response; });
    // The outcome of the pump is not needed here: if the deadline passes first, the result is
    // still empty and the caller sees nullopt.
    pumpUntil(client, [&] { return result.has_value(); });
    return result;
}

// The tag travels with the request and comes back in the response, where tests use it to tell
// answers apart.
HttpRequest get(const std::string& url, const std::string& tag = "test") {
    HttpRequest request;
    request.url = url;
    request.tag = tag;
    return request;
}

// A port on 127.0.0.1 that nothing listens on: bound, then closed.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port field asks the system to pick a free port, which getsockname then reads
    // back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order and has to be converted before it goes into a URL.
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A proxy from the environment must not stand between us and loopback.
        ::setenv("no_proxy", "127.0.0.1", 1);
        // GoogleTest runs this once before the suite's first fixture is built, so it precedes the
        // clients made here.
        HttpClient::globalInit();
    }

    // A new fixture is built for each test, so the server's counts of hanging connections start
    // afresh and a test can wait for exactly 1.
    HttpClientTest() {
        server.setPage("/page", "200 OK", kPage);
        server.setPage("/missing", "404 Not Found", "no such page");
        server.setPage("/broken", "500 Internal Server Error", "server fault");
        server.setPage("/empty", "200 OK", "");
        // Four times the test cap, 262144 bytes: too big for testSettings but under the client's
        // default limit, which the last test relies on.
        const std::string big(kTestBodyCap * 4, 'x');
        server.setPage("/big", "200 OK", big);
        server.setUnannouncedPage("/big-unannounced", "200 OK", big);
        server.setRedirect("/redirect", "/page");
        server.setRedirect("/loop", "/loop");
        server.setRedirect("/to-ftp", "ftp://127.0.0.1:1/");
        server.setEcho("/echo");
        server.setHanging("/hang");
    }

    // ASSERT macros return from the function and so cannot be used in a constructor; a fatal
    // failure here also keeps the test body from running.
    void SetUp() override { ASSERT_NE(server.port(), 0) << "test server did not start"; }

    static HttpClient::Settings testSettings() {
        HttpClient::Settings settings;
        settings.maxBodyBytes = kTestBodyCap;
        return settings;
    }

    // As a fixture member the server outlives the clients that are local to the test bodies.
    test::LoopbackHttpServer server;
};

struct PageCase {
    const char* path;
    bool succeeded;
    long status;  // -1: not checked
    std::string body;
    const char* errorHas;  // "" when the error text must be empty
};

TEST_F(HttpClientTest, ResponseReportsStatusBodyAndOutcome) {
    // An error status such as 404 is a failure that still carries its body, whereas a transfer
    // given up part way leaves the body empty. The redirect row expects the status and body of the
    // target page.
    const std::vector<PageCase> cases = {
        {"/page", true, 200, kPage, ""},
        {"/empty", true, 200, "", ""},
        {"/missing", false, 404, "no such page", "404"},
        {"/broken", false, 500, "server fault", "500"},
        // Over the cap: a failure with no body, never a cut-off success.
        {"/big", false, -1, "", "larger than the limit of 65536 bytes"},
        {"/big-unannounced", false, -1, "", "larger than the limit of 65536 bytes"},
        {"/redirect", true, 200, kPage, ""},
        {"/loop", false, -1, "", "redirect"},
        {"/to-ftp", false, -1, "", "\"ftp\" not supported"},
    };
    // One client serves the whole table, so a failed row must not disturb the request that follows
    // it.
    HttpClient client(testSettings());
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<HttpResponse> response = fetch(client, get(server.url(c.path), c.path));
        ASSERT_TRUE(response.has_value());
        EXPECT_EQ(response->tag, c.path);
        EXPECT_EQ(response->succeeded, c.succeeded);
        // Rows with -1 leave the status open, because the transfer ended for a reason other than
        // the server's final answer.
        if (c.status >= 0) {
            EXPECT_EQ(response->statusCode, c.status);
        }
        EXPECT_EQ(response->body, c.body);
        if (*c.errorHas) {
            EXPECT_NE(response->errorText.find(c.errorHas), std::string::npos)
                << response->errorText;
        } else {
            EXPECT_EQ(response->errorText, "");
        }
    }
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, UnreachableOrForbiddenAddressesFailWithErrorText) {
    // The addresses fail for different reasons: no listener, two schemes that are refused, a port
    // that is not a number, and no address at all. Each must still produce a response, with status
    // 0 because no HTTP answer came.
    const std::vector<std::string> urls = {
        "http://127.0.0.1:" + std::to_string(closedPort()) + "/page",  // refused
        "file:///etc/hostname",
        "ftp://127.0.0.1:" + std::to_string(server.port()) + "/",
        "http://127.0.0.1:notaport/",
        "",
    };
    HttpClient client(testSettings());
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> response = fetch(client, get(url));
        ASSERT_TRUE(response.has_value());
        EXPECT_FALSE(response->succeeded);
        EXPECT_EQ(response->statusCode, 0);
        EXPECT_EQ(response->body, "");
        EXPECT_NE(response->errorText, "");
    }
}

TEST_F(HttpClientTest, AddressWithSurroundingBlanksIsFetched) {
    HttpClient client(testSettings());
    // One blank on each side of a valid address must not turn it into a malformed one.
    std::optional<HttpResponse> response = fetch(client, get(" " + server.url("/page") + " "));
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->succeeded) << response->errorText;
    EXPECT_EQ(response->body, kPage);
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaders) {
    HttpClient client(testSettings());
    HttpRequest request = get(server.url("/echo"));
    request.method = HttpRequest::Method::Post;
    request.body = "a=1&b=two";
    request.headers = {"X-Game: zorpix"};
    std::optional<HttpResponse> response = fetch(client, request);
    ASSERT_TRUE(response.has_value());
    ASSERT_TRUE(response->succeeded) << response->errorText;
    const std::string& echoed = response->body;
    // rfind with position 0 tries a match at the very start and nowhere else, so this is a "starts
    // with" test on the request line.
    EXPECT_EQ(echoed.rfind("POST /echo HTTP/1.1\r\n", 0), 0u) << echoed;
    EXPECT_NE(echoed.find("\r\nX-Game: zorpix\r\n"), std::string::npos);
    // The body "a=1&b=two" has 9 characters. The line breaks on both sides make the search match a
    // whole header line and not part of a longer one.
    EXPECT_NE(echoed.find("\r\nContent-Length: 9\r\n"), std::string::npos);
    EXPECT_EQ(echoed.substr(echoed.size() - 9), "a=1&b=two");

    // The same client is used again without a body or method set, so nothing of the POST may carry
    // over into this GET.
    std::optional<HttpResponse> plain = fetch(client, get(server.url("/echo")));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->body.rfind("GET /echo HTTP/1.1\r\n", 0), 0u) << plain->body;
}

TEST_F(HttpClientTest, SilentServerFailsAtTheTotalTimeout) {
    HttpClient::Settings settings = testSettings();
    // Well below the 10 s limit in fetch, so the client's own time-out is what ends the request.
    settings.totalTimeoutSeconds = 0.5;
    HttpClient client(settings);
    std::optional<HttpResponse> response = fetch(client, get(server.url("/hang")));
    ASSERT_TRUE(response.has_value()) << "no response before the test's deadline";
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->statusCode, 0);
    EXPECT_NE(response->errorText.find("timed out"), std::string::npos) << response->errorText;
    // The server notices the closed connection some time after the client has answered, so the
    // count is waited for instead of read once.
    EXPECT_TRUE(waitFor([&] { return server.hangingClosedByClient() == 1; }));
}

TEST_F(HttpClientTest, HandlerRunsOnlyInsideDispatchOnTheCallingThread) {
    HttpClient client(testSettings());
    // Atomic, so that a handler run by mistake on another thread would be counted without a data
    // race.
    std::atomic<int> calls{0};
    std::thread::id handlerThread;
    client.send(get(server.url("/page")), [&](HttpClient&, const HttpResponse&) {
        handlerThread = std::this_thread::get_id();
        ++calls;
    });
    // waitFor does not dispatch, so the answer stays queued and the next check can show that the
    // handler has not run.
    ASSERT_TRUE(waitFor([&] { return client.readyCount() == 1; }));
    EXPECT_EQ(calls, 0) << "the handler ran before dispatchResponses";

    client.dispatchResponses();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    EXPECT_EQ(client.readyCount(), 0u);
    EXPECT_EQ(client.pendingCount(), 0u);

    // The client belongs to the thread that made it: other threads are refused.
    HttpClient::RequestId fromOtherThread = 1;
    // Joining at once finishes the thread's writes before they are read, and means the two threads
    // do not use the client at the same time.
    std::thread([&] {
        fromOtherThread = client.send(get(server.url("/page")), nullptr);
        client.dispatchResponses();
    }).join();
    EXPECT_EQ(fromOtherThread, 0u);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, FailureDeliveredLaterEvenWhenTheClientCannotTry) {
    // A request that fails before any transfer still answers through dispatch.
    HttpClient client(testSettings());
    bool called = false;
    // The empty address is refused early, yet the handler must not run inside send: callers may
    // rely on send returning first.
    client.send(get(""), [&](HttpClient&, const HttpResponse&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(pumpUntil(client, [&] { return called; }));
}

TEST_F(HttpClientTest, HandlerMaySendTheNextRequest) {
    HttpClient client(testSettings());
    std::vector<std::string> seen;
    client.send(get(server.url("/missing"), "first"), [&](HttpClient& self,
                                                          const HttpResponse& response) {
        seen.push_back(response.tag);
        // Sending from inside a handler adds a request while the client is delivering responses.
        // The pending count must take in the new request and fall to 0 once it is answered.
        self.send(get(server.url("/page"), "second"), [&](HttpClient&, const HttpResponse& next) {
            seen.push_back(next.tag + ":" + next.body);
        });
    });
    ASSERT_TRUE(pumpUntil(client, [&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second:" + kPage}));
    EXPECT_EQ(client.pendingCount(), 0u);
}

struct Owner {
    bool called = false;
};

TEST_F(HttpClientTest, ResponseForAGoneOwnerIsDropped) {
    HttpClient client(testSettings());
    // Not make_shared: the owner's memory must go when the owner does, so a
    // handler called after that is a use after free the sanitizer reports.
    std::shared_ptr<Owner> kept(new Owner);
    std::shared_ptr<Owner> gone(new Owner);
    int calls = 0;
    // The braced list holds copies of both pointers, which keep the owners alive until the loop
    // ends. That is why the reset comes after the loop and not inside it.
    for (const std::shared_ptr<Owner>& owner : {kept, gone}) {
        // The handler gets a raw pointer because capturing the shared one would itself keep the
        // owner alive.
        Owner* target = owner.get();
        client.send(
            get(server.url("/page")),
            [target, &calls](HttpClient&, const HttpResponse&) {
                target->called = true;
                ++calls;
            },
            owner);
    }
    gone.reset();
    // A dropped response runs no handler that could report it, so the pending count is what tells
    // that both requests are finished.
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pendingCount() == 0; }));
    EXPECT_TRUE(kept->called);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CancelDropsTheHandlerAndAbortsTheTransfer) {
    HttpClient::Settings settings = testSettings();
    // Longer than the 10 s that waitFor allows, so a connection seen closing within that time was
    // closed by the cancel and not by a time-out.
    settings.connectTimeoutSeconds = settings.totalTimeoutSeconds = 30;
    HttpClient client(settings);
    int calls = 0;
    auto count = [&](HttpClient&, const HttpResponse&) { ++calls; };

    // In flight on a silent server: the connection is closed at once.
    HttpClient::RequestId hanging = client.send(get(server.url("/hang")), count);
    ASSERT_TRUE(waitFor([&] { return server.hangingOpen() == 1; }));
    client.cancel(hanging);
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_TRUE(waitFor([&] { return server.hangingClosedByClient() == 1; }));

    // Already answered but not yet dispatched.
    HttpClient::RequestId answered = client.send(get(server.url("/page")), count);
    ASSERT_TRUE(waitFor([&] { return client.readyCount() == 1; }));
    client.cancel(answered);
    client.cancel(answered);  // twice, and an unknown id: both ignored
    client.cancel(987654);

    // Cancelled by an earlier handler of the same dispatch.
    HttpClient::RequestId second = 0;
    client.send(get(server.url("/page")), [&](HttpClient& self, const HttpResponse&) {
        ++calls;
        self.cancel(second);
    });
    second = client.send(get(server.url("/page")), count);
    // Three, not two: the answered request cancelled above still sits in the ready queue until the
    // next dispatch, next to the two new ones.
    ASSERT_TRUE(waitFor([&] { return client.readyCount() == 3; }));
    client.dispatchResponses();
    // The first handler made the one call. The response cancelled before the dispatch and the one
    // cancelled during it added nothing.
    EXPECT_EQ(calls, 1);

    // cancelAll forgets everything, queued or in flight.
    client.send(get(server.url("/hang")), count);
    client.send(get(server.url("/page")), count);
    client.cancelAll();
    EXPECT_EQ(client.pendingCount(), 0u);
    // A request sent after cancelAll must work as usual. It alone raises the count from 1 to 2.
    client.send(get(server.url("/page")), count);
    ASSERT_TRUE(pumpUntil(client, [&] { return client.pendingCount() == 0; }));
    EXPECT_EQ(calls, 2);
}

TEST_F(HttpClientTest, DestructorAbortsATransferInFlight) {
    HttpClient::Settings settings = testSettings();
    settings.connectTimeoutSeconds = settings.totalTimeoutSeconds = 30;
    bool called = false;
    auto client = std::make_unique<HttpClient>(settings);
    client->send(get(server.url("/hang")),
                 [&](HttpClient&, const HttpResponse&) { called = true; });
    client->send(get(server.url("/page")),
                 [&](HttpClient&, const HttpResponse&) { called = true; });
    // Both conditions hold together when one transfer is still in flight and the other is answered
    // but not dispatched, so the destructor meets both states at once.
    ASSERT_TRUE(waitFor([&] { return server.hangingOpen() == 1 && client->readyCount() == 1; }));

    auto before = Clock::now();
    client.reset();
    // Far below the 30 s time-out: the transfer was aborted, not waited out.
    EXPECT_LT(Clock::now() - before, 5s);
    EXPECT_FALSE(called);
    EXPECT_TRUE(waitFor([&] { return server.hangingClosedByClient() == 1; }));
}

TEST_F(HttpClientTest, FailureIsLoggedWithTheResponseCode) {
    std::vector<std::string> warnings;
    {
        // The capture encloses the client's scope, so messages logged while the client is
        // destroyed are recorded before the lines are read.
        test::LogCapture log(LogLevel::Warning);
        {
            HttpClient client(testSettings());
            fetch(client, get(server.url("/page"), "fine"));
            fetch(client, get(server.url("/missing"), "GET test1"));
        }
        for (const auto& line : log.lines())
            if (line.level == LogLevel::Warning && line.tag == "HTTP")
                warnings.push_back(line.text);
    }
    // Two requests and one warning: the successful "fine" request must not be logged at this
    // level.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("GET test1"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("response code: 404"), std::string::npos) << warnings[0];
}

TEST_F(HttpClientTest, SettingsApplyToRequestsSentAfterwards) {
    // Built without testSettings to check the defaults: 5 s to connect, 10 s in total and a body
    // cap of 1048576 bytes.
    HttpClient client;
    EXPECT_EQ(client.settings().connectTimeoutSeconds, 5.0);
    EXPECT_EQ(client.settings().totalTimeoutSeconds, 10.0);
    EXPECT_EQ(client.settings().maxBodyBytes, size_t(1) << 20);

    std::optional<HttpResponse> big = fetch(client, get(server.url("/big")));
    ASSERT_TRUE(big.has_value());
    EXPECT_TRUE(big->succeeded) << "256 KiB is under the default cap";
    // The same page and client give the opposite outcome once the cap drops from 1 MiB to 64 KiB.
    client.setMaxBodyBytes(kTestBodyCap);
    big = fetch(client, get(server.url("/big")));
    ASSERT_TRUE(big.has_value());
    EXPECT_FALSE(big->succeeded);
}

}  // namespace
}  // namespace tide
