// The leaderboard server's rules against hostile requests and broken storage: names that would
// break the answer, boards and scores the game cannot have, too many requests, a damaged or
// unwritable database, sessions that outlive a restart, HTTPS, and replies sent at once.
#include "support/TempDir.h"
#include "tools/leaderboard/LeaderboardServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{

// Each test gets its own temporary folder and starts its own servers. The helpers take the server
// as a parameter, since several tests run more than one.
struct LeaderboardServerTest : ::testing::Test
{
    void SetUp() override
    {
        dir = testsupport::MakeTempDir("lbserver");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static httplib::Result Post(tools::LeaderboardServer& s, const std::string& path, const nlohmann::json& body)
    {
        // Each call opens a new connection. The read timeout makes a hung server show up as an
        // empty result after five seconds, so callers test the result before they read its status.
        httplib::Client c("127.0.0.1", s.Port());
        c.set_read_timeout(5, 0);
        return c.Post(path.c_str(), body.dump(), "application/json");
    }
    static nlohmann::json SignUp(tools::LeaderboardServer& s, const std::string& name)
    {
        // A function that returns a value cannot use ASSERT, so a failed sign-in is recorded here
        // and an empty object goes back. The caller's check for "token" then fails instead of a
        // lookup.
        auto r = Post(s, "/signin", {{"name", name}});
        EXPECT_TRUE(r && r->status == 200);
        return r && r->status == 200 ? nlohmann::json::parse(r->body) : nlohmann::json::object();
    }
    static std::string Bytes(const fs::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    fs::path dir;
};

TEST_F(LeaderboardServerTest, NamesThatWouldBreakTheAnswerAreCleanedAndTheServerKeepsWorking)
{
    tools::LeaderboardServer s;
    ASSERT_TRUE(s.Start()) << s.Error();
    std::string cutInside(63, 'a');
    cutInside += "\xc3\xa9\xc3\xa9"; // 'é' across byte 64
    for (const std::string& name : {cutInside, std::string("\xff\xfe broken"), std::string(5000, 'x')})
    {
        auto r = Post(s, "/signin", {{"name", nlohmann::json::parse("\"\"")}}); // a plain sign-up first
        ASSERT_TRUE(r && r->status == 200);
        httplib::Client c("127.0.0.1", s.Port());
        // The name is sent as raw bytes: JSON text built by hand, as a hostile client would.
        r = c.Post("/signin", "{\"name\":\"" + name + "\"}", "application/json");
        ASSERT_TRUE(r);
        // No exact status is asked for, because the three names do not meet the same rule: the
        // 5000-byte one alone makes the body larger than the server's 4096-byte limit. What
        // matters is that none of them ends in the exception handler, which answers 500.
        EXPECT_FALSE(r->has_header("EXCEPTION_WHAT"));
        EXPECT_NE(r->status, 500);
    }
    const auto me = SignUp(s, cutInside);
    ASSERT_TRUE(me.contains("token"));
    auto w = Post(s, "/scores", {{"token", me["token"]}, {"board", "LB_TOP_STAR"}, {"score", 3}});
    ASSERT_TRUE(w && w->status == 200);
    auto v = Post(s, "/boards/LB_TOP_STAR", {{"token", me["token"]}});
    ASSERT_TRUE(v && v->status == 200);
    const auto view = nlohmann::json::parse(v->body);
    EXPECT_EQ(view["me"]["name"], std::string(24, 'a')) << "cut to 24 characters";
    EXPECT_TRUE(SignUp(s, "next").contains("token")) << "later sign-ins still work";
}

TEST_F(LeaderboardServerTest, OnlyTheGamesBoardsAndScoresItsRulesCanReach)
{
    tools::LeaderboardServer s;
    ASSERT_TRUE(s.Start()) << s.Error();
    const auto me = SignUp(s, "Mira");
    // The limits are tried at their edges: 131072 stars is the highest total taken and 131073 is
    // one too many. UINT64_MAX would turn negative if it were read as a signed number, and 1.5
    // must be refused rather than rounded.
    const struct
    {
        const char* board;
        nlohmann::json score;
        int status;
    } cases[] = {
        {"LB_TOP_STAR", 131072, 200},         {"LB_TOP_STAR", 131073, 400},
        {"LB_TOP_CROWN", 65537, 400},         {"LB_TOP_FIRE_MODE", 2147483647, 200},
        {"LB_TOP_FIRE_MODE", INT64_MAX, 400}, {"LB_TOP_FIRE_MODE", UINT64_MAX, 400},
        {"LB_TOP_FIRE_MODE", -1, 400},        {"LB_TOP_FIRE_MODE", 1.5, 400},
        {"LB_ANY_NEW_BOARD", 1, 404},         {"", 1, 404},
    };
    // Only the accepted scores count against the player's write limit, because the server checks
    // it after the board and the score. The refused cases therefore cannot turn a later one into a
    // 429.
    for (const auto& c : cases)
    {
        auto r = Post(s, "/scores", {{"token", me["token"]}, {"board", c.board}, {"score", c.score}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << c.board << " " << c.score.dump();
    }
    httplib::Client c("127.0.0.1", s.Port());
    auto r = c.Get("/boards/LB_ANY_NEW_BOARD");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
    // At 4000 bytes this stays under the payload limit and so reaches the body parser. No token
    // can be read from it, so the answer is 401 and not a crash.
    r = c.Post("/scores", std::string(2000, '[') + std::string(2000, ']'), "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 401);
}

TEST_F(LeaderboardServerTest, TooManyRequestsFromOnePlayerOrAddressAreTurnedAway)
{
    // Three reports empty the player's allowance, and at 0.5 a second the next one comes back
    // after two seconds. The five reports must therefore follow each other quickly, as they do
    // here.
    tools::LeaderboardServer s({.playerWriteRate = 0.5, .playerWriteBurst = 3});
    ASSERT_TRUE(s.Start()) << s.Error();
    const auto me = SignUp(s, "Mira");
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i)
    {
        auto r = Post(s, "/scores", {{"token", me["token"]}, {"board", "LB_TOP_STAR"}, {"score", i}});
        statuses.push_back(r ? r->status : 0);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
    EXPECT_TRUE(SignUp(s, "Olek").contains("token")) << "another player is not held up";

    // Two limits are at work. The four sign-ins use up the address's burst of four, while the
    // limit on new players already stops the third and fourth. The GET below is the fifth request
    // and is refused before its route runs.
    tools::LeaderboardServer busy({.addressRate = 1, .addressBurst = 4, .newPlayersPerMinute = 2});
    ASSERT_TRUE(busy.Start()) << busy.Error();
    statuses.clear();
    for (int i = 0; i < 4; ++i)
    {
        auto r = Post(busy, "/signin", {{"name", "p"}});
        statuses.push_back(r ? r->status : 0);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 429, 429})) << "two new players from one address, then no more";
    httplib::Client c("127.0.0.1", busy.Port());
    auto r = c.Get("/boards/LB_TOP_STAR");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429) << "the address has used its requests";
}

TEST_F(LeaderboardServerTest, SessionsOutliveARestartAndADamagedDatabaseRefusesToStart)
{
    const std::string file = (dir / "boards.sqlite").string();
    nlohmann::json me;
    {
        // The inner scope destroys the server, which closes its store, before the next one opens
        // the same file.
        tools::LeaderboardServer s({.database = file});
        ASSERT_TRUE(s.Start()) << s.Error();
        me = SignUp(s, "Mira");
        // Enough players that the file spans many pages.
        for (int i = 0; i < 300; ++i)
            ASSERT_FALSE(s.AddPlayer("P" + std::to_string(i), {{"LB_TOP_STAR", i}}).empty());
        auto w = Post(s, "/scores", {{"token", me["token"]}, {"board", "LB_TOP_CROWN"}, {"score", 7}});
        ASSERT_TRUE(w && w->status == 200);
    }
    {
        tools::LeaderboardServer s({.database = file});
        ASSERT_TRUE(s.Start()) << s.Error();
        // The token comes from the first server. The second one knows it only through the session
        // row in the database.
        auto w = Post(s, "/scores", {{"token", me["token"]}, {"board", "LB_TOP_CROWN"}, {"score", 8}});
        ASSERT_TRUE(w);
        EXPECT_EQ(w->status, 200) << "the session made before the restart still signs the player in";
    }

    // The damage must be in the file SQLite opens, so the write-ahead log and its index go first.
    // Pages left in the log could otherwise stand in for the damaged ones.
    fs::remove(file + "-wal");
    fs::remove(file + "-shm");
    const std::string whole = Bytes(file);
    // The size must exceed 4096 for the subtraction below not to wrap around. Past 8192, the
    // scrambled part also covers more than one 4096-byte stretch, while the untouched start keeps
    // the file's header valid.
    ASSERT_GT(whole.size(), 8192u);
    const struct
    {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"half of it", whole.substr(0, whole.size() / 2)},
        {"not a database", "{\"book\": {\"boards\": {}}}"},
        {"scrambled pages", whole.substr(0, 4096) + std::string(whole.size() - 4096, '\x5a')},
    };
    for (const auto& d : damaged)
    {
        SCOPED_TRACE(d.what);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the server opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << d.bytes;
        tools::LeaderboardServer s({.database = file});
        EXPECT_FALSE(s.Start());
        EXPECT_NE(s.Error().find("leaves the database as it is"), std::string::npos) << s.Error();
        EXPECT_EQ(Bytes(file), d.bytes) << "never overwritten";
    }

    // One path lies in a folder that does not exist and the other is itself a folder, so neither
    // can be opened as a database file.
    for (const std::string& unwritable : {(dir / "missing" / "boards.sqlite").string(), dir.string()})
    {
        tools::LeaderboardServer s({.database = unwritable});
        EXPECT_FALSE(s.Start()) << unwritable;
        EXPECT_FALSE(s.Error().empty());
    }
}

} // namespace

