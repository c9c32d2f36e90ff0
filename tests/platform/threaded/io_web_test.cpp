// Web downloads against a loopback server started here and file:// addresses; nothing else
// is ever contacted.
#include "platform/io/Web.h"

#include <gtest/gtest.h>

#include "support/HttpTestServer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{

using testsupport::HttpAnswer;

// Waits for something the worker or server does; the deadline only guards against a hang.
template <class Pred> bool WaitUntil(Pred pred)
{
    // The deadline uses steady_clock, so a change of the system's time neither shortens nor
    // stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!pred() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    // Asked once more, so a condition met during the last sleep still counts. The predicate
    // therefore runs again after it has turned true and must bear being repeated.
    return pred();
}

// Pumps until every request is delivered; the deadline only guards against a hang.
void PumpUntilIdle(eng::Web& web)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (web.Pending() > 0 && std::chrono::steady_clock::now() < deadline)
    {
        // Callbacks run here, on the test's own thread. One that sends a new request raises
        // Pending() again, and the loop goes on until that one is delivered too.
        web.Pump();
        std::this_thread::sleep_for(2ms);
    }
    // ASSERT_EQ returns from this helper, not from the test, so a caller carries on after a
    // failure here. It also needs a function returning void.
    ASSERT_EQ(web.Pending(), 0) << "requests did not finish";
}

eng::WebResponse FetchOne(eng::Web& web, const std::string& url)
{
    eng::WebResponse got;
    // Tells a callback that never ran from one that brought a failed response; in both cases
    // got.ok would be false.
    bool called = false;
    web.Download(url,
                 [&](const eng::WebResponse& r)
                 {
                     got = r;
                     called = true;
                 });
    PumpUntilIdle(web);
    EXPECT_TRUE(called) << url;
    return got;
}

// googletest builds a new fixture for each test, so the server's request counts and answers start
// afresh and a test may change them freely.
class WebTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Running());
        server.Set("/list.txt", {.body = "APP a b 1\nAPP c d 2\n", .contentType = "text/plain"});
        // The length is given because the bytes hold zeros; built from the literal alone, the
        // string would end at the first one and be empty.
        server.Set("/video.bin", {.body = std::string("\0\1\2\0\xff", 5), .contentType = "video/mp4"});
        // 5000 bytes lie above the 100, 1000 and 4000 byte limits that the tests set.
        server.Set("/big", {.generatedBytes = 5000});
        server.Set("/broken", {.body = std::string(100, 'v'), .resetAfter = 5});
        server.Set("/moved", {.status = 302, .headers = {{"Location", "/list.txt"}}});
        // Redirects to itself, so following it never reaches a final answer; the client has to
        // give up by itself.
        server.Set("/loop", {.status = 302, .headers = {{"Location", "/loop"}}});
        server.Set("/error", {.status = 500, .body = "oops", .contentType = "text/plain"});
        // A minute is longer than the deadlines of both waiting helpers, so a test that really
        // waited for this answer would fail rather than pass slowly.
        server.Set("/hang", {.delayMs = 60000});
    }

    testsupport::HttpTestServer server;
};

TEST_F(WebTest, TextAndBytesComeBackThroughPump)
{
    eng::Web web;
    eng::WebResponse text = FetchOne(web, server.Url("/list.txt"));
    EXPECT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.Text(), "APP a b 1\nAPP c d 2\n");
    EXPECT_TRUE(text.error.empty());

    eng::WebResponse bytes = FetchOne(web, server.Url("/video.bin"));
    EXPECT_TRUE(bytes.ok);
    // The zeros at the start and in the middle must survive, and 0xff must come back as 255.
    EXPECT_EQ(bytes.bytes, std::vector<std::uint8_t>({0, 1, 2, 0, 255}));

    EXPECT_EQ(FetchOne(web, server.Url("/moved")).Text(), "APP a b 1\nAPP c d 2\n");
}

