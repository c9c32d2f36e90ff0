// Web downloads against a loopback server started here and file:// addresses; nothing else
// is ever contacted.
#include "platform/io/Web.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{

// A tiny HTTP server on 127.0.0.1 with a fixed reply per path. "/hang" accepts and never answers.
class LoopbackServer
{
  public:
    // Binding to port 0 lets the system pick a free port, which getsockname then reads back. If
    // bind or listen fails, m_port stays 0 and no thread starts; Running() reports that. The
    // thread comes last because Serve needs the listening socket.
    explicit LoopbackServer(std::map<std::string, std::string> replies) : m_replies(std::move(replies))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // The server thread sees m_stop within about 20 ms, when its poll times out. It must be joined
    // before the sockets are closed, because until then it still uses m_listen and may add to
    // m_held. After a failed bind there is no thread to join.
    ~LoopbackServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int fd : m_held)
            ::close(fd);
        ::close(m_listen);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Counted once the request has been read and before any reply, so a test can also wait for a
    // "/hang" request to arrive.
    int Requests() const { return m_requests; }
    bool Running() const { return m_port != 0; }

    // The length comes from body.size(), so bodies with zero bytes are sent whole. "Connection:
    // close" matches Serve, which answers one request per connection.
    static std::string Reply(int status, const std::string& body)
    {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

  private:
    void Serve()
    {
        while (!m_stop)
        {
            pollfd p{m_listen, POLLIN, 0};
            // The short timeout is what lets the loop look at m_stop again while no client
            // connects.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::string request;
            char buf[1024];
            // A request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers, or until the client closes or an error occurs.
            while (request.find("\r\n\r\n") == std::string::npos)
            {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            ++m_requests;
            // For "GET /list.txt HTTP/1.1" the first space is at 3, so start is 4; the next space
            // is at 13, which gives the 9 characters of "/list.txt".
            const std::size_t start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            if (path == "/hang")
            {
                // The socket stays open, so the client sees neither data nor a close. The
                // destructor closes it, and the loop goes on serving others meanwhile.
                m_held.push_back(fd);
                continue;
            }
            auto it = m_replies.find(path);
            // Unknown paths get a 404. MSG_NOSIGNAL matters below: a client that has already hung
            // up would otherwise raise SIGPIPE and end the test program.
            const std::string reply = it != m_replies.end() ? it->second : Reply(404, "no such page");
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(fd);
        }
    }

    std::map<std::string, std::string> m_replies;
    int m_listen = -1;
    int m_port = 0;
    // This flag and the counter are shared between the test's thread and the server thread, hence
    // atomic.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::vector<int> m_held;
    std::thread m_thread;
};

// Waits for something the worker or server does; the deadline only guards against a hang.
template <class Pred> bool WaitUntil(Pred pred)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!pred() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    // Asked once more, so a condition met during the last sleep still counts.
    return pred();
}

// Pumps until every request is delivered; the deadline only guards against a hang.
void PumpUntilIdle(eng::Web& web)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (web.Pending() > 0 && std::chrono::steady_clock::now() < deadline)
    {
        web.Pump();
        std::this_thread::sleep_for(2ms);
    }
    // A failed ASSERT returns from this helper only; the calling test carries on, so callers check
    // their own results as well.
    ASSERT_EQ(web.Pending(), 0) << "requests did not finish";
}

eng::WebResponse FetchOne(eng::Web& web, const std::string& url)
{
    eng::WebResponse got;
    bool called = false;
    web.Download(url,
                 [&](const eng::WebResponse& r)
                 {
                     // The response is copied because the reference belongs to the callback, while
                     // the caller needs the data after it has returned.
                     got = r;
                     called = true;
                 });
    PumpUntilIdle(web);
    EXPECT_TRUE(called) << url;
    return got;
}