namespace
{

TEST_F(LeaderboardServerTest, GivenACertificateTheServerSpeaksOnlyHttps)
{
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // The client checks the address it connects to against the certificate, hence the
    // subjectAltName with the IP. The key is written without a passphrase because the server is
    // given none.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                             "subjectAltName=IP:127.0.0.1 -keyout '" +
                             key + "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl makes a certificate";
    tools::LeaderboardServer s({.certificate = cert, .privateKey = key});
    ASSERT_TRUE(s.Start()) << s.Error();
    EXPECT_EQ(s.Url().rfind("https://127.0.0.1:", 0), 0u);

    httplib::SSLClient tls("127.0.0.1", s.Port());
    // The certificate is self-signed, so it serves as its own authority when the client verifies
    // it.
    tls.set_ca_cert_path(cert.c_str());
    tls.enable_server_certificate_verification(true);
    auto r = tls.Post("/signin", R"({"name":"Mira"})", "application/json");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);

    httplib::Client plain("127.0.0.1", s.Port());
    plain.set_read_timeout(2, 0);
    auto p = plain.Post("/signin", R"({"name":"Mira"})", "application/json");
    // The plain client may get no answer or an error status; both are accepted, and only a 200
    // fails.
    EXPECT_FALSE(p && p->status == 200) << "no plain HTTP on the TLS port";