TEST_F(WebTest, CallbacksRunOnlyInsidePumpOnTheCallingThread)
{
    eng::Web web;
    std::thread::id where;
    bool called = false;
    web.Download(server.Url("/list.txt"),
                 [&](const eng::WebResponse&)
                 {
                     where = std::this_thread::get_id();
                     called = true;
                 });
    // Give the worker ample time; without Pump nothing is delivered.
    ASSERT_TRUE(WaitUntil([&] { return server.Count("/hang") + server.Count("/list.txt") > 0; }));
    // The server having counted the request does not mean that its answer has reached the client;
    // the pause leaves time for that.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(called);
    // A request stays pending until its callback has run, even when its answer is already in.
    // PumpUntilIdle relies on this.
    EXPECT_EQ(web.Pending(), 1);
    PumpUntilIdle(web);
    EXPECT_TRUE(called);
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(WebTest, FailuresCarryAnErrorText)
{
    // The limits are chosen for the table: 300 ms cuts off /hang quickly, and 1000 bytes is too
    // little for the 5000 of /big.
    eng::Web web(eng::WebOptions{.connectTimeoutMs = 2000, .timeoutMs = 300, .maxBytes = 1000});
    // errorPart is a piece of the expected message. Where it is part of the address, the case
    // checks that the message names the address that failed.
    struct
    {
        std::string url;
        const char* errorPart;
    } cases[] = {
        {server.Url("/missing"), "HTTP 404"},
        {server.Url("/error"), "HTTP 500"},
        {server.Url("/hang"), "timed out"},
        {server.Url("/big"), "larger than 1000"},
        {server.Url("/broken"), "/broken"},
        {server.Url("/loop"), "/loop"},
        {"", "no address"},
        {"not a url at all", "not an http"},
        {"example.invalid/list.txt", "not an http"},
        {"http://[::1", "[::1"},
        {"ftp://127.0.0.1/x", "not an http"},
        {"file:///no/such/file/anywhere", "no/such"},
    };
    for (const auto& c : cases)
    {
        eng::WebResponse r = FetchOne(web, c.url);
        EXPECT_FALSE(r.ok) << c.url;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.url << ": " << r.error;
    }
    // An error reply still hands over its body.
    EXPECT_EQ(FetchOne(web, server.Url("/error")).Text(), "oops");
}

TEST_F(WebTest, PostSendsItsBodyAndTypeAndReadsTheAnswer)
{
    // The handler compares with upper-case POST while the request below says "post", so a 201 also
    // shows that the method was put in upper case before it was sent.
    server.Handle("/scores", [](const testsupport::HttpRequestSeen& r)
                  { return HttpAnswer{.status = r.method == "POST" ? 201 : 405, .body = "got " + r.body}; });
    eng::Web web;
    eng::WebResponse got;
    web.Send({.url = server.Url("/scores"), .method = "post", .body = R"({"score":30})"},
             [&](const eng::WebResponse& r) { got = r; });
    PumpUntilIdle(web);
    EXPECT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.status, 201);
    EXPECT_EQ(got.Text(), R"(got {"score":30})");
    EXPECT_EQ(got.contentType, "application/json");
    // Stops the test when nothing arrived, because back() on an empty list is undefined.
    ASSERT_EQ(server.Count("/scores"), 1);
    EXPECT_EQ(server.Seen().back().body, R"({"score":30})");

    // Whether this file exists depends on the machine, so the result is not checked; the answer to
    // the POST below overwrites it.
    eng::WebResponse file = FetchOne(web, "file:///tmp/x");
    web.Send({.url = "file:///tmp/x", .method = "POST", .body = "x"}, [&](const eng::WebResponse& r) { file = r; });
    PumpUntilIdle(web);
    EXPECT_FALSE(file.ok);
    EXPECT_NE(file.error.find("cannot send"), std::string::npos) << file.error;
}

