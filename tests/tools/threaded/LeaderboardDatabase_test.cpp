// The leaderboard server as a studio runs it: two server processes on one database (a real
// PostgreSQL cluster made for the test, and the SQLite default), a score written through one
// read through the other, forged writes refused, and no acknowledged score lost when a server
// or the database is killed in the middle of a write loop. Everything listens on 127.0.0.1.
#include <httplib.h>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace
{

// Gets an unused loopback port from the kernel: sin_port stays zero, so bind picks one and
// getsockname reads it back. The socket is closed before returning so that the server started on
// that port can bind it.
int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t n = sizeof(a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// A child process; as another account when `uid` is set (PostgreSQL will not run as root).
struct Child
{
    pid_t pid = -1;
    // Overwrites pid without ending an earlier child, so a running one must go through Kill first.
    // Output is appended to the log, which lets several processes and restarts share one file.
    void Start(const std::vector<std::string>& argv, const std::string& log, std::optional<passwd> as = {})
    {
        pid = fork();
        if (pid == 0)
        {
            // A process group of its own keeps signals sent to the test's group, such as Ctrl-C in
            // a terminal, from reaching the child directly.
            setpgid(0, 0);
            if (as)
            {
                // The group has to change first: once setuid has given up root, setgid would be
                // refused.
                if (setgid(as->pw_gid) != 0 || setuid(as->pw_uid) != 0)
                    _exit(126);
            }
            FILE* out = std::fopen(log.c_str(), "a");
            if (out)
            {
                dup2(fileno(out), 1);
                dup2(fileno(out), 2);
            }
            // execv wants a null-terminated array of char pointers and does no PATH search, so
            // argv[0] must be a full path. The pointers borrow from argv, which lives until the
            // new program replaces this image.
            std::vector<char*> args;
            for (const auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            // Reached only when execv fails. _exit skips the exit handlers and stdio buffers
            // copied from the test process by fork.
            _exit(127);
        }
    }
    // Signals the child and blocks until it has ended, so its port and files are released on
    // return. Setting pid to -1 makes a second call, or the destructor after it, do nothing.
    void Kill(int signal = SIGKILL)
    {
        if (pid <= 0)
            return;
        kill(pid, signal);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~Child() { Kill(); }
};

// Looks through the version folders of Debian's layout and returns the first bin folder holding
// both programs; the iteration order is unspecified, so with several versions installed no
// particular one is promised.
std::optional<std::string> PostgresBin()
{
    std::error_code ec;
    if (!fs::exists("/usr/lib/postgresql", ec))
        return std::nullopt;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(e.path() / "bin" / "initdb") && fs::exists(e.path() / "bin" / "postgres"))
            return (e.path() / "bin").string();
    return std::nullopt;
}

// Tries a new connection every 20 ms until one is accepted. Success shows only that something
// listens on the port, which is why PostgreSQL is awaited with PQping in Run instead.
bool WaitForPort(int port, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
        close(s);
        if (up)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A throw-away PostgreSQL cluster on a loopback port with a socket folder of its own.
struct Postgres
{
    std::string bin, dir;
    int port = 0;
    std::optional<passwd> as;
    Child server;
    std::string why; // empty when it runs

    bool Make(const std::string& root)
    {
        const auto found = PostgresBin();
        if (!found)
        {
            why = "PostgreSQL is not installed (tools/setup.sh installs Debian's postgresql)";
            return false;
        }
        bin = *found;
        dir = root + "/pg";
        fs::create_directories(dir + "/sockets");
        if (geteuid() == 0)
        {
            passwd* pw = getpwnam("postgres");
            if (!pw)
            {
                why = "running as root and there is no postgres account to run PostgreSQL as";
                return false;
            }
            as = *pw;
            // The root folder is handed over too, because both logs are written there ("/pg/.." is
            // root) and Child opens them after switching accounts.
            for (const auto& p : {root, dir, dir + "/sockets"})
                if (chown(p.c_str(), pw->pw_uid, pw->pw_gid) != 0)
                {
                    why = "cannot hand " + p + " to the postgres account";
                    return false;
                }
        }
        Child init;
        // Trust authentication is what lets Url go without a password. --no-sync concerns only the
        // files initdb writes, not the commits of the server started later.
        init.Start({bin + "/initdb", "-D", dir + "/data", "-U", "boards", "-A", "trust", "--no-sync", "-E", "UTF8"},
                   dir + "/../initdb.log", as);
        int status = 0;
        // Waited for by hand because Kill throws the exit status away. The pid is then cleared so
        // that the destructor does not signal a number the system may have given to another
        // process.
        waitpid(init.pid, &status, 0);
        init.pid = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            why = "initdb failed (see " + dir + "/../initdb.log)";
            return false;
        }
        // Chosen once and kept: Run reuses it after a kill, so the address the leaderboard servers
        // were started with stays valid.
        port = FreePort();
        return Run();
    }
    bool Run()
    {
        server.Start({bin + "/postgres", "-D", dir + "/data", "-p", std::to_string(port), "-k", dir + "/sockets", "-c",
                      "listen_addresses=127.0.0.1", "-c", "max_connections=60", "-c", "shared_buffers=16MB"},
                     dir + "/../postgres.log", as);
        // Listening comes before accepting sessions: wait until it answers "ready".
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            if (PQping(Url().c_str()) == PQPING_OK)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string Url() const
    {
        return "postgresql://boards@127.0.0.1:" + std::to_string(port) + "/postgres?connect_timeout=5";
    }
};

struct Player
{
    std::string id, secret, token;
};

// The parameter names the database. Each test gets an empty one and two server processes on it;
// the database is started first because the servers receive its address on their command line.
class LeaderboardDatabase : public ::testing::TestWithParam<const char*>
{
  protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("tovara-lbdb-" + std::string(GetParam()) + "-" + std::to_string(getpid()));
        // The process id keeps simultaneous runs apart; a folder left by an earlier run that had
        // the same id is removed here.
        fs::remove_all(root);
        fs::create_directories(root);
        if (std::string(GetParam()) == "postgresql")
        {
            if (!pg.Make(root.string()))
            {
                // Only a machine without PostgreSQL skips the test; other set-up problems fail it.
                // The match depends on the wording set in Postgres::Make, so the two must change
                // together.
                if (pg.why.find("not installed") != std::string::npos)
                    GTEST_SKIP() << pg.why;
                FAIL() << pg.why;
            }
            database = pg.Url();
        }
        else
            database = "sqlite:" + (root / "boards.sqlite").string();
        for (int i = 0; i < 2; ++i)
        {
            // The first server is already listening when the second port is picked, so the two
            // cannot get the same one.
            ports[i] = FreePort();
            ASSERT_TRUE(StartServer(i)) << Log("server.log") << Log("postgres.log");
        }
    }
    void TearDown() override
    {
        // The servers stop before the database: on SIGTERM PostgreSQL waits for open sessions to
        // end, and Kill waits for PostgreSQL, so a server still connected could hold up the
        // tear-down.
        for (auto& s : servers)
            s.Kill(SIGTERM);
        pg.server.Kill(SIGTERM);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string Log(const char* name) const
    {
        std::ifstream f(root / name);
        return std::string(name) + ":\n" + std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Uses the same port and database every time, so a killed server comes back where Post expects
    // it.
    bool StartServer(int i)
    {
        servers[i].Start({LEADERBOARD_SERVER_PROGRAM, "--port", std::to_string(ports[i]), "--db", database, "--threads",
                          "4", "--no-rate-limits"},
                         (root / "server.log").string());
        return WaitForPort(ports[i], 20);
    }
    // Each call makes its own client, so no connection survives from a server killed in between.
    // The result is empty when no answer came, and callers must test it before reading the status.
    httplib::Result Post(int server, const std::string& path, const nlohmann::json& body)
    {
        httplib::Client c("127.0.0.1", ports[server]);
        c.set_connection_timeout(2, 0);
        c.set_read_timeout(5, 0);
        return c.Post(path.c_str(), body.dump(), "application/json");
    }
    // On failure records a test failure and returns an empty Player; callers stop by asserting
    // that the token is not empty.
    Player SignUp(int server, const std::string& name)
    {
        auto r = Post(server, "/signin", {{"name", name}});
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
        if (!r || r->status != 200)
            return {};
        const auto doc = nlohmann::json::parse(r->body);
        return {doc["player"], doc["secret"], doc["token"]};
    }
    // Keeps two cases apart: nullopt means no usable answer, so asking again makes sense, while -1
    // means the server answered but has no entry for this player.
    std::optional<std::int64_t> BestThrough(int server, const Player& p, const char* board)
    {
        auto r = Post(server, std::string("/boards/") + board, {{"token", p.token}});
        if (!r || r->status != 200)
            return std::nullopt;
        const auto doc = nlohmann::json::parse(r->body);
        if (!doc["me"].is_object())
            return -1;
        return doc["me"]["score"].get<std::int64_t>();
    }

    fs::path root;
    Postgres pg;
    std::string database;
    int ports[2] = {};
    Child servers[2];
};

TEST_P(LeaderboardDatabase, TwoServersShareTheBoardsAndRefuseForgedWrites)
{
    const Player mira = SignUp(0, "Mira"), olek = SignUp(1, "Olek");
    ASSERT_FALSE(mira.token.empty());
    ASSERT_FALSE(olek.token.empty());
    auto w = Post(0, "/scores", {{"token", mira.token}, {"board", "LB_TOP_STAR"}, {"score", 42}, {"submission", "m1"}});
    ASSERT_TRUE(w && w->status == 200);
    EXPECT_EQ(BestThrough(1, mira, "LB_TOP_STAR"), 42) << "written through one server, read through the other";

    // The other server knows the player's secret and the session made by the first.
    auto again = Post(1, "/signin", {{"player", mira.id}, {"secret", mira.secret}, {"silent", true}});
    ASSERT_TRUE(again && again->status == 200);

    // Forged writes: another player's token with the victim's id, no token, a made-up token,
    // and a sign-in with only the victim's id or a wrong secret.
    const struct
    {
        const char* what;
        nlohmann::json body;
        const char* path;
        int status;
    } forged[] = {
        {"another's token",
         {{"token", olek.token}, {"player", mira.id}, {"board", "LB_TOP_STAR"}, {"score", 9000}},
         "/scores",
         403},
        {"no token", {{"player", mira.id}, {"board", "LB_TOP_STAR"}, {"score", 9000}}, "/scores", 401},
        {"made-up token", {{"token", std::string(64, 'a')}, {"board", "LB_TOP_STAR"}, {"score", 9000}}, "/scores", 401},
        {"id alone", {{"player", mira.id}}, "/signin", 401},
        {"wrong secret", {{"player", mira.id}, {"secret", olek.secret}}, "/signin", 401},
    };
    // Every forged score is 9000, far above the real 42, so a write accepted by either server
    // would show in the best score read afterwards.
    for (const auto& f : forged)
        for (int s = 0; s < 2; ++s)
        {
            auto r = Post(s, f.path, f.body);
            ASSERT_TRUE(r) << f.what;
            EXPECT_EQ(r->status, f.status) << f.what << " through server " << s;
        }
    EXPECT_EQ(BestThrough(0, mira, "LB_TOP_STAR"), 42) << "the victim's score is untouched";

    // The public board shows names, ranks and scores, never ids or secrets.
    httplib::Client c("127.0.0.1", ports[1]);
    auto view = c.Get("/boards/LB_TOP_STAR");
    ASSERT_TRUE(view && view->status == 200);
    EXPECT_NE(view->body.find("Mira"), std::string::npos);
    for (const std::string& hidden : {mira.id, mira.secret, mira.token, olek.id})
        EXPECT_EQ(view->body.find(hidden), std::string::npos);
}

TEST_P(LeaderboardDatabase, KillingAServerOrTheDatabaseMidLoopLosesNoAcknowledgedScore)
{
    const bool postgres = std::string(GetParam()) == "postgresql";
    const Player p = SignUp(0, "Loop");
    ASSERT_FALSE(p.token.empty());
    // Scores rise with i, so the best stored score tells how far the writes got. acknowledged
    // moves only on a 200, attempted before each request.
    std::int64_t acknowledged = -1, attempted = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    constexpr int kWrites = 240;
    for (int i = 1; i <= kWrites && std::chrono::steady_clock::now() < end; ++i)
    {
        if (i == 80)
        {
            servers[0].Kill(); // kill -9 of a server with writes going to it
            ASSERT_TRUE(StartServer(0));
        }
        if (i == 160)
        {
            if (postgres)
            {
                pg.server.Kill(); // kill -9 of the database's postmaster
                // Only the postmaster was killed; its session processes can outlive it briefly,
                // and a new postmaster refuses to start while they hold the old shared memory.
                // Each failed try is killed before the next, since Run replaces the pid.
                for (int tries = 0; tries < 50 && !pg.Run(); ++tries)
                {
                    pg.server.Kill();
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
            }
            else
            {
                servers[1].Kill();
                ASSERT_TRUE(StartServer(1));
            }
        }
        attempted = i;
        // Even scores go to server 0 and odd ones to server 1, so write 80 is the first to reach
        // the restarted server 0. A failed write is not repeated; the next score follows.
        auto r = Post(i % 2, "/scores", {{"token", p.token}, {"board", "LB_TOP_FIRE_MODE"}, {"score", i}});
        if (r && r->status == 200)
            acknowledged = i;
    }
    // This is the highest acknowledged score, not a count: it must pass 120, which lies beyond the
    // first kill at 80.
    ASSERT_GT(acknowledged, kWrites / 2) << "most writes were acknowledged";
    // Both servers (up again) read at least every acknowledged score; the token made before the
    // kills still works, so no restart signed the player out.
    for (int s = 0; s < 2; ++s)
    {
        std::optional<std::int64_t> best;
        for (int tries = 0; tries < 100 && !best; ++tries)
        {
            best = BestThrough(s, p, "LB_TOP_FIRE_MODE");
            if (!best)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(best) << "server " << s;
        EXPECT_GE(*best, acknowledged) << "server " << s;
        // The best may exceed the last acknowledged score, because a write can be stored and its
        // answer lost, but never the last score sent.
        EXPECT_LE(*best, attempted);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, LeaderboardDatabase, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& test) { return std::string(test.param); });

} // namespace