    // The certificate file holds no private key, so loading it as one fails before any port is
    // bound.
    tools::LeaderboardServer wrong({.certificate = cert, .privateKey = cert});
    EXPECT_FALSE(wrong.Start());
    EXPECT_NE(wrong.Error().find("certificate"), std::string::npos);
}

} // namespace

namespace
{

// The server's end of the connection whose far end is `peerPort`, found among this process's
// open files (the server runs in the test's process).
int ServerSideOf(int peerPort)
{
    // On Linux each name in this folder is the number of a descriptor the process has open.
    for (const auto& e : fs::directory_iterator("/proc/self/fd"))
    {
        int fd = -1;
        try
        {
            fd = std::stoi(e.path().filename().string());
        }
        catch (...)
        {
            continue;
        }
        // The client's own socket is in the list too, but its peer port is the server's. Only the
        // accepted socket has the client's port at its far end. Files and the listening socket
        // have no peer, so getpeername fails for them.
        sockaddr_in peer{};
        socklen_t n = sizeof(peer);
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &n) == 0 && peer.sin_family == AF_INET &&
            ntohs(peer.sin_port) == peerPort)
            return fd;
    }
    return -1;
}

TEST_F(LeaderboardServerTest, RepliesLeaveAtOnceWithoutWaitingForTheNextPacket)
{
    tools::LeaderboardServer s;
    ASSERT_TRUE(s.Start()) << s.Error();
    httplib::Client c("127.0.0.1", s.Port());
    // Without keep-alive the server would close its socket after the reply and there would be
    // nothing left to inspect.
    c.set_keep_alive(true);
    int clientPort = 0;
    c.set_socket_options(
        [&](int sock)
        {
            // Bind first, so the port is known before the connection is made.
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Port 0 lets the system choose a free port, and getsockname then reads back which one
            // it was.
            bind(sock, reinterpret_cast<sockaddr*>(&a), sizeof(a));
            socklen_t n = sizeof(a);
            getsockname(sock, reinterpret_cast<sockaddr*>(&a), &n);
            clientPort = ntohs(a.sin_port);
        });
    auto r = c.Get("/boards/LB_TOP_STAR");
    ASSERT_TRUE(r && r->status == 200);
    const int fd = ServerSideOf(clientPort);
    ASSERT_GE(fd, 0) << "the server's end of the keep-alive connection";
    int on = 0;
    socklen_t n = sizeof(on);
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &n), 0);
    EXPECT_NE(on, 0) << "small replies on a kept-alive connection are not held back for ~40 ms";
}

} // namespace