TEST_F(WebTest, ARequestCanOnlyTightenTheLimits)
{
    // 1500 ms lies between the request's 200 ms and the client's 5000 ms, so a timeout here can
    // only come from the request's own limit.
    server.Set("/slow", {.body = "late", .delayMs = 1500});
    eng::Web web(eng::WebOptions{.timeoutMs = 5000, .maxBytes = 4000});
    // The smaller of the two limits counts. For the 5000 bytes of /big, a request limit of 100
    // gives 100, while 1u << 30 leaves the client's 4000 in force. The last case asks for a longer
    // timeout and still succeeds, its 20 bytes being under 100.
    struct
    {
        eng::WebRequest request;
        const char* errorPart; // null: succeeds
    } cases[] = {
        {{.url = server.Url("/slow"), .timeoutMs = 200}, "timed out"},
        {{.url = server.Url("/big"), .maxBytes = 100}, "larger than 100"},
        {{.url = server.Url("/big"), .maxBytes = 1u << 30}, "larger than 4000"},
        {{.url = server.Url("/list.txt"), .timeoutMs = 60000, .maxBytes = 100}, nullptr},
    };
    for (auto& c : cases)
    {
        eng::WebResponse got;
        web.Send(c.request, [&](const eng::WebResponse& r) { got = r; });
        PumpUntilIdle(web);
        if (!c.errorPart)
        {
            EXPECT_TRUE(got.ok) << got.error;
            continue;
        }
        EXPECT_FALSE(got.ok) << c.request.url;
        // A transfer cut off by a limit hands over no partial body, unlike an HTTP error reply,
        // which keeps its body.
        EXPECT_TRUE(got.bytes.empty()) << c.request.url;
        EXPECT_NE(got.error.find(c.errorPart), std::string::npos) << got.error;
    }
}

TEST_F(WebTest, ASlowAnswerDoesNotHoldBackAQuickOne)
{
    server.Set("/slow", {.body = "late", .delayMs = 1200});
    eng::Web web;
    std::vector<std::string> order;
    // Sent first and to the same server as the quick one, so the expected order needs two
    // transfers to one host to run at once.
    web.Download(server.Url("/slow"), [&](const eng::WebResponse& r) { order.push_back(r.Text()); });
    web.Download(server.Url("/list.txt"), [&](const eng::WebResponse&) { order.push_back("quick"); });
    PumpUntilIdle(web);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "quick");
    EXPECT_EQ(order[1], "late");
}

TEST_F(WebTest, FileAddressesAreRead)
{
    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path file = fs::temp_directory_path() / ("tovara-web-" + std::to_string(::getpid()));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the download reads it.
    std::ofstream(file) << "local list";
    eng::Web web;
    eng::WebResponse r = FetchOne(web, "file://" + file.string());
    fs::remove(file);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.Text(), "local list");
}

TEST_F(WebTest, RetryFromInsideACallbackIsServedOnALaterPump)
{
    // The cross-promotion downloader asks again at once from its failure callback.
    eng::Web web;
    int attempts = 0;
    // A named std::function captured by reference, so that the callback can pass itself on to the
    // next request; it has to live until the last answer is delivered.
    std::function<void(const eng::WebResponse&)> retry = [&](const eng::WebResponse& r)
    {
        ++attempts;
        if (!r.ok && attempts < 5)
            web.Download(server.Url("/missing"), retry);
    };
    web.Download(server.Url("/missing"), retry);
    // This returns as soon as Pending() is zero, so a request sent from a callback must be counted
    // before that Pump ends, or attempts would stop at 1.
    PumpUntilIdle(web);
    EXPECT_EQ(attempts, 5);
    EXPECT_EQ(server.Count("/missing"), 5);
}