class WebTest : public ::testing::Test
{
  protected:
    // Every test gets its own server, so request counts start at zero. The explicit length 5 keeps
    // the zero bytes of "/video.bin", which a plain literal would lose at the first one. "/broken"
    // promises 100 bytes and closes after 5.
    WebTest()
        : server({{"/list.txt", LoopbackServer::Reply(200, "APP a b 1\nAPP c d 2\n")},
                  {"/video.bin", LoopbackServer::Reply(200, std::string("\0\1\2\0\xff", 5))},
                  {"/big", LoopbackServer::Reply(200, std::string(5000, 'x'))},
                  {"/broken", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"},
                  {"/moved", "HTTP/1.1 302 Found\r\nLocation: /list.txt\r\nContent-Length: 0\r\n\r\n"},
                  {"/error", LoopbackServer::Reply(500, "oops")}})
    {
    }
    // ASSERT macros cannot be used in a constructor, so the server's start is checked here, before
    // the test body runs.
    void SetUp() override { ASSERT_TRUE(server.Running()); }

    LoopbackServer server;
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
    EXPECT_EQ(bytes.bytes, std::vector<std::uint8_t>({0, 1, 2, 0, 255}));

    // The 302 is followed, and its relative Location is resolved against the same server.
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
    ASSERT_TRUE(WaitUntil([&] { return server.Requests() > 0; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(called);
    // A request counts as pending until its callback has run, even if the transfer is long over.
    EXPECT_EQ(web.Pending(), 1);
    PumpUntilIdle(web);
    EXPECT_TRUE(called);
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(WebTest, FailuresCarryAnErrorText)
{
    // The limits are set to be hit: 300 ms is short for "/hang", which never answers, and 1000
    // bytes is less than the 5000 of "/big".
    eng::Web web(eng::WebOptions{.connectTimeoutMs = 2000, .timeoutMs = 300, .maxBytes = 1000});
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
        {"", "no address"},
        {"not a url at all", "not an http"},
        {"example.invalid/list.txt", "not an http"},
        {"http://[::1", "[::1"},
        {"ftp://127.0.0.1/x", "not an http"},
        {"file:///no/such/file/anywhere", "no/such"},
    };
    // One downloader handles all the cases in turn, so a failure must also leave it fit for the
    // next request.
    for (const auto& c : cases)
    {
        eng::WebResponse r = FetchOne(web, c.url);
        EXPECT_FALSE(r.ok) << c.url;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.url << ": " << r.error;
    }
    // An error reply still hands over its body.
    EXPECT_EQ(FetchOne(web, server.Url("/error")).Text(), "oops");
}

TEST_F(WebTest, FileAddressesAreRead)
{
    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path file = fs::temp_directory_path() / ("tovara-web-" + std::to_string(::getpid()));
    std::ofstream(file) << "local list";
    eng::Web web;
    // The path is absolute, so the address gets its third slash from it.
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
    // A std::function rather than auto, because the lambda has to name itself to ask again.
    // Attempts 1 to 4 each start another download and the fifth stops. The new request must count
    // as pending before Pump returns, or PumpUntilIdle would stop early.
    std::function<void(const eng::WebResponse&)> retry = [&](const eng::WebResponse& r)
    {
        ++attempts;
        if (!r.ok && attempts < 5)
            web.Download(server.Url("/missing"), retry);
    };
    web.Download(server.Url("/missing"), retry);
    PumpUntilIdle(web);
    EXPECT_EQ(attempts, 5);
    EXPECT_EQ(server.Requests(), 5);
}

TEST_F(WebTest, CancelledRequestsNeverCallBack)
{
    eng::Web web(eng::WebOptions{.timeoutMs = 10000});
    bool hangCalled = false;
    bool queuedCalled = false;
    bool laterCalled = false;
    const auto hang = web.Download(server.Url("/hang"), [&](const eng::WebResponse&) { hangCalled = true; });
    const auto queued = web.Download(server.Url("/list.txt"), [&](const eng::WebResponse&) { queuedCalled = true; });
    web.Download(server.Url("/list.txt"), [&](const eng::WebResponse&) { laterCalled = true; });
    // No Pump has run yet, so whether this transfer is waiting, running or done, its callback
    // cannot have been called.
    web.Cancel(queued);
    ASSERT_TRUE(WaitUntil([&] { return server.Requests() > 0; }));
    web.Cancel(hang); // aborts the running transfer long before its timeout
    PumpUntilIdle(web);
    EXPECT_FALSE(hangCalled);
    EXPECT_FALSE(queuedCalled);
    EXPECT_TRUE(laterCalled);
}

TEST_F(WebTest, DestroyingTheDownloaderAbortsATransferInProgress)
{
    // Declared outside the block so that it outlives the downloader, whose destructor runs while
    // the callback still refers to it.
    bool called = false;
    {
        eng::Web web(eng::WebOptions{.timeoutMs = 60000});
        web.Download(server.Url("/hang"), [&](const eng::WebResponse&) { called = true; });
        // Waiting for the request to arrive makes sure the destructor meets a transfer in
        // progress, not one that has yet to start.
        ASSERT_TRUE(WaitUntil([&] { return server.Requests() > 0; }));
    } // must not wait out the minute
    EXPECT_FALSE(called);
}

} // namespace