TEST_F(WebTest, OnlyAFailureAnotherTryCouldMendIsAskedAgain)
{
    server.Set("/unavailable", {.status = 503});
    server.Set("/too-large", {.status = 413});
    // The server asks for a wait of 60 s, far beyond the 40 ms maxDelayMs below; the table expects
    // no second request.
    server.Set("/throttled", {.status = 429, .headers = {{"Retry-After", "60"}}});
    int flaky = 0;
    // Requests one and two get a 503 and the third the body, so three attempts are just enough.
    server.Handle("/flaky", [&flaky](const testsupport::HttpRequestSeen&)
                  { return ++flaky < 3 ? HttpAnswer{.status = 503} : HttpAnswer{.body = "at last"}; });
    eng::Web web(eng::WebOptions{.connectTimeoutMs = 2000, .timeoutMs = 2000});
    // attempts includes the first request: 3 means at most two repeats. The delays are tiny to
    // keep the test quick.
    const eng::WebRetry retry{.attempts = 3, .firstDelayMs = 10, .maxDelayMs = 40};
    // An empty maxBytes leaves the limit to the client. Each path stands in the table once,
    // because the server's count for a path adds up over the whole test.
    struct
    {
        std::string path;
        int requests;
        bool ok;
        std::optional<std::size_t> maxBytes;
    } cases[] = {
        {"/error", 3, false},     {"/unavailable", 3, false}, {"/broken", 3, false},
        {"/flaky", 3, true},      {"/missing", 1, false},     {"/too-large", 1, false},
        {"/throttled", 1, false}, {"/big", 1, false, 100},    {"/list.txt", 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        eng::WebResponse got;
        int calls = 0;
        web.Send({.url = server.Url(c.path), .maxBytes = c.maxBytes, .retry = retry},
                 [&](const eng::WebResponse& r)
                 {
                     got = r;
                     ++calls;
                 });
        PumpUntilIdle(web);
        // Failures that are tried again are not reported; the callback gets the final outcome
        // alone.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got.ok, c.ok) << got.error;
        EXPECT_EQ(got.attempts, c.requests);
        EXPECT_EQ(server.Count(c.path), c.requests);
    }
    EXPECT_EQ(FetchOne(web, "file:///no/such/file/anywhere").attempts, 1);
}

TEST_F(WebTest, EachRetryWaitsLongerThanTheLast)
{
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> times;
    server.Handle("/down",
                  [&](const testsupport::HttpRequestSeen&)
                  {
                      // The handler runs while the test's thread is pumping, so the list of times
                      // is shared between threads.
                      std::lock_guard lock(mutex);
                      times.push_back(std::chrono::steady_clock::now());
                      return HttpAnswer{.status = 503};
                  });
    eng::Web web;
    eng::WebResponse got;
    web.Send({.url = server.Url("/down"), .retry = {.attempts = 4, .firstDelayMs = 100, .maxDelayMs = 300}},
             [&](const eng::WebResponse& r) { got = r; });
    PumpUntilIdle(web);
    EXPECT_EQ(got.attempts, 4);
    // Taken after the pumping is over; held during it, the lock would block the handler and no
    // request would be answered.
    std::lock_guard lock(mutex);
    // Four requests give three waits, and the loop below reads up to index 3.
    ASSERT_EQ(times.size(), 4u);
    // Each wait is at least half its step (the rest is random): 100, 200, then the 300 cap.
    const int least[] = {50, 100, 150};
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(times[static_cast<std::size_t>(i) + 1] - times[static_cast<std::size_t>(i)],
                  std::chrono::milliseconds(least[i]))
            << "wait " << i;
}

TEST_F(WebTest, AHangingServiceHoldsUpNoOther)
{
    testsupport::HttpTestServer other;
    other.Set("/hang", {.delayMs = 60000});
    // 30 s outlasts the 10 s waits below, so no hanging request can time out and free its thread
    // during the test.
    eng::Web web(eng::WebOptions{.timeoutMs = 30000});
    int hangsAnswered = 0;
    // Three requests go to each service, yet the wait below expects exactly two to arrive at each
    // server: the third stays queued behind them.
    for (int i = 0; i < 3; ++i)
    {
        web.Send({.url = server.Url("/hang"), .queue = "remote-config"},
                 [&](const eng::WebResponse&) { ++hangsAnswered; });
        web.Send({.url = other.Url("/hang"), .queue = "cross-promotion"},
                 [&](const eng::WebResponse&) { ++hangsAnswered; });
    }
    ASSERT_TRUE(WaitUntil([&] { return server.Count("/hang") == 2 && other.Count("/hang") == 2; }))
        << "every service's own threads are busy";
    bool boards = false, byHost = false;
    // Goes to the same server as the hanging "remote-config" requests, so what keeps it free of
    // them is its own queue name.
    web.Send({.url = server.Url("/list.txt"), .queue = "leaderboard"},
             [&](const eng::WebResponse& r) { boards = r.ok; });
    testsupport::HttpTestServer third;
    third.Set("/list.txt", {.body = "x"});
    // Names no queue; a server of its own is what sets it apart from the hanging ones.
    web.Download(third.Url("/list.txt"), [&](const eng::WebResponse& r) { byHost = r.ok; });
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            // The condition has to pump by itself, since the two flags are set by callbacks that
            // run only inside Pump.
            web.Pump();
            return boards && byHost;
        }))
        << "a quick service waited for the hanging ones";
    EXPECT_EQ(hangsAnswered, 0);
}

TEST_F(WebTest, ACancelledRetryIsNotAskedAgain)
{
    eng::Web web;
    bool called = false;
    // The first wait is between 100 and 200 ms, half of it being random, so the cancel after 50 ms
    // falls inside it.
    const auto id = web.Send({.url = server.Url("/error"), .retry = {.attempts = 5, .firstDelayMs = 200}},
                             [&](const eng::WebResponse&) { called = true; });
    ASSERT_TRUE(WaitUntil([&] { return server.Count("/error") == 1; }));
    std::this_thread::sleep_for(50ms); // the first answer is in; the second request waits
    web.Cancel(id);
    PumpUntilIdle(web);
    // Longer than the whole 200 ms wait, so a repeat that outlived the cancel would show up in the
    // server's count.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(called);
    EXPECT_EQ(server.Count("/error"), 1);
}

TEST_F(WebTest, CancelledRequestsNeverCallBack)
{
    eng::Web web(eng::WebOptions{.timeoutMs = 10000});
    bool hangCalled = false;
    bool queuedCalled = false;
    bool laterCalled = false;
    const auto hang = web.Download(server.Url("/hang"), [&](const eng::WebResponse&) { hangCalled = true; });
    const auto queued = web.Download(server.Url("/list.txt"), [&](const eng::WebResponse&) { queuedCalled = true; });
    // Same address as the cancelled request before it, which shows that Cancel goes by id and not
    // by address.
    web.Download(server.Url("/list.txt"), [&](const eng::WebResponse&) { laterCalled = true; });
    // Nothing has been pumped yet, so the callback cannot have run, however far the worker has got
    // with the request.
    web.Cancel(queued);
    // Waits until the server has the request, so that the cancel meets a running transfer and not
    // a queued one.
    ASSERT_TRUE(WaitUntil([&] { return server.Count("/hang") > 0; }));
    web.Cancel(hang); // aborts the running transfer long before its timeout
    PumpUntilIdle(web);
    EXPECT_FALSE(hangCalled);
    EXPECT_FALSE(queuedCalled);
    EXPECT_TRUE(laterCalled);
}

TEST_F(WebTest, DestroyingTheDownloaderAbortsATransferInProgress)
{
    // Declared outside the block so that it outlives the client and can be checked after the
    // client is destroyed.
    bool called = false;
    {
        eng::Web web(eng::WebOptions{.timeoutMs = 60000});
        web.Download(server.Url("/hang"), [&](const eng::WebResponse&) { called = true; });
        ASSERT_TRUE(WaitUntil([&] { return server.Count("/hang") > 0; }));
    } // must not wait out the minute
    EXPECT_FALSE(called);
}

} // namespace
